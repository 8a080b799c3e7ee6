#include "settings/settings_form.h"

#include "base/toolkit.h"
#include "settings/address_rows.h"
#include "settings/rule_bindings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

SettingsForm::SettingsForm()
{
  parts_ = BuildFormLayout(fields_);
  view_ = parts_.central;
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
