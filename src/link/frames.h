#pragma once

// Frames between the program and the cradle: 7E 7E, command, length L,
// L data bytes, CRC-16 (from 0, over command, length and data; high byte
// first). No byte stuffing.

#include "link/rx_ring.h"

#include <array>
#include <cstdint>
#include <functional>

inline constexpr uint8_t kSync = 0x7E;
inline constexpr int kBlockBytes = 64;
inline constexpr int kBlocks = 16;

// Commands the program sends.
enum Command : uint8_t {
  CmdStatusPoll = 0x32, // "2"
  CmdIdentify = 0x48,   // "H"
  CmdEnd = 0x49,        // "I"
  CmdReadBlock = 0x60,  // + block 0..15
  CmdWriteBlock = 0x70, // + block 0..15, 64 data bytes
};

// Commands of the frames the cradle sends.
enum Answer : uint8_t {
  AnsPagerAbsent = 0x30,     // "0"
  AnsPagerPresent = 0x31,    // "1"
  AnsIdentity = 0x48,        // "H"
  AnsWriteSucceeded = 0x4A,  // "J"
  AnsWriteFailed = 0x4B,     // "K"
  AnsVerifySucceeded = 0x4C, // "L"
  AnsVerifyFailed = 0x4D,    // "M"
  AnsFirstReadBlock = 0x60,  // 0x60..0x6F: a block read
  AnsLastReadBlock = 0x6F,
  AnsFirstWriteAck = 0x70, // 0x70..0x7F: a block written
  AnsLastWriteAck = 0x7F,
};

// Classes of the frames the program receives.
enum class FrameClass {
  None,
  PagerAbsent,     // "0"
  PagerPresent,    // "1"
  Identity,        // "H": identity code, major version[, minor version]
  WriteSucceeded,  // "J"
  WriteFailed,     // "K"
  VerifySucceeded, // "L"
  VerifyFailed,    // "M"
  ReadBlock,       // 0x60..0x6F with 64 bytes
  WriteAck,        // 0x70..0x7F, no data
};

FrameClass ClassifyFrame(uint8_t command);
// The command bytes the program accepts in a received frame.
bool AcceptedByProgram(uint8_t command);

// Where the receive parser stands in a frame.
enum class ParserState : uint8_t {
  HuntFirstSync = 0,
  HuntSecondSync = 1,
  Command = 2,
  Length = 3,
  Data = 4,
  CrcHigh = 5,
  CrcLow = 6,
};

// The receive parser: seven states over the bytes of the ring. A complete
// frame is handed on at once, before further bytes are read.
class FrameParser {
public:
  static constexpr int kMaxData = 66; // the most RxFrame holds

  using Accept = bool (*)(uint8_t command);
  explicit FrameParser(Accept accept = AcceptedByProgram) : accept_(accept) {}

  // Feeds one byte; true when it completed a frame (then in RxFrame).
  bool Feed(uint8_t b);
  // Forgets a frame half received: the next byte is hunted for a sync.
  void Restart() { FrameParserState = ParserState::HuntFirstSync; }

  // The frame without its sync bytes: command, length, data, CRC high, low.
  std::array<uint8_t, kMaxData + 4> RxFrame{};
  int8_t RxFrameCount = 0;
  ParserState FrameParserState = ParserState::HuntFirstSync;

  uint8_t command() const { return RxFrame[0]; }
  uint8_t length() const { return RxFrame[1]; }
  const uint8_t* data() const { return RxFrame.data() + 2; }

private:
  void Store(uint8_t b) { RxFrame[size_t(RxFrameCount++)] = b; }

  Accept accept_;
  uint8_t receivedLength_ = 0;
};

// Consumes every byte between the read and write indices of the ring and
// calls `dispatch` for each complete frame, in arrival order.
void ParseReceivedBytes(RxRing& ring, FrameParser& parser, const std::function<void()>& dispatch);
// True when both CRC bytes of the complete frame match.
bool FrameCrcValid(const FrameParser& parser);

// The last frame built for sending; a write block is resent from here.
struct TxBuffer {
  static constexpr int kMaxFrame = 70;
  std::array<uint8_t, kMaxFrame> TxFrame{};
  int16_t TxFrameLength = 0;
};

// Builds a frame of any command and data (the cradle's side uses this too).
void BuildFrame(TxBuffer& tx, uint8_t command, const uint8_t* data, int length);
// 7E 7E k 00 CRC: a command without data.
void BuildCommandFrame(TxBuffer& tx, uint8_t command);
// 7E 7E k 40, the 64 image bytes of block k & 15, CRC.
void BuildWriteBlockFrame(TxBuffer& tx, uint8_t command, const uint8_t* image);
