/*
 * Builds a test pager model from a copy of the shared binding table with one setting moved, and
 * registers it on the first call of Model().
 */
#include "model/second_model.h"

#include "codec/bindings.h"
#include "settings/fields.h"

#include <QCheckBox>

namespace second_model {

namespace {

std::vector<codec::Binding> MovedBindings()
{
  std::vector<codec::Binding> table = codec::Bindings();
  for (codec::Binding& b : table)
    if (b.name == QLatin1String("unreadRemind"))
      b.bits = kUnreadRemind;
  return table;
}

// Firmware 5 has no internal buzzer; 6 has.
void FirmwareRules(Fields& f)
{
  const bool buzzer = f.PagerFirmwareMajor >= 6;
  // Firmware 6 enables the box again but does not restore the tick.
  if (!buzzer)
    f.check("useInternalBuzzer")->setChecked(false);
  f.widget("useInternalBuzzer")->setEnabled(buzzer);
}

} // namespace

const PagerModel& Model()
{
  // Static, since the model points at this table.
  static const std::vector<codec::Binding> bindings = MovedBindings();
  static const PagerModel model{
      {kName, kIdentity, kOldest, kNewest}, &bindings, FirmwareRules, nullptr, nullptr};
  // A static's initializer runs once, so repeated calls add the model only once.
  static const bool known = (AddPagerModel(model), true);
  (void)known;
  return model;
}

} // namespace second_model
