/*
 * Copies the chip-related values of the outgoing image into their form controls, passing plain bit
 * fields on as list indexes or ticks and leaving values stored in a special form to the chip
 * helpers.
 */
#include "codec/hardware_settings.h"

#include "base/toolkit.h"
#include "image/chip_values.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "settings/fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace imagemap;

void TakeHardwareSettings(Fields& f)
{
  const uint8_t* image = f.image.outgoing();
  auto select = [&](const char* name, int index) { tk::SelectItem(f.list(name), index); };
  // A ticked box means the contrast is the user's own choice, so the pager's value must not
  // replace it.
  if (!f.check("contrastUnlock")->isChecked())
    tk::SetText(f.edit("contrast"), QString::number(image[Contrast.byte]));
  select("pll", int(Get(image, Pll)));
  tk::SetText(f.edit("overheatVoltage"), ByteText(image[OverheatVoltage.byte]));
  // The list counts from 3, so a stored 4 selects item 1.
  select("lcd_opa", int(Get(image, LcdOpa)) - 3);
  select("lcd_fosc", int(Get(image, LcdFosc)));
  select("lcd_tc", int(Get(image, LcdTc)));
  select("lcd_bias", int(Get(image, LcdBias)));
  tk::SetChecked(f.check("bs2_option"), Get(image, Bs2Option) != 0);
  tk::SetChecked(f.check("end_of_msg"), Get(image, EndOfMsg) != 0);
  select("clko", int(Get(image, Clko)));
  // The helpers return ordinary numbers, which the fields show in decimal.
  tk::SetText(f.edit("bs3"), QString::number(chip::Bs3(image)));
  tk::SetText(f.edit("bs1"), QString::number(chip::Bs1(image)));
  select("filter_strength", chip::FilterStrengthIndex(image));
  select("error_rate", chip::ErrorRateIndex(image));
}
