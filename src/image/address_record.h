#pragma once

#include <array>
#include <cstdint>

// The 4-byte record of one receive address (capcode, 21 bits: an 18-bit
// address part and a 3-bit frame number), with its enable flag and row.
struct AddressRecord {
  bool enabled = false;
  uint32_t capcode = 0;
};

// row: 0..7. Only the low 21 bits of capcode are stored.
std::array<uint8_t, 4> EncodeAddressRecord(int row, AddressRecord record);
// Ignores the row number and every bit of the first byte but the enable flag.
AddressRecord DecodeAddressRecord(const uint8_t* bytes);
