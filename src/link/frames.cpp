/*
 * Builds the frames for the wire and recovers frames from the received byte stream.
 * ParseReceivedBytes feeds the ring's bytes to the parser one at a time and calls back after each
 * complete frame, when FrameCrcValid and ClassifyFrame can be applied to it. The parser itself
 * doesn't check the CRC, so whoever handles the frame must do so first. Outgoing frames pass
 * through BuildFrame, which overwrites the one frame held in the TxBuffer.
 */
#include "link/frames.h"

#include "image/crc16.h"

#include <cstring>

FrameClass ClassifyFrame(uint8_t command)
{
  switch (command) {
  case AnsPagerAbsent:
    return FrameClass::PagerAbsent;
  case AnsPagerPresent:
    return FrameClass::PagerPresent;
  case AnsIdentity:
    return FrameClass::Identity;
  case AnsWriteSucceeded:
    return FrameClass::WriteSucceeded;
  case AnsWriteFailed:
    return FrameClass::WriteFailed;
  case AnsVerifySucceeded:
    return FrameClass::VerifySucceeded;
  case AnsVerifyFailed:
    return FrameClass::VerifyFailed;
  default:
    break;
  }
  if (command >= AnsFirstReadBlock && command <= AnsLastReadBlock)
    return FrameClass::ReadBlock;
  if (command >= AnsFirstWriteAck && command <= AnsLastWriteAck)
    return FrameClass::WriteAck;
  return FrameClass::None;
}

bool AcceptedByProgram(uint8_t command)
{
  return ClassifyFrame(command) != FrameClass::None;
}

bool FrameParser::Feed(uint8_t b)
{
  using S = ParserState;
  switch (FrameParserState) {
  case S::HuntFirstSync:
    FrameParserState = b == kSync ? S::HuntSecondSync : S::HuntFirstSync;
    return false;
  // 0x7E is also the acknowledgement of block 14, so a third 7E in a row is taken as a command
  // under AcceptedByProgram, not as more sync.
  case S::HuntSecondSync:
    FrameParserState = b == kSync ? S::Command : S::HuntFirstSync;
    return false;
  case S::Command:
    // A command this side does not take is noise: hunt again.
    if (!accept_(b)) {
      FrameParserState = S::HuntFirstSync;
      return false;
    }
    RxFrameCount = 0;
    Store(b);
    FrameParserState = S::Length;
    return false;
  case S::Length:
    // A length beyond what RxFrame holds is no frame of ours: dropped at
    // once, and the parser hunts for the next sync.
    if (b > kMaxData) {
      FrameParserState = S::HuntFirstSync;
      return false;
    }
    receivedLength_ = b;
    Store(b);
    FrameParserState = b == 0 ? S::CrcHigh : S::Data;
    return false;
  case S::Data:
    Store(b);
    // The count includes command and length: 64 data bytes are in when it reaches 66.
    if (RxFrameCount - 2 >= receivedLength_)
      FrameParserState = S::CrcHigh;
    return false;
  case S::CrcHigh:
    Store(b);
    FrameParserState = S::CrcLow;
    return false;
  case S::CrcLow:
    Store(b);
    // RxFrame keeps the finished frame until the next accepted command byte overwrites it.
    FrameParserState = S::HuntFirstSync;
    return true;
  }
  return false;
}

void ParseReceivedBytes(RxRing& ring, FrameParser& parser, const std::function<void()>& dispatch)
{
  uint8_t b = 0;
  while (ring.Pop(b))
    if (parser.Feed(b))
      dispatch();
}

bool FrameCrcValid(const FrameParser& parser)
{
  const int n = parser.RxFrameCount;
  if (n < 4)
    return false;
  const uint16_t crc = Crc16(parser.RxFrame.data(), n - 2, 0);
  return parser.RxFrame[size_t(n - 2)] == (crc >> 8) &&
         parser.RxFrame[size_t(n - 1)] == (crc & 0xFF);
}

// The length must be 0 to 64, since six bytes of framing and 64 of data fill TxFrame's 70.
void BuildFrame(TxBuffer& tx, uint8_t command, const uint8_t* data, int length)
{
  tx.TxFrame[0] = kSync;
  tx.TxFrame[1] = kSync;
  tx.TxFrame[2] = command;
  tx.TxFrame[3] = uint8_t(length);
  if (length > 0)
    std::memcpy(tx.TxFrame.data() + 4, data, size_t(length));
  const uint16_t crc = Crc16(tx.TxFrame.data() + 2, length + 2, 0);
  tx.TxFrame[4 + size_t(length)] = uint8_t(crc >> 8);
  tx.TxFrame[5 + size_t(length)] = uint8_t(crc & 0xFF);
  tx.TxFrameLength = int16_t(6 + length);
}

void BuildCommandFrame(TxBuffer& tx, uint8_t command)
{
  BuildFrame(tx, command, nullptr, 0);
}

void BuildWriteBlockFrame(TxBuffer& tx, uint8_t command, const uint8_t* image)
{
  // Command 0x73 sends block 3, the 64 bytes from offset 192.
  BuildFrame(tx, command, image + kBlockBytes * (command & 0x0F), kBlockBytes);
}
