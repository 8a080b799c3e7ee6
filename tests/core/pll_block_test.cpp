#include "image/pll_block.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Block = std::array<uint8_t, 6>;

struct Case {
  double mhz;
  int spacing;
  int chip;
  Block bytes;
  int64_t n;
  const char* text;
};

void ExpectCase(const Case& c)
{
  SCOPED_TRACE(testing::Message() << c.mhz << " MHz, spacing " << c.spacing << ", chip " << c.chip);
  const Block b = EncodePllBlock(c.mhz, c.spacing, c.chip);
  EXPECT_EQ(b, c.bytes);
  EXPECT_EQ(PllDivider(b.data(), c.chip), c.n);
  EXPECT_EQ(FrequencyText(DecodePllFrequency(b.data(), c.chip), '.'), c.text);
  EXPECT_EQ(ChannelSpacingIndex(b[0]), c.spacing) << "the spacing list shows what was chosen";
}

} // namespace

TEST(PllBlock, DocumentedChannels)
{
  const Case cases[] = {
      {457.00000, 0, Sm5170, {0x01, 0x22, 0x08, 0x00, 0x01, 0x00}, 17424, "457.00000"},
      {520.00000, 1, Sm5170, {0x12, 0x18, 0x58, 0x80, 0x01, 0x40}, 12465, "520.00000"},
      {457.01250, 2, Fs8170, {0x25, 0x02, 0x20, 0x42, 0x01, 0x10}, 34849, "457.01250"},
      {280.50000, 3, Fs8170, {0x34, 0x03, 0x29, 0x58, 0x01, 0x14}, 51820, "280.50000"},
      {150.00000, 0, Fs8108, {0x08, 0x00, 0x50, 0x60, 0x00, 0x08}, 10288, "150.00000"},
      {250.01250, 2, Fs8108, {0x49, 0x01, 0x1D, 0xC4, 0x00, 0x20}, 36578, "250.01250"},
      {457.00000, 0, Fs8108, {0x2A, 0x00, 0x88, 0x20, 0x00, 0x10}, 17424, "457.00000"},
  };
  for (const Case& c : cases)
    ExpectCase(c);
}

TEST(PllBlock, BandEdgesBelongToTheUpperBand)
{
  // 25 kHz spacing. SM5170 and FS8170 change prescaler at 300 and 500 MHz,
  // the FS8108 halves its step and changes prescaler at 200 and 300 MHz.
  const Case cases[] = {
      {200, 0, Sm5170, {0x00, 0x1B, 0xE8, 0x00, 0x01, 0x00}, 14288, "200.00000"},
      {300, 0, Sm5170, {0x01, 0x15, 0xC4, 0x00, 0x01, 0x00}, 11144, "300.00000"},
      {500, 0, Sm5170, {0x02, 0x12, 0xB2, 0x00, 0x01, 0x00}, 9572, "500.00000"},
      {200, 0, Fs8170, {0x04, 0x00, 0xDF, 0x20, 0x01, 0x08}, 14288, "200.00000"},
      {300, 0, Fs8170, {0x05, 0x00, 0xAE, 0x10, 0x01, 0x08}, 11144, "300.00000"},
      {500, 0, Fs8170, {0x06, 0x00, 0x95, 0x48, 0x01, 0x08}, 9572, "500.00000"},
      {200, 0, Fs8108, {0x29, 0x00, 0x6F, 0xA0, 0x00, 0x10}, 14288, "200.00000"},
      {300, 0, Fs8108, {0x2A, 0x00, 0x57, 0x10, 0x00, 0x10}, 11144, "300.00000"},
      {500, 0, Fs8108, {0x2A, 0x00, 0x95, 0x90, 0x00, 0x10}, 19144, "500.00000"},
  };
  for (const Case& c : cases)
    ExpectCase(c);
}

TEST(PllBlock, FrequencySnapsToTheRasterHalfUp)
{
  struct Snap {
    double mhz;
    int64_t n;
    const char* text;
  };
  const Snap cases[] = {
      {457.01000, 17424, "457.00000"}, // N' = 17424.4
      {457.02000, 17425, "457.02500"}, // N' = 17424.8
      {457.01250, 17425, "457.02500"}, // exactly half way goes up
  };
  for (const Snap& c : cases) {
    SCOPED_TRACE(c.mhz);
    const Block b = EncodePllBlock(c.mhz, 0, Sm5170);
    EXPECT_EQ(PllDivider(b.data(), Sm5170), c.n);
    EXPECT_EQ(FrequencyText(DecodePllFrequency(b.data(), Sm5170), '.'), c.text);
  }
}

TEST(PllBlock, FrequenciesBeyondTheChipsReachTakeTheNearestDivider)
{
  // Below 21.4 MHz the divider would be negative, and above 6574.95 MHz at
  // 25 kHz the SM5170's 17 bits overflow: either wrapped round to a far
  // channel (4.001 MHz showed 1642.4125, which a file then brought back as
  // 1642.4000).
  const Case cases[] = {
      {4.001, 0, Sm5170, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00}, 0, "021.40000"},
      {0, 5, Fs8108, {0x58, 0x00, 0x00, 0x00, 0x00, 0x28}, 0, "021.40000"},
      {-1.0e300, 0, Fs8170, {0x04, 0x00, 0x00, 0x00, 0x01, 0x08}, 0, "021.40000"},
      {9999.9, 0, Sm5170, {0x02, 0xFF, 0xFF, 0x80, 0x01, 0x00}, 131071, "6574.9500"},
      {21.4, 0, Sm5170, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00}, 0, "021.40000"},
  };
  for (const Case& c : cases)
    ExpectCase(c);
}

TEST(PllBlock, StepCodeCorrectionOnlyForTheRaisedFs8108Codes)
{
  struct Code {
    uint8_t first;
    int spacing;
  };
  const Code cases[] = {
      {0x29, 0}, {0x2A, 0}, {0x79, 5}, {0x7A, 5}, // FS8108 from 200 MHz: code - 2
      {0x08, 0}, {0x58, 5},                       // FS8108 below 200 MHz
      {0x25, 2}, {0x26, 2}, {0x21, 2}, {0x72, 7}, // other chips keep the code
      {0x2B, 2},                                  // FS8108 with prescaler code 3
  };
  for (const Code& c : cases)
    EXPECT_EQ(ChannelSpacingIndex(c.first), c.spacing) << std::hex << int(c.first);
}

TEST(FrequencyText, SeparatorCutAndPadding)
{
  struct Text {
    double mhz;
    char separator;
    const char* text;
  };
  const Text cases[] = {
      {457, '.', "457.00000"},
      {457, ',', "457,00000"},
      {457.0125, ',', "457,01250"},
      {457.123456789, '.', "457.12345"}, // cut, not rounded
      // Below 100 MHz with three integer digits, as the CSV file reads them.
      {50, '.', "050.00000"},
      {99.5, '.', "099.50000"},
      {21.4, ',', "021,40000"},
      {1000, '.', "1000.0000"},
      {1234.56789, '.', "1234.5678"},
      {419430.4, '.', "419430.40"},
  };
  for (const Text& c : cases)
    EXPECT_EQ(FrequencyText(c.mhz, c.separator), c.text) << c.mhz;
}

TEST(PllBlock, WordsTheEncoderNeverWritesStillDecode)
{
  // Bit 7 of the first byte is no part of the step code; prescaler code 3
  // divides by 8, doubling again as codes 0..2 do.
  const Block plain = EncodePllBlock(457, 0, Sm5170);
  Block high = plain;
  high[0] |= 0x80;
  EXPECT_EQ(DecodePllFrequency(high.data(), Sm5170), DecodePllFrequency(plain.data(), Sm5170));
  Block prescaler3 = plain;
  prescaler3[0] = uint8_t((plain[0] & ~3) | 3);
  EXPECT_DOUBLE_EQ(DecodePllFrequency(prescaler3.data(), Sm5170),
                   (17424.0 * 12500 * 8 + 21.4e6) * 1e-6);

  // A chip or spacing outside its list is taken as the first item.
  EXPECT_EQ(EncodePllBlock(457, -1, Sm5170), EncodePllBlock(457, 0, Sm5170));
  const Block unknownChip = EncodePllBlock(457, 0, 3);
  EXPECT_EQ(unknownChip, EncodePllBlock(457, 0, Sm5170));
  EXPECT_EQ(PllDivider(unknownChip.data(), -1), 17424);

  // Nonsense frequencies give some words and never crash.
  for (double mhz : {0.0, -1.0e300, 1.0e300, 21.4})
    EncodePllBlock(mhz, 5, Fs8108);
}
