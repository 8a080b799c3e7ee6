#pragma once

// The synthesiser words of the channel frequency: bytes 256..261 of the image.
// The receiver's synthesiser runs 21.4 MHz below the channel from a 12.8 MHz
// reference; the reference step is half the channel spacing.

#include <array>
#include <cstdint>
#include <string>

enum PllChip { Sm5170 = 0, Fs8170 = 1, Fs8108 = 2 };

inline constexpr int kChannelSpacings = 6; // 25, 20, 12.5, 10, 6.25, 5 kHz

// The six bytes for a frequency f in MHz, a `channelspace` index and a `pll`
// index (bits 3..2 of the first byte hold the chip). A spacing or chip
// outside its list is taken as the first item. A frequency the chip cannot
// reach gets its nearest divider (0 below 21.4 MHz).
std::array<uint8_t, 6> EncodePllBlock(double f, int spacing, int chip);

// Divider N as stored for the chip.
int64_t PllDivider(const uint8_t* block, int chip);
// The frequency in MHz that the stored words produce. Bit 7 of the first
// byte is not part of the step code; prescaler code 3 divides by 8.
double DecodePllFrequency(const uint8_t* block, int chip);

// The `channelspace` index that a stored first byte stands for: the step
// code, less the 2 that the FS8108 adds from 200 MHz up (chip 2 with
// prescaler code 1 or 2). May lie outside the list for codes never written.
int ChannelSpacingIndex(uint8_t first);

// The channel frequency text: 15 significant digits without exponent or
// trailing zeros, with the given separator, cut to 9 characters, then
// padded with zeros to 9 characters (a separator is added first when the
// text has none: 457 becomes 457.00000, 50 becomes 50.000000).
std::string FrequencyText(double mhz, char separator);
