/*
 * Checks the pager image from its checksums up to the fields packed in it. Sealing works on the
 * outgoing image and accepting copies incoming to outgoing, so SealedIncoming seals on one side
 * and moves the result to the other. The remaining tests set expected bytes against bit fields,
 * address records and folder ranges, and most also decode them again. The offsets in the cases are
 * absolute positions in the image.
 */
#include "image/address_record.h"
#include "image/crc16.h"
#include "image/folder_slots.h"
#include "image/image_buffer.h"
#include "image/image_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// An incoming image of varied bytes with correct check values.
ImageBuffer SealedIncoming()
{
  ImageBuffer buffer;
  // The fixed seed gives the same bytes on every run, as the standard defines mt19937's sequence.
  std::mt19937 random(7);
  for (int i = 0; i < imagemap::kImageSize; ++i)
    buffer.outgoing()[i] = uint8_t(random());
  SealOutgoingImage(buffer);
  std::memcpy(buffer.incoming(), buffer.outgoing(), imagemap::kImageSize);
  // The filler makes the two sides differ, so a copy that was not made, or was made on refusal,
  // shows up.
  std::memset(buffer.outgoing(), 0xEE, imagemap::kImageSize);
  return buffer;
}

} // namespace

TEST(Crc16, KnownValues)
{
  const char* digits = "123456789";
  // 0x31C3 is the published check value of CRC-16/XMODEM: polynomial 0x1021, start value 0.
  EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(digits), 9, 0), 0x31C3);
  EXPECT_EQ(Crc16(nullptr, 0, 0), 0);
  // A length of zero or less returns the start value, with the null pointer left alone.
  EXPECT_EQ(Crc16(nullptr, -5, 0x1234), 0x1234);
  // Byte by byte gives the same as the block.
  uint16_t crc = 0;
  for (int i = 0; i < 9; ++i)
    crc = Crc16Byte(crc, uint8_t(digits[i]));
  EXPECT_EQ(crc, 0x31C3);
}

TEST(CheckValues, SealStoresBothLowByteFirstOverTheirRanges)
{
  ImageBuffer buffer;
  // One byte in each range is set because a CRC that starts at 0 stays 0 over zero bytes; on a
  // blank image, sealing could do nothing and still pass.
  buffer.outgoing()[0] = 3;
  buffer.outgoing()[256] = 0x01;
  SealOutgoingImage(buffer);
  const uint8_t* image = buffer.outgoing();
  const uint16_t first = Crc16(image, 255, 0);
  const uint16_t second = Crc16(image + 256, 42, 0);
  EXPECT_EQ(image[1020], first & 0xFF);
  EXPECT_EQ(image[1021], first >> 8);
  EXPECT_EQ(image[1022], second & 0xFF);
  EXPECT_EQ(image[1023], second >> 8);
  EXPECT_TRUE(CheckValuesMatch(image));
}

TEST(CheckValues, AcceptCopiesOnlyAMatchingImage)
{
  struct Case {
    const char* what;
    int byte; // -1: leave the image as sealed
    bool accepted;
  };
  // The first range is bytes 0..254 and the second 256..297, so byte 255 lies between them. The
  // cases sit on both sides of these edges.
  const Case cases[] = {
      {"sealed image", -1, true},
      {"byte 255 is not covered", 255, true},
      {"urgent-call bits are not covered", 298, true},
      {"names are not covered", 1019, true},
      {"OTA kill message is not covered", 330, true},
      {"version byte", 0, false},
      {"last byte of range 1", 254, false},
      {"first byte of range 2", 256, false},
      {"last byte of range 2", 297, false},
      {"check value 1 low byte", 1020, false},
      {"check value 1 high byte", 1021, false},
      {"check value 2 high byte", 1023, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageBuffer buffer = SealedIncoming();
    if (c.byte >= 0)
      buffer.incoming()[c.byte] ^= 0x40;
    // The whole buffer is copied, so a refusal that touched either side is caught.
    const ImageBuffer before = buffer;
    EXPECT_EQ(AcceptIncomingImage(buffer), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(std::memcmp(buffer.outgoing(), buffer.incoming(), imagemap::kImageSize), 0);
    } else {
      EXPECT_EQ(buffer.bytes, before.bytes) << "a refused image changes nothing";
    }
  }
}

TEST(ImageMap, PutKeepsTheOtherBitsAndGetReadsBack)
{
  uint8_t image[imagemap::kImageSize] = {};
  image[34] = 0xFF;
  imagemap::Put(image, imagemap::LowCellFirst, 0);
  // Only bit 3 is cleared: 0xFF becomes 0xF7.
  EXPECT_EQ(image[34], 0xF7);
  imagemap::Put(image, imagemap::AlertTime, 6);
  imagemap::Put(image, imagemap::MsgDispTime, 4);
  // The two settings share the byte: 4 in the high half, 6 in the low half.
  EXPECT_EQ(image[28], 0x46);
  EXPECT_EQ(imagemap::Get(image, imagemap::MsgDispTime), 4u);
  imagemap::Put(image, imagemap::UrgentCall(3, 3), 1); // row 3, tone D
  imagemap::Put(image, imagemap::UrgentCall(8, 0), 1); // row 8, tone A
  // Rows count from 1, two to a byte: row 3 has the low half of byte 299, where tone D is bit 3,
  // and row 8 the high half of byte 301, where tone A is bit 4.
  EXPECT_EQ(image[299], 0x08);
  EXPECT_EQ(image[301], 0x10);
}

TEST(AddressRecord, DocumentedExamplesAndRoundTrip)
{
  struct Case {
    int row;
    uint32_t capcode;
    bool enabled;
    std::array<uint8_t, 4> bytes;
  };
  // Bits run backwards through the record. 2004008 / 8 is 250501, or 0x3D285, whose 18 bits
  // reversed give A1, 4B and the top two bits of C4. Row 1 reversed in three bits is 100, the low
  // bits of C4. Enabled is bit 7 of the first byte, 86 against 06.
  const Case cases[] = {
      {0, 2004000, true, {0x86, 0xC0, 0x4B, 0x21}}, {1, 2004008, true, {0x86, 0xC4, 0x4B, 0xA1}},
      {7, 2004056, true, {0x86, 0xC7, 0x4B, 0xD1}}, {7, 2004056, false, {0x06, 0xC7, 0x4B, 0xD1}},
      {2, 8, true, {0x86, 0x02, 0x00, 0x80}},       {0, 2097143, true, {0x86, 0xF8, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capcode);
    EXPECT_EQ(EncodeAddressRecord(c.row, {c.enabled, c.capcode}), c.bytes);
    const AddressRecord back = DecodeAddressRecord(c.bytes.data());
    EXPECT_EQ(back.capcode, c.capcode);
    EXPECT_EQ(back.enabled, c.enabled);
  }
  // Decoding ignores the row number and all of the first byte but bit 7.
  const uint8_t odd[4] = {0xFF, 0xC7, 0x4B, 0x21};
  EXPECT_EQ(DecodeAddressRecord(odd).capcode, 2004000u);
  EXPECT_TRUE(DecodeAddressRecord(odd).enabled);
}

TEST(FolderSlots, EnabledFoldersTakeConsecutiveRanges)
{
  std::array<FolderSetting, kFolders> folders{};
  folders[0] = {true, 10};
  folders[1] = {true, 5};
  folders[2] = {false, 7};
  folders[3] = {true, 3};
  const auto slots = AssignFolderSlots(folders);
  // Lengths 10, 5 and 3 follow one another as 0..9, 10..14 and 15..17. The disabled folder is
  // stored as 255, 0, and its length of 7 uses up no slots.
  const uint8_t expected[8] = {0, 9, 10, 14, 255, 0, 15, 17};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(slots[k].first, expected[2 * k]) << k;
    EXPECT_EQ(slots[k].last, expected[2 * k + 1]) << k;
  }
  for (int k = 4; k < kFolders; ++k)
    EXPECT_EQ(slots[k].first, 255) << k;

  // All 99 slots in one folder, and back.
  folders = {};
  folders[15] = {true, 99};
  const FolderSlot last = AssignFolderSlots(folders)[15];
  EXPECT_EQ(last.first, 0);
  EXPECT_EQ(last.last, 98);

  struct Back {
    FolderSlot slot;
    bool enabled;
    int length;
  };
  // The length is last - first + 1, and a first of 255 means disabled whatever last holds. A
  // reversed range is not clamped: 10 - 30 + 1 = -19.
  const Back back[] = {{{0, 9}, true, 10},    {{15, 17}, true, 3}, {{255, 0}, false, 0},
                       {{255, 40}, false, 0}, {{20, 20}, true, 1}, {{30, 10}, true, -19}};
  for (const Back& b : back) {
    const FolderSetting s = DecodeFolderSlot(b.slot);
    EXPECT_EQ(s.enabled, b.enabled) << int(b.slot.first);
    EXPECT_EQ(s.length, b.length) << int(b.slot.first);
  }
}
