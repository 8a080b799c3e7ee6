#include "image/pll_block.h"

#include <algorithm>

#include <charconv>
#include <cmath>

namespace {

constexpr double kStepKHz[kChannelSpacings] = {12.5, 10, 6.25, 5, 3.125, 2.5};
constexpr double kStepHzByCode[8] = {12500, 10000, 6250, 5000, 3125, 2500, 1562.5, 1250};
constexpr double kIfMHz = 21.4;
constexpr double kReferenceHz = 12800000;
constexpr int kTextLength = 9;
// The largest divider each chip's words hold: 17, 22 and 23 bits.
constexpr int64_t kDividerMax[3] = {(1 << 17) - 1, (1 << 22) - 1, (1 << 23) - 1};

int ValidChip(int chip)
{
  return chip == Fs8170 || chip == Fs8108 ? chip : Sm5170;
}

// Truncation toward zero that never overflows on absurd input.
int64_t Trunc(double v)
{
  if (!(std::fabs(v) < 9.0e18))
    return std::isnan(v) ? 0
                         : (v < 0 ? INT64_C(-9000000000000000000) : INT64_C(9000000000000000000));
  return int64_t(v);
}

} // namespace

std::array<uint8_t, 6> EncodePllBlock(double f, int spacing, int chip)
{
  if (spacing < 0 || spacing >= kChannelSpacings)
    spacing = 0;
  chip = ValidChip(chip);
  std::array<uint8_t, 6> b{};
  b[0] = uint8_t(spacing << 4 | chip << 2);

  double s = kStepKHz[spacing];
  double n = 0;
  if (chip == Fs8108) {
    if (f < 200) {
      n = (f - kIfMHz) * 1000 / s;
    } else if (f < 300) {
      s = s * 0.5;
      n = (f - kIfMHz) * 1000 / (s * 2);
      b[0] += 0x21; // step code + 2, prescaler 1
    } else {
      s = s * 0.5;
      n = (f - kIfMHz) * 1000 / (s * 4);
      b[0] += 0x22; // step code + 2, prescaler 2
    }
  } else {
    if (f < 300) {
      n = (f - kIfMHz) * 1000 / s;
    } else if (f < 500) {
      n = (f - kIfMHz) * 1000 / (s * 2);
      b[0] += 1;
    } else {
      n = (f - kIfMHz) * 1000 / (s * 4);
      b[0] += 2;
    }
  }

  // Half up on the first decimal.
  int64_t t = Trunc(n * 10);
  if (t % 10 >= 5)
    t += 10;
  // Held within what the chip's words store: a frequency below the 21.4 MHz
  // offset (a negative divider) or beyond the SM5170's 17 bits would wrap
  // round to some far channel, which a file then could not bring back.
  const int64_t N = std::clamp<int64_t>(t / 10, 0, kDividerMax[chip]);

  const double stepHz = s * 1000;
  const int64_t r4 = Trunc(kReferenceHz / (4 * stepHz));
  const int64_t r = Trunc(kReferenceHz / stepHz);
  switch (chip) {
  case Sm5170:
    b[1] = uint8_t(N >> 9);
    b[2] = uint8_t(N >> 1);
    b[3] = uint8_t((N & 1) << 7);
    b[4] = uint8_t(r4 >> 8);
    b[5] = uint8_t(r4);
    break;
  case Fs8170:
    b[1] = uint8_t(N >> 14);
    b[2] = uint8_t(N >> 6);
    b[3] = uint8_t((N & 63) << 1);
    b[4] = 1;
    b[5] = uint8_t((r / 128) & 127);
    break;
  case Fs8108:
    b[1] = uint8_t(N >> 15);
    b[2] = uint8_t(N >> 7);
    b[3] = uint8_t((N & 127) << 1);
    b[4] = uint8_t((r >> 8) & 1);
    b[5] = uint8_t(r / 128);
    break;
  }
  return b;
}

int64_t PllDivider(const uint8_t* b, int chip)
{
  switch (ValidChip(chip)) {
  case Fs8170:
    return int64_t(b[1]) * 16384 + b[2] * 64 + (b[3] >> 1);
  case Fs8108:
    return int64_t(b[1]) * 32768 + b[2] * 128 + (b[3] >> 1);
  default:
    return int64_t(b[1]) * 512 + b[2] * 2 + (b[3] >> 7);
  }
}

double DecodePllFrequency(const uint8_t* b, int chip)
{
  const double stepHz = kStepHzByCode[(b[0] >> 4) & 7];
  const double prescaler = double(1 << (b[0] & 3));
  return (double(PllDivider(b, chip)) * stepHz * prescaler + kIfMHz * 1e6) * 0.000001;
}

int ChannelSpacingIndex(uint8_t first)
{
  const int code = (first >> 4) & 7;
  const int chipAndPrescaler = first & 15;
  return chipAndPrescaler == 9 || chipAndPrescaler == 10 ? code - 2 : code;
}

std::string FrequencyText(double mhz, char separator)
{
  char digits[64];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, mhz, std::chars_format::general, 15);
  std::string text(digits, result.ptr);
  // Three integer digits at least: the CSV file reads the separator after
  // the third digit, so 21.4 written as "21.400000" would come back as 214.
  const size_t whole = std::min(text.find('.'), text.size());
  if (whole < 3)
    text.insert(0, 3 - whole, '0');
  bool hasSeparator = false;
  for (char& c : text)
    if (c == '.') {
      c = separator;
      hasSeparator = true;
    }
  if (text.size() > kTextLength)
    text.resize(kTextLength);
  if (!hasSeparator && text.size() < kTextLength)
    text += separator;
  while (text.size() < kTextLength)
    text += '0';
  return text;
}
