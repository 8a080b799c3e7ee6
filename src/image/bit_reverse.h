#pragma once

#include <array>
#include <cstdint>

// Bit-order reversal of the 2, 3 or 4 low bits of a value (bit i goes to
// bit n-1-i), used by the address records and the decoder-chip settings.
inline constexpr std::array<uint8_t, 4> BitReverse2 = {0, 2, 1, 3};
inline constexpr std::array<uint8_t, 8> BitReverse3 = {0, 4, 2, 6, 1, 5, 3, 7};
inline constexpr std::array<uint8_t, 16> BitReverse4 = {0, 8, 4, 12, 2, 10, 6, 14,
                                                        1, 9, 5, 13, 3, 11, 7, 15};

constexpr uint8_t rev2(unsigned v)
{
  return BitReverse2[v & 3];
}
constexpr uint8_t rev3(unsigned v)
{
  return BitReverse3[v & 7];
}
constexpr uint8_t rev4(unsigned v)
{
  return BitReverse4[v & 15];
}
constexpr uint8_t rev8(unsigned v)
{
  return uint8_t(rev4(v & 15) * 16 + rev4((v >> 4) & 15));
}

static_assert(rev8(0xD2) == 0x4B && rev8(0x84) == 0x21 && rev8(0x01) == 0x80);
