/*
 * Packs a capcode, its row and the enable flag into four bytes with each field's bits reversed,
 * and unpacks them by the same reversals, which undo themselves.
 */
#include "image/address_record.h"

#include "image/bit_reverse.h"

namespace {
constexpr uint8_t kEnabled = 0x86; // enable flag, and bits 2 and 1 always set
constexpr uint8_t kDisabled = 0x06;
} // namespace

std::array<uint8_t, 4> EncodeAddressRecord(int row, AddressRecord record)
{
  const uint32_t frame = record.capcode & 7;
  const uint32_t address = (record.capcode >> 3) & 0x3FFFF;
  // Row 1, enabled, capcode 8 has address 1 and frame 0, giving 86 04 00 80.
  return {
      record.enabled ? kEnabled : kDisabled,
      uint8_t(rev2((address >> 16) & 3) << 6 | rev3(frame) << 3 | rev3(unsigned(row))),
      rev8((address >> 8) & 0xFF),
      rev8(address & 0xFF),
  };
}

AddressRecord DecodeAddressRecord(const uint8_t* bytes)
{
  const uint32_t address =
      uint32_t(rev2(bytes[1] >> 6)) << 16 | uint32_t(rev8(bytes[2])) << 8 | rev8(bytes[3]);
  const uint32_t frame = rev3((bytes[1] >> 3) & 7);
  return {(bytes[0] & 0x80) != 0, address << 3 | frame};
}
