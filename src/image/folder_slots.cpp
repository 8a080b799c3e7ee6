#include "image/folder_slots.h"

#include "image/image_map.h"

std::array<FolderSlot, kFolders>
AssignFolderSlots(const std::array<FolderSetting, kFolders>& folders)
{
  std::array<FolderSlot, kFolders> slots{};
  int start = 0;
  for (int k = 0; k < kFolders; ++k) {
    if (!folders[k].enabled) {
      slots[k] = {imagemap::FolderDisabledFirst, 0};
      continue;
    }
    const int last = start + folders[k].length - 1;
    slots[k] = {uint8_t(start), uint8_t(last)};
    start = last + 1;
  }
  return slots;
}

FolderSetting DecodeFolderSlot(FolderSlot slot)
{
  if (slot.first == imagemap::FolderDisabledFirst)
    return {false, 0};
  return {true, int(slot.last) - int(slot.first) + 1};
}
