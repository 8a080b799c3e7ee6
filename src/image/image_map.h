#pragma once

// Where every setting lives in the pager's 1024-byte EEPROM image. The
// encoder and decoder name these fields; no other code spells an offset.
// Bit 7 is the most significant bit of a byte. A check box is 1 when
// checked; "index" is the item index of a drop-down list.

#include <cstdint>

namespace imagemap {

inline constexpr int kImageSize = 1024;

// A group of bits inside one byte: the lowest bit and how many.
struct Bits {
  int byte;
  int low;
  int width;
  constexpr unsigned mask() const { return ((1u << width) - 1u) << low; }
};

// A run of whole bytes.
struct Bytes {
  int offset;
  int length;
  constexpr int end() const { return offset + length; }
};

constexpr unsigned Get(const uint8_t* image, Bits f)
{
  return (image[f.byte] & f.mask()) >> f.low;
}

// Stores the low bits of value; the other bits of the byte stay.
constexpr void Put(uint8_t* image, Bits f, unsigned value)
{
  image[f.byte] = uint8_t((image[f.byte] & ~f.mask()) | ((value << f.low) & f.mask()));
}

constexpr bool Inside(Bits f)
{
  return f.byte >= 0 && f.byte < kImageSize && f.low >= 0 && f.width > 0 && f.low + f.width <= 8;
}
constexpr bool Inside(Bytes r)
{
  return r.offset >= 0 && r.length > 0 && r.end() <= kImageSize;
}

// Firmware major version when saved to a file; 0 in an image for the pager.
inline constexpr Bits VersionByte{0, 0, 8};
// `serial`: 8 characters, space padded.
inline constexpr Bytes Serial{1, 8};
// `rangetime` in seconds 0..255 for firmware 2 or lower; 0 for 3 and higher.
inline constexpr Bits RangeTimeV2{9, 0, 8};

inline constexpr Bits OutRangeSpecial{10, 7, 1};
inline constexpr Bits LowBatterySpecial{10, 6, 1};
inline constexpr Bits Method28a{10, 5, 1};
// `urgcalltype` index 0..3, only while `method28a` is unchecked.
inline constexpr Bits UrgCallType{10, 3, 2};
// `lcd_opa` as the number shown, 3..7 (index + 3).
inline constexpr Bits LcdOpa{10, 0, 3};
// `lcd_on_time`, `lcd_off_time`: index 0..8 in the low nibble; the high
// nibble is written 0 and never read.
inline constexpr Bits LcdOnTime{11, 0, 4};
inline constexpr Bits LcdOffTime{12, 0, 4};
// `backlight` as a code, see BacklightCodes.
inline constexpr Bits Backlight{13, 0, 8};
inline constexpr uint8_t BacklightCodes[4] = {25, 77, 128, 179}; // 9:1, 7:3, 5:5, 3:7

// Tone patterns: four hexadecimal digits as two bytes ("264C" is 26 4C), in
// the order A, B, C, D, power on, low cell, urgent call.
inline constexpr int kTonePatterns = 7;
constexpr Bytes TonePattern(int i)
{
  return {14 + 2 * i, 2};
}

// `msgdisptime` index 0..4 and `alerttime` index 0..6; bits 7 and 3 are 0.
inline constexpr Bits MsgDispTime{28, 4, 3};
inline constexpr Bits AlertTime{28, 0, 3};
// `lcdholdtime`, seconds 0..255.
inline constexpr Bits LcdHoldTime{29, 0, 8};
// `msgtypeN`, N = 1..8: 0 Private, 1 Public.
constexpr Bits MsgType(int n)
{
  return {30, n - 1, 1};
}
// `menulanguage` index 0..10, `language` index 0..9.
inline constexpr Bits MenuLanguage{31, 4, 4};
inline constexpr Bits Language{31, 0, 4};
// Byte 32 is 0.
// `contrast`, 1..63.
inline constexpr Bits Contrast{33, 0, 8};

inline constexpr Bits AutoSpace{34, 6, 1};
inline constexpr Bits RejectBadMsg{34, 5, 1};
inline constexpr Bits PubCallNo{34, 4, 1};
inline constexpr Bits LowCellFirst{34, 3, 1}; // `lowcell` index, first copy
inline constexpr Bits UnreadRemind{34, 2, 1};
inline constexpr Bits NumSet{34, 1, 1};
inline constexpr Bits PubFolderMode{34, 0, 1};

// `password`: 4 characters, zero padded.
inline constexpr Bytes Password{35, 4};

inline constexpr Bits HandProgram{39, 7, 1};
inline constexpr Bits MsgInfoMode{39, 6, 1};
inline constexpr Bits DateFormat{39, 4, 2};    // index 0..2
inline constexpr Bits LowCellSecond{39, 3, 1}; // `lowcell` index, second copy
inline constexpr Bits Ota{39, 2, 1};
inline constexpr Bits RepeatCallCheck{39, 0, 2}; // index 0..2

inline constexpr Bits LcdFosc{40, 5, 3}; // index 0..7
inline constexpr Bits LcdTc{40, 2, 3};   // index 0..7
inline constexpr Bits LcdBias{40, 0, 2}; // index 0..2

inline constexpr Bits UseInternalBuzzer{41, 7, 1};
inline constexpr Bits CmbNameDisplay{41, 5, 2}; // index 0..2
inline constexpr Bits ShowPowerOffMenu{41, 4, 1};
inline constexpr Bits OtaKillCmd{41, 3, 1};
inline constexpr Bits MostRecentMsg{41, 2, 1};
inline constexpr Bits LockVibrate{41, 1, 1};
inline constexpr Bits ChargerBeepRemind{41, 0, 1};

// `permissionN`, N = 1..8.
constexpr Bits Permission(int n)
{
  return {42, n - 1, 1};
}
// `overheatVoltage`, the byte value 0xA0..0xC0, default 0xB6.
inline constexpr Bits OverheatVoltage{43, 0, 8};
// `rangetime` for firmware 3 or higher: 16 bits little-endian, read back
// signed; both 0 for firmware 2 or lower.
inline constexpr Bytes RangeTimeV3{44, 2};
// `hellomsg1`: 14 characters, space padded.
inline constexpr Bytes HelloMsg{46, 14};

// Formats of address row N = 1..8, tone t = 0..3 (A..D): index 0..3.
constexpr Bits AddrFormat(int n, int t)
{
  return {59 + n, 2 * t, 2};
}

// Fixed "+", "-", "*".
inline constexpr Bytes FixedMarks{68, 3};
inline constexpr uint8_t FixedMarksValue[3] = {0x2B, 0x2D, 0x2A};
// Byte 71 is 0.

// `pubboxK` title of folder k = 0..15: 9 characters, space padded.
constexpr Bytes FolderTitle(int k)
{
  return {72 + 9 * k, 9};
}
// First and last message slot of folder k (0..98); 255 and 0 when disabled.
constexpr Bits FolderFirst(int k)
{
  return {216 + 2 * k, 0, 8};
}
constexpr Bits FolderLast(int k)
{
  return {217 + 2 * k, 0, 8};
}
inline constexpr uint8_t FolderDisabledFirst = 255;

// Fixed 1 and 0.
inline constexpr Bits Fixed248{248, 0, 8};
inline constexpr Bits Fixed249{249, 0, 8};
inline constexpr uint8_t Fixed248Value = 1;

inline constexpr Bits UrgCallMode{250, 7, 1};
inline constexpr Bits QSound{250, 6, 1};
inline constexpr Bits CapcodeNameDisplay{250, 5, 1};
inline constexpr Bits PrivateFunControl{250, 4, 1};
// Bit 3 is 0.
inline constexpr Bits AutoBacklight{250, 2, 1};
inline constexpr Bits DelAllWUnread{250, 1, 1};
inline constexpr Bits DelMenu{250, 0, 1};
// `repeatcallreject` index 0..4.
inline constexpr Bits RepeatCallReject{251, 0, 8};

// Fixed 53 04 24.
inline constexpr Bytes Fixed252{252, 3};
inline constexpr uint8_t Fixed252Value[3] = {0x53, 0x04, 0x24};
// Byte 255 is 0; no check value covers it.

// The PLL block, bytes 256..261: step code, chip, prescaler, divider N and
// reference value (see pll_block.h).
inline constexpr Bytes PllBlock{256, 6};
inline constexpr Bits PllStepCode{256, 4, 3};  // channel spacing index, +2 for FS8108 >= 200 MHz
inline constexpr Bits Pll{256, 2, 2};          // `pll` index 0..2
inline constexpr Bits PllPrescaler{256, 0, 2}; // 0, 1, 2: divide by 1, 2, 4

// Address record of row N = k+1, k = 0..7 (see address_record.h).
constexpr Bytes AddressRecordAt(int k)
{
  return {262 + 4 * k, 4};
}

inline constexpr Bits Bs2Option{294, 7, 1};
inline constexpr Bits Fixed294{294, 1, 1}; // always 1
inline constexpr Bits EndOfMsg{295, 0, 1};
inline constexpr Bits Clko{295, 1, 2};     // index 0..2
inline constexpr Bits Baudrate{295, 3, 2}; // rev2(index)
inline constexpr Bits Polarity{295, 5, 1};
inline constexpr Bits Bs3High{295, 6, 2};        // rev2(bs3 >> 4)
inline constexpr Bits Bs3Low{296, 0, 4};         // rev4(bs3 & 15)
inline constexpr Bits Bs1High{296, 4, 4};        // rev4(bs1 >> 2)
inline constexpr Bits Bs1Low{297, 0, 2};         // rev2(bs1 & 3)
inline constexpr Bits FilterOn{297, 2, 1};       // 1 for index 0..3, 0 for Off
inline constexpr Bits FilterStrength{297, 3, 2}; // rev2(index & 3); 0 for Off
inline constexpr Bits ErrorRate{297, 5, 3};      // rev3(index)

// `UrgentCallNX`, row N = 1..8, tone t = 0..3: rows 1 and 2 share byte 298.
constexpr Bits UrgentCall(int n, int t)
{
  return {298 + (n - 1) / 2, 4 * ((n - 1) % 2) + t, 1};
}
// Bytes 302..306 are 0.

// `otaKillMsg`: 40 characters, space padded.
inline constexpr Bytes OtaKillMsg{307, 40};
// `CapcodeNToneX`: up to 16 characters, zero padded.
constexpr Bytes ToneName(int n, int t)
{
  return {347 + 64 * (n - 1) + 16 * t, 16};
}
// `CapcodeNName`: up to 16 characters, zero padded.
constexpr Bytes CapcodeName(int n)
{
  return {859 + 16 * (n - 1), 16};
}
// Bytes 987..1019 are 0.

// Check value 1: CRC-16 of bytes 0..254, low byte first at 1020.
inline constexpr Bytes CheckValue1Covers{0, 255};
inline constexpr Bytes CheckValue1Stored{1020, 2};
// Check value 2: CRC-16 of bytes 256..297, low byte first at 1022.
inline constexpr Bytes CheckValue2Covers{256, 42};
inline constexpr Bytes CheckValue2Stored{1022, 2};

static_assert(Inside(Serial) && Inside(Password) && Inside(HelloMsg) && Inside(OtaKillMsg));
static_assert(Inside(TonePattern(kTonePatterns - 1)) && TonePattern(kTonePatterns - 1).end() == 28);
static_assert(Inside(AddrFormat(8, 3)) && AddrFormat(8, 3).byte == 67);
static_assert(FolderTitle(15).end() == 216 && FolderLast(15).byte == 247);
static_assert(AddressRecordAt(7).end() == 294);
static_assert(Inside(UrgentCall(8, 3)) && UrgentCall(8, 3).byte == 301);
static_assert(ToneName(8, 3).end() == 859 && CapcodeName(8).end() == 987);
static_assert(CheckValue2Covers.end() == 298 && Inside(CheckValue2Stored) &&
              CheckValue2Stored.end() == kImageSize);

} // namespace imagemap
