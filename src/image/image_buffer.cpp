/*
 * Guards an image with two CRCs, computed on demand and compared with or written to its last four
 * bytes. Sealing has to follow the last change to a covered byte, or the stored values no longer
 * match. Bytes 255 and 298..1019 enter neither CRC.
 */
#include "image/image_buffer.h"

#include "image/crc16.h"

#include <algorithm>

using namespace imagemap;

namespace {

uint16_t StoredLowFirst(const uint8_t* image, Bytes at)
{
  return uint16_t(image[at.offset] | (image[at.offset + 1] << 8));
}

void StoreLowFirst(uint8_t* image, Bytes at, uint16_t value)
{
  image[at.offset] = uint8_t(value & 0xFF);
  image[at.offset + 1] = uint8_t(value >> 8);
}

} // namespace

uint16_t CheckValue1(const uint8_t* image)
{
  return Crc16(image + CheckValue1Covers.offset, CheckValue1Covers.length, 0);
}

uint16_t CheckValue2(const uint8_t* image)
{
  return Crc16(image + CheckValue2Covers.offset, CheckValue2Covers.length, 0);
}

bool CheckValuesMatch(const uint8_t* image)
{
  return CheckValue1(image) == StoredLowFirst(image, imagemap::CheckValue1Stored) &&
         CheckValue2(image) == StoredLowFirst(image, imagemap::CheckValue2Stored);
}

// The stored values lie outside both covered ranges, so writing the first cannot change the
// second.
void SealOutgoingImage(ImageBuffer& buffer)
{
  uint8_t* image = buffer.outgoing();
  StoreLowFirst(image, imagemap::CheckValue1Stored, CheckValue1(image));
  StoreLowFirst(image, imagemap::CheckValue2Stored, CheckValue2(image));
}

bool AcceptIncomingImage(ImageBuffer& buffer)
{
  if (!CheckValuesMatch(buffer.incoming()))
    return false;
  // The stored check values are copied too, so the outgoing image needs no new sealing.
  std::copy_n(buffer.incoming(), kImageSize, buffer.outgoing());
  return true;
}
