#pragma once

// One table between the image and the fields, in the order the decoder sets
// the fields: each plain setting once, as its bits, its control name and
// how the control holds the value. The decoder, the encoder and the
// hardware take-over before a write all walk it. Settings with rules of
// their own (texts, the hold time, rows and folders, the frequency, the
// chip values) stand in it as named steps, done by code beside the table.

#include "image/image_map.h"
#include "settings/pager_model.h"

#include <QString>

#include <vector>

namespace codec {

enum class Bind : uint8_t {
  Check,  // a check box: the bit is 1 when checked
  Index,  // a drop-down list: its item index
  Shown,  // a drop-down list of numbers: the number its item shows (index + 3)
  Number, // a text field: the byte as a decimal number
  Step,   // a step with rules of its own
};

// The steps, in the order they stand in the table.
enum class Step : uint8_t {
  None,
  SerialAndRangeTime, // serial text; the out-of-range delay by firmware
  UrgentCallType,     // method28a, and urgcalltype while it is unchecked
  Backlight,          // a code of four
  TonePatterns,       // four hexadecimal digits each
  HoldTime,           // the hold-time rule overrides the on and off times
  Password,
  OtaKillCmd,      // can be cleared but not set: enabled when stored set
  OverheatVoltage, // "0x" text; out of the chip's range stored as default
  HelloMessage,
  FolderTitles,      // the encoder refuses folders it cannot store here
  RowSwitches,       // before the folders: a row switched on closes folders
  Folders,           // all closed, then each with its length before its box
  PrivateFunControl, // "Del menu" unchecked disables its options
  ChannelSpacing,    // read from the PLL block
  Addresses,
  Baudrate, // bit-reversed
  Bs3,
  Bs1,
  FilterStrength,
  ErrorRate,
  OtaKillMessage,
  ChannelFrequency,
  UrgentCalls,
  ToneNames,
  CapcodeNames,
};

struct Binding {
  Bind kind = Bind::Step;
  imagemap::Bits bits{};
  QString name;
  Step step = Step::None;
  // The pager's own hardware: taken from the pager before a write.
  bool hardware = false;
  // A check box that, when ticked, keeps the form's value at the take-over.
  QString keptWhile;
};

// The M61QX/M62QX family's table.
const std::vector<Binding>& Bindings();
// A model's: its own, or the family's.
const std::vector<Binding>& Bindings(const PagerModel& model);

} // namespace codec
