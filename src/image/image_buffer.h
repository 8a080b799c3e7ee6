#pragma once

#include "image/image_map.h"

#include <array>
#include <cstdint>
#include <string>

// The one image buffer of the run: the outgoing image (built by the encoder,
// written to a file or the pager) and the incoming image (filled by a file
// load or a pager read), plus the name of the cradle's port.
struct ImageBuffer {
  static constexpr int kIncoming = imagemap::kImageSize;

  std::array<uint8_t, 2 * imagemap::kImageSize> bytes{};
  // Kept whole: serial device paths do not fit the 7 characters that a
  // fixed name field would hold, and a cut name would open another port.
  std::string CradlePortName;

  uint8_t* outgoing() { return bytes.data(); }
  const uint8_t* outgoing() const { return bytes.data(); }
  uint8_t* incoming() { return bytes.data() + kIncoming; }
  const uint8_t* incoming() const { return bytes.data() + kIncoming; }
};

// Both check values of an image: CRC-16 of bytes 0..254 and of 256..297.
uint16_t CheckValue1(const uint8_t* image);
uint16_t CheckValue2(const uint8_t* image);
// True when both stored check values match the image.
bool CheckValuesMatch(const uint8_t* image);

// Stores both check values of the outgoing image at 1020..1023.
void SealOutgoingImage(ImageBuffer& buffer);
// When both check values of the incoming image match, copies it over the
// outgoing image and returns true; otherwise changes nothing.
bool AcceptIncomingImage(ImageBuffer& buffer);
