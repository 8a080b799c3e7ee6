#include "link/frames.h"

#include "image/crc16.h"

#include <cstring>

FrameClass ClassifyFrame(uint8_t command)
{
  switch (command) {
  case 0x30:
    return FrameClass::PagerAbsent;
  case 0x31:
    return FrameClass::PagerPresent;
  case 0x48:
    return FrameClass::Identity;
  case 0x4A:
    return FrameClass::WriteSucceeded;
  case 0x4B:
    return FrameClass::WriteFailed;
  case 0x4C:
    return FrameClass::VerifySucceeded;
  case 0x4D:
    return FrameClass::VerifyFailed;
  default:
    break;
  }
  if (command >= 0x60 && command <= 0x6F)
    return FrameClass::ReadBlock;
  if (command >= 0x70 && command <= 0x7F)
    return FrameClass::WriteAck;
  return FrameClass::None;
}

bool AcceptedByProgram(uint8_t command)
{
  return ClassifyFrame(command) != FrameClass::None;
}

bool FrameParser::Feed(uint8_t b)
{
  switch (FrameParserState) {
  case 0:
    FrameParserState = b == kSync ? 1 : 0;
    return false;
  case 1:
    FrameParserState = b == kSync ? 2 : 0;
    return false;
  case 2:
    if (!accept_(b)) {
      FrameParserState = 0;
      return false;
    }
    RxFrameCount = 0;
    Store(b);
    FrameParserState = 3;
    return false;
  case 3:
    // A length beyond what RxFrame holds is no frame of ours: dropped at
    // once, and the parser hunts for the next sync.
    if (b > kMaxData) {
      FrameParserState = 0;
      return false;
    }
    receivedLength_ = b;
    Store(b);
    FrameParserState = b == 0 ? 5 : 4;
    return false;
  case 4:
    Store(b);
    if (RxFrameCount - 2 >= receivedLength_)
      FrameParserState = 5;
    return false;
  case 5:
    Store(b);
    FrameParserState = 6;
    return false;
  default:
    Store(b);
    FrameParserState = 0;
    return true;
  }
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

void BuildFrame(TxBuffer& tx, uint8_t command, const uint8_t* data, int length)
{
  tx.TxFrame[0] = kSync;
  tx.TxFrame[1] = kSync;
  tx.TxFrame[2] = command;
  tx.TxFrame[3] = uint8_t(length);
  if (length > 0)
    std::memcpy(tx.TxFrame.data() + 4, data, size_t(length));
  const uint16_t crc = Crc16(tx.TxFrame.data() + 2, length + 2, 0);
  tx.TxFrame[size_t(4 + length)] = uint8_t(crc >> 8);
  tx.TxFrame[size_t(5 + length)] = uint8_t(crc & 0xFF);
  tx.TxFrameLength = int16_t(6 + length);
}

void BuildCommandFrame(TxBuffer& tx, uint8_t command)
{
  BuildFrame(tx, command, nullptr, 0);
}

void BuildWriteBlockFrame(TxBuffer& tx, uint8_t command, const uint8_t* image)
{
  BuildFrame(tx, command, image + kBlockBytes * (command & 0x0F), kBlockBytes);
}
