/*
 * Sets one control of the settings form from a NAME=VALUE text by acting on it much as a user
 * would, so that the control's own rules run. SetField splits the text, finds the control by name,
 * and hands it to Type, Pick or Tick by its widget class. Each returns an Outcome whose failure
 * carries the reason. A refused typed value is not rolled back: the field keeps what it took.
 */
#include "cli/set_field.h"

#include "base/toolkit.h"
#include "settings/fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

Outcome Refused(const QString& why)
{
  return Outcome::Failure(why);
}

// The value goes in as key presses because setText would pass by the field's validator and would
// not emit textEdited.
Outcome Type(QLineEdit* edit, const QString& name, const QString& value,
             const std::function<void()>& typed)
{
  if (edit->isReadOnly())
    return Refused(QStringLiteral("%1 cannot be typed into").arg(name));
  // Typing replaces the whole text, as after selecting it all.
  edit->selectAll();
  // An empty value sends no characters, so the selected old text needs a Backspace to go.
  if (value.isEmpty()) {
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(edit, &erase);
  }
  for (const QChar c : value) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
  // Read before the field is left, since an exit rule may rewrite the text and a good value would
  // then look refused.
  const QString taken = edit->text();
  if (typed)
    typed();
  // Leaving the field runs its exit rule, as Tab does.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &leave);
  // Case is ignored, so "ab" shown as "AB" counts as taken. If a field accepts digits only, "12a"
  // leaves "12" and is refused.
  if (taken.compare(value, Qt::CaseInsensitive) != 0)
    return Refused(
        QStringLiteral("%1 does not take \"%2\" (it took \"%3\")").arg(name, value, taken));
  return Outcome::Success();
}

Outcome Pick(QComboBox* list, const QString& name, const QString& value)
{
  QStringList items;
  for (int i = 0; i < list->count(); ++i) {
    // Spaces at the ends don't count but case does, and the first match wins.
    if (tk::ItemSource(list, i).trimmed() == value.trimmed()) {
      // setCurrentIndex alone does not emit activated, so the signal is sent by hand, even when
      // the item was already current.
      list->setCurrentIndex(i);
      // The rules of a user's pick.
      emit list->activated(i);
      return Outcome::Success();
    }
    items << tk::ItemSource(list, i);
  }
  return Refused(QStringLiteral("%1 has no item \"%2\"; its items: %3")
                     .arg(name, value, items.join(QStringLiteral(", "))));
}

Outcome Tick(QCheckBox* box, const QString& name, const QString& value)
{
  const QString v = value.toLower();
  if (v == "yes" || v == "true" || v == "1" || v == "on")
    box->setChecked(true);
  else if (v == "no" || v == "false" || v == "0" || v == "off")
    box->setChecked(false);
  else
    return Refused(QStringLiteral("%1 takes yes or no, not \"%2\"").arg(name, value));
  return Outcome::Success();
}

} // namespace

Outcome SetField(Fields& f, const QString& assignment, const std::function<void()>& typed)
{
  const qsizetype equals = assignment.indexOf(QLatin1Char('='));
  // Catches both a missing "=" (-1) and an empty name (0). Only the first "=" splits: "A=B=C"
  // gives the name A and the value "B=C".
  if (equals <= 0)
    return Refused(QStringLiteral("--set takes NAME=VALUE, not \"%1\"").arg(assignment));
  const QString name = assignment.left(equals);
  const QString value = assignment.mid(equals + 1);
  QWidget* w = f.controls().value(name);
  if (!w)
    return Refused(QStringLiteral("no setting is named %1 (show lists the names)").arg(name));
  if (!w->isEnabled())
    return Refused(
        QStringLiteral("%1 cannot be changed now (the window shows it disabled)").arg(name));
  // This refusal stands when the control is none of the three classes below.
  Outcome set = Refused(QStringLiteral("%1 is no setting").arg(name));
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    set = Type(edit, name, value, typed);
  else if (auto* list = qobject_cast<QComboBox*>(w))
    set = Pick(list, name, value);
  else if (auto* box = qobject_cast<QCheckBox*>(w))
    set = Tick(box, name, value);
  return set;
}
