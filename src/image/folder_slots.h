#pragma once

#include <array>
#include <cstdint>

// The sixteen public folders share the message slots 0..98. Enabled folders
// take consecutive ranges in folder order; a disabled one takes none.
inline constexpr int kFolders = 16;
inline constexpr int kFolderSlots = 99;

struct FolderSlot {
  uint8_t first = 0;
  uint8_t last = 0;
};

struct FolderSetting {
  bool enabled = false;
  int length = 0;
};

// The callers keep the enabled lengths within 99 slots in all; beyond that
// the slot numbers are meaningless (stored modulo 256).
std::array<FolderSlot, kFolders>
AssignFolderSlots(const std::array<FolderSetting, kFolders>& folders);
// A first slot of 255 is a disabled folder; any other is enabled with
// last - first + 1 slots (zero or less for a damaged pair).
FolderSetting DecodeFolderSlot(FolderSlot slot);
