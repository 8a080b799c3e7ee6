#pragma once

// The decoder chip's settings as the image stores them (bit-reversed
// fields), read back the same way by the decoder and by the link when it
// takes a pager's hardware settings before a write.

#include "image/bit_reverse.h"
#include "image/image_map.h"

namespace chip {

inline constexpr int kFilterOff = 4; // the "Off" item of filter_strength

inline int Bs3(const uint8_t* image)
{
  using namespace imagemap;
  return rev2(Get(image, Bs3High)) * 16 + rev4(Get(image, Bs3Low));
}

inline int Bs1(const uint8_t* image)
{
  using namespace imagemap;
  return rev4(Get(image, Bs1High)) * 4 + rev2(Get(image, Bs1Low));
}

inline int FilterStrengthIndex(const uint8_t* image)
{
  using namespace imagemap;
  return Get(image, FilterOn) ? rev2(Get(image, FilterStrength)) : kFilterOff;
}

inline int ErrorRateIndex(const uint8_t* image)
{
  return rev3(imagemap::Get(image, imagemap::ErrorRate));
}

} // namespace chip
