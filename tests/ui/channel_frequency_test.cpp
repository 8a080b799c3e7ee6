/*
 * Checks the six bytes that EncodeChannelFrequency writes from byte 256 of the outgoing image and
 * the text that DecodeChannelFrequency makes of them. The tests set the fields through the
 * fixture, encode, and then inspect the bytes or decode into the same field.
 */
#include "app/main_window.h"
#include "base/toolkit.h"
#include "settings/channel_frequency.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct ChannelFrequency : ::testing::Test {
  TForm1 form;
  // This reference and `pll` point into `form`, so `form` must stay declared first.
  Fields& f = form.fields();
  uint8_t* pll = f.image.outgoing() + 256;

  void Set(const QString& mhz, int spacing, int chip)
  {
    tk::SetText(f.edit("channelfreq"), mhz);
    tk::SelectItem(f.list("channelspace"), spacing);
    tk::SelectItem(f.list("pll"), chip);
  }
};

} // namespace

TEST_F(ChannelFrequency, EncodeWritesTheWordsButKeepsTheStoredChipBits)
{
  Set("457.01250", 2, 1);
  pll[0] = 0x88; // chip bits 3..2 hold 2 from an earlier image; bit 7 set
  EncodeChannelFrequency(f);
  // 0x29 is 0010 1001: bits 3..2 still hold 2 although the list selects item 1, and bit 7 is
  // cleared.
  const uint8_t expected[6] = {0x29, 0x02, 0x20, 0x42, 0x01, 0x10};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(pll[i], expected[i]) << i;
  EXPECT_EQ(f.image.outgoing()[255], 0);
  EXPECT_EQ(f.image.outgoing()[262], 0);
}

TEST_F(ChannelFrequency, LeavingTheFieldSnapsToTheRasterInTheLocaleSeparator)
{
  struct Case {
    const char* typed;
    QChar separator;
    int spacing;
    int chip;
    const char* shown;
  };
  // Spacing item 0 has steps of 0.025, and the nearest wins: 457.01 goes down, 457.02 up.
  const Case cases[] = {
      {"457.01000", '.', 0, 0, "457.00000"},
      {"457.02", '.', 0, 0, "457.02500"},
      {"250.0125", '.', 2, 2, "250.01250"},
      {"457", '.', 0, 2, "457.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f.DecimalSeparatorChar = c.separator;
    Set(c.typed, c.spacing, c.chip);
    EncodeChannelFrequency(f);
    DecodeChannelFrequency(f);
    EXPECT_EQ(f.edit("channelfreq")->text(), c.shown);
  }
}

TEST_F(ChannelFrequency, DecodeUsesTheSeparatorOfTheRun)
{
  Set("457.01250", 2, 1);
  EncodeChannelFrequency(f);
  f.DecimalSeparatorChar = QLatin1Char(',');
  DecodeChannelFrequency(f);
  EXPECT_EQ(f.edit("channelfreq")->text(), "457,01250");
}

TEST_F(ChannelFrequency, TextThatIsNoNumberRaisesAndWritesNothing)
{
  Set("45x.0", 0, 0);
  // The conversion must fail before the first byte is written.
  const auto before = f.image.bytes;
  EXPECT_THROW(EncodeChannelFrequency(f), tk::ConvertError);
  EXPECT_EQ(f.image.bytes, before);
}
