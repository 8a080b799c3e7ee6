#pragma once

// What the link and the registry know of a pager model: its name, the
// identity code its "H" answer carries, and the firmware versions this
// program can program.

#include <cstdint>

struct ModelIdentity {
  // As the registry records it and the report's title begins.
  const char* name = "";
  uint8_t code = 0;
  // The major firmware versions accepted, inclusive.
  uint8_t oldestFirmware = 0;
  uint8_t newestFirmware = 0;
};

// The M61QX/M62QX family: identity 1, firmware 2.x and 3.x.
inline constexpr ModelIdentity kFamilyIdentity{"M61QX/M62QX", 1, 2, 3};
