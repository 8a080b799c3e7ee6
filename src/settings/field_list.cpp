/*
 * Gives the drop-down its own accessibility interface. The first FieldList built installs a
 * factory with Qt, which asks it for an interface when one is needed; after that, each change of
 * item sends a value event while accessibility is active.
 */
#include "settings/field_list.h"

#include <QAccessibleWidget>

namespace {

class FieldListAccessible : public QAccessibleWidget {
public:
  explicit FieldListAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

  QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

  QString text(QAccessible::Text t) const override
  {
    switch (t) {
    case QAccessible::Name:
      // Without an accessible name the current item has to serve as the name.
      return list()->accessibleName().isEmpty() ? list()->currentText() : list()->accessibleName();
    case QAccessible::Value:
      return list()->currentText();
    default:
      return QAccessibleWidget::text(t);
    }
  }

  QStringList actionNames() const override
  {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override
  {
    if (action == showMenuAction() || action == pressAction())
      list()->showPopup();
    else
      QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* FieldListFactory(const QString& className, QObject* object)
{
  if (className == QLatin1String("FieldList") && object && object->isWidgetType())
    return new FieldListAccessible(static_cast<QWidget*>(object));
  // Null leaves objects of other classes to Qt's remaining factories.
  return nullptr;
}

} // namespace

FieldList::FieldList(QWidget* parent) : QComboBox(parent)
{
  // The static initialiser runs once per process, so further lists do not install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(FieldListFactory);
    return true;
  }();
  (void)installed;
  // The item changes the value a screen reader reads out.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    if (QAccessible::isActive()) {
      QAccessibleValueChangeEvent event(this, currentText());
      QAccessible::updateAccessibility(&event);
    }
  });
}
