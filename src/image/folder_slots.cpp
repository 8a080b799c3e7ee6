/*
 * Turns folder lengths into first and last slot numbers and back, with a running start that
 * disabled folders leave alone.
 */
#include "image/folder_slots.h"

#include "image/image_map.h"

std::array<FolderSlot, kFolders>
AssignFolderSlots(const std::array<FolderSetting, kFolders>& folders)
{
  std::array<FolderSlot, kFolders> slots{};
  int start = 0;
  // Lengths 10, disabled, 5 give 0..9, then 255 and 0, then 10..14.
  for (int k = 0; k < kFolders; ++k) {
    if (!folders[k].enabled) {
      slots[k] = {imagemap::FolderDisabledFirst, 0};
      continue;
    }
    // Stored as bytes; the next folder starts after the stored last slot.
    slots[k] = {uint8_t(start), uint8_t(start + folders[k].length - 1)};
    start = slots[k].last + 1;
  }
  return slots;
}

FolderSetting DecodeFolderSlot(FolderSlot slot)
{
  if (slot.first == imagemap::FolderDisabledFirst)
    return {false, 0};
  return {true, int(slot.last) - int(slot.first) + 1};
}
