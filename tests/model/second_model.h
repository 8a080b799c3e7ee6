#pragma once

// A second pager model that exists only in the tests: another identity
// code, other firmware bounds, its own firmware rule, and one setting at
// another place in the image. Everything else is the family's.

#include "image/image_map.h"
#include "settings/pager_model.h"

namespace second_model {

inline constexpr uint8_t kIdentity = 7;
inline constexpr uint8_t kOldest = 5;
inline constexpr uint8_t kNewest = 6;
inline constexpr const char* kName = "T7 test pager";
// `unreadRemind` lives here, not where the family keeps it (byte 34, bit 2).
inline constexpr imagemap::Bits kUnreadRemind{990, 0, 1};

// The model, made known to the program's list on first use.
const PagerModel& Model();

} // namespace second_model
