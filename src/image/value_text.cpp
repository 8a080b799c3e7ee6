/*
 * Turns image bytes into field texts and field texts back into image bytes. The hexadecimal
 * parsers share HexDigitValue and its marker kNotHex but differ on bad input: HexToBytes puts a C
 * in place of the character, while ParseByteText gives up with 0. StoredText and StoreText work on
 * a run of bytes directly in the caller's image, so the run must lie inside it.
 */
#include "image/value_text.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kNotHex = 32;
} // namespace

QString BytesToHex(uint8_t high, uint8_t low)
{
  const char text[4] = {kHexDigits[high >> 4], kHexDigits[high & 15], kHexDigits[low >> 4],
                        kHexDigits[low & 15]};
  return QString::fromLatin1(text, 4);
}

int HexDigitValue(QChar c)
{
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9')
    return u - '0';
  if (u >= 'a' && u <= 'f')
    return u - 'a' + 10;
  if (u >= 'A' && u <= 'F')
    return u - 'A' + 10;
  return kNotHex;
}

std::array<uint8_t, 2> HexToBytes(const QString& text)
{
  int nibbles[4];
  for (int i = 0; i < 4; ++i) {
    const int v = i < text.size() ? HexDigitValue(text[i]) : kNotHex;
    // With the text "1G" the nibbles are 1, C, C, C, so the bytes are 1C CC.
    nibbles[i] = v == kNotHex ? 0xC : v;
  }
  return {uint8_t(nibbles[0] << 4 | nibbles[1]), uint8_t(nibbles[2] << 4 | nibbles[3])};
}

uint32_t ParseByteText(const QString& text)
{
  uint32_t value = 0;
  if (text.size() >= 2 && (text[1] == QLatin1Char('x') || text[1] == QLatin1Char('X'))) {
    for (qsizetype i = 2; i < text.size(); ++i) {
      const int digit = HexDigitValue(text[i]);
      if (digit == kNotHex)
        return 0;
      // Unsigned arithmetic wraps, so "0x123456789" gives 0x23456789.
      value = value * 16 + uint32_t(digit);
    }
    return value;
  }
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return 0;
    value = value * 10 + uint32_t(c.unicode() - '0');
  }
  return value;
}

QString ByteText(uint8_t value)
{
  return QStringLiteral("0x") +
         QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString StoredText(const uint8_t* image, imagemap::Bytes at, int maxLength)
{
  const uint8_t* first = image + at.offset;
  const int limit = std::min(at.length, maxLength);
  const auto* zero = static_cast<const uint8_t*>(std::memchr(first, 0, size_t(limit)));
  // Without a zero byte the whole limit is text, so a full run needs no terminator.
  const int length = zero ? int(zero - first) : limit;
  return QString::fromLatin1(reinterpret_cast<const char*>(first), length);
}

void StoreText(uint8_t* image, imagemap::Bytes at, const QString& text)
{
  // Cut before converting, so the bytes copied below can't outgrow the run.
  const QByteArray bytes = text.left(at.length).toLatin1();
  uint8_t* first = image + at.offset;
  std::memset(first, 0, size_t(at.length));
  std::memcpy(first, bytes.constData(), size_t(bytes.size()));
}
