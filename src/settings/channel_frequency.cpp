/*
 * Converts between the form's channel frequency and the synthesiser block of the outgoing image;
 * both directions take the chip from the `pll` list, not from the image.
 */
#include "settings/channel_frequency.h"

#include "base/toolkit.h"
#include "image/pll_block.h"
#include "settings/fields.h"

#include <QComboBox>
#include <QLineEdit>

using namespace imagemap;

void EncodeChannelFrequency(Fields& f)
{
  const double mhz = tk::StrToFloat(f.edit("channelfreq")->text());
  const auto words =
      EncodePllBlock(mhz, f.list("channelspace")->currentIndex(), f.list("pll")->currentIndex());
  uint8_t* block = f.image.outgoing() + PllBlock.offset;
  const unsigned chip = Pll.mask();
  // The chip bits stay and the rest comes from the encoder: with mask 0x0C, 0x04 in the image and
  // 0xF3 encoded give 0xF7.
  block[0] = uint8_t((block[0] & chip) | (words[0] & ~chip));
  for (int i = 1; i < PllBlock.length; ++i)
    block[i] = words[i];
}

void DecodeChannelFrequency(Fields& f)
{
  const double mhz =
      DecodePllFrequency(f.image.outgoing() + PllBlock.offset, f.list("pll")->currentIndex());
  const std::string text = FrequencyText(mhz, char(f.DecimalSeparatorChar.toLatin1()));
  tk::ClearAndInsert(f.edit("channelfreq"),
                     QString::fromLatin1(text.data(), qsizetype(text.size())));
}
