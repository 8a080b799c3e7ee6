#include "settings/settings_form.h"

#include "base/toolkit.h"
#include "settings/address_rows.h"
#include "settings/field_table.h"
#include "settings/rule_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

#include <unordered_map>

SettingsForm::SettingsForm(FormUse use)
{
  parts_ = BuildFormLayout(fields_, use);
  view_ = parts_.central;
  // The page a window opens on, laid out as it is made current; an unseen
  // form spares that.
  if (use == FormUse::Shown)
    parts_.pages->setCurrentIndex(PageSettings);
  BindEditingRules(fields_);
  ChooseDecimalSeparator();
  // Stored in the image and the files, never shown.
  fields_.check("ota")->hide();
  // Editable only once unlocked.
  fields_.edit("contrast")->setEnabled(false);
  // The urgent-call columns follow the 28A method box.
  Method28aClick(fields_);
}

SettingsForm::~SettingsForm()
{
  // A view nobody took is the form's own.
  if (view_ && !view_->parent())
    delete view_;
}

void SettingsForm::SetLogSink(std::function<void(const QString&)> sink)
{
  fields_.SetLogSink(std::move(sink));
}

// The separator of the user's locale: a number in the C form that does not
// convert means the locale writes a comma.
void SettingsForm::ChooseDecimalSeparator()
{
  try {
    tk::StrToFloat(QStringLiteral("475.1"));
  } catch (const tk::ConvertError&) {
    fields_.DecimalSeparatorChar = QLatin1Char(',');
    tk::SetText(fields_.edit("channelfreq"), QStringLiteral("471,00000"));
  }
}

struct SettingsForm::State {
  struct Control {
    QWidget* widget;
    QString text;      // a line edit's or label's text
    int maxLength = 0; // a line edit's limit
    QStringList items; // a list's items
    int index = -1;    // a list's selection
    bool checked = false;
    bool enabled = true; // its own, not inherited
    bool hidden = false;
  };
  std::vector<Control> controls;
  QChar separator;
  uint8_t major = 0;
  uint8_t minor = 0;
  ImageBuffer image;
};

std::shared_ptr<const SettingsForm::State> SettingsForm::Capture() const
{
  auto state = std::make_shared<State>();
  for (QWidget* w : fields_.controls()) {
    State::Control c;
    c.widget = w;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      c.text = edit->text();
      c.maxLength = edit->maxLength();
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < list->count(); ++i)
        c.items << tk::ItemSource(list, i);
      c.index = list->currentIndex();
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      c.checked = box->isChecked();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      c.text = label->text();
    }
    c.enabled = !w->testAttribute(Qt::WA_Disabled);
    c.hidden = w->isHidden();
    state->controls.push_back(std::move(c));
  }
  state->separator = fields_.DecimalSeparatorChar;
  state->major = fields_.PagerFirmwareMajor;
  state->minor = fields_.PagerFirmwareMinor;
  state->image = fields_.image;
  return state;
}

void SettingsForm::Restore(const State& state)
{
  // As the state was, with no rule raised on the way.
  for (const State::Control& c : state.controls) {
    const QSignalBlocker quiet(c.widget);
    // Only what differs is set: most of a form is as it was.
    if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
      if (edit->text() != c.text || edit->maxLength() != c.maxLength) {
        edit->setMaxLength(std::max(c.maxLength, int(c.text.size())));
        edit->setText(c.text);
        edit->setMaxLength(c.maxLength);
      }
    } else if (auto* list = qobject_cast<QComboBox*>(c.widget)) {
      for (int i = 0; i < c.items.size() && i < list->count(); ++i)
        if (tk::ItemSource(list, i) != c.items[i])
          tk::SetItemText(list, i, c.items[i]);
      if (list->currentIndex() != c.index)
        list->setCurrentIndex(c.index);
    } else if (auto* box = qobject_cast<QCheckBox*>(c.widget)) {
      if (box->isChecked() != c.checked)
        box->setChecked(c.checked);
    } else if (auto* label = qobject_cast<QLabel*>(c.widget)) {
      if (label->text() != c.text)
        label->setText(c.text);
    }
    if (c.widget->testAttribute(Qt::WA_Disabled) == c.enabled)
      c.widget->setEnabled(c.enabled);
    if (c.widget->isHidden() != c.hidden)
      c.widget->setHidden(c.hidden);
  }
  fields_.DecimalSeparatorChar = state.separator;
  fields_.PagerFirmwareMajor = state.major;
  fields_.PagerFirmwareMinor = state.minor;
  fields_.image = state.image;
  fields_.TransferRunning = false;
}

void SettingsForm::TakeOver(const SettingsForm& other)
{
  State state = *other.Capture();
  std::unordered_map<const QWidget*, QWidget*> mine;
  const QHash<QString, QWidget*>& own = fields_.controls();
  for (auto it = other.fields_.controls().begin(); it != other.fields_.controls().end(); ++it)
    mine[it.value()] = own.value(it.key());
  std::erase_if(state.controls, [&](State::Control& c) {
    c.widget = mine[c.widget];
    return c.widget == nullptr;
  });
  Restore(state);
}

QStringList SettingsForm::SettingValues() const
{
  QStringList values;
  for (const FieldDescriptor& d : FieldTable()) {
    if (d.flags & RunState)
      continue;
    switch (d.kind) {
    case FieldKind::Text:
      values << fields_.edit(d.name)->text();
      break;
    case FieldKind::List:
      values << QString::number(fields_.list(d.name)->currentIndex());
      break;
    case FieldKind::Check:
      values << QLatin1String(fields_.check(d.name)->isChecked() ? "1" : "0");
      break;
    default:
      break;
    }
  }
  return values;
}

void SettingsForm::WatchSettings(QObject* context, const std::function<void()>& changed)
{
  for (const FieldDescriptor& d : FieldTable()) {
    if (d.flags & RunState)
      continue;
    switch (d.kind) {
    case FieldKind::Text:
      QObject::connect(fields_.edit(d.name), &QLineEdit::textChanged, context, changed);
      break;
    case FieldKind::List:
      QObject::connect(fields_.list(d.name), &QComboBox::currentIndexChanged, context, changed);
      break;
    case FieldKind::Check:
      QObject::connect(fields_.check(d.name), &QCheckBox::toggled, context, changed);
      break;
    default:
      break;
    }
  }
}
