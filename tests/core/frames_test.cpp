/*
 * Checks link frames in both directions: bytes built for sending, and bytes received through the
 * ring. Sent and Parse reduce each direction to plain values that can be compared with literals.
 * Parse pushes a batch into the ring, then lets the parser drain it and call back for a frame it
 * completes, so one batch stands for one timer tick. The last tests leave the parser out and check
 * the ring's wrap and overflow alone.
 */
#include "image/image_map.h"
#include "link/frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sent(uint8_t command)
{
  TxBuffer tx;
  BuildCommandFrame(tx, command);
  return Bytes(tx.TxFrame.begin(), tx.TxFrame.begin() + tx.TxFrameLength);
}

// count is the parser's RxFrameCount, which leaves out the two sync bytes: a 6-byte frame counts
// 4, a 70-byte frame 68.
struct Received {
  uint8_t command;
  int count;
  bool crcValid;
  bool operator==(const Received&) const = default;
};

// Feeds the batches through the ring as the timer would, one call each.
std::vector<Received> Parse(const std::vector<Bytes>& batches)
{
  static RxRing ring; // indices carry on from test to test, as in a run
  FrameParser parser;
  std::vector<Received> frames;
  for (const Bytes& batch : batches) {
    for (uint8_t b : batch)
      ring.Push(b);
    // The parser outlives the batch, so a frame begun in one call can be completed in the next.
    ParseReceivedBytes(ring, parser, [&] {
      frames.push_back({parser.command(), parser.RxFrameCount, FrameCrcValid(parser)});
    });
  }
  return frames;
}

} // namespace

TEST(Frames, CommandFramesAsDocumented)
{
  EXPECT_EQ(Sent(CmdStatusPoll), (Bytes{0x7E, 0x7E, 0x32, 0x00, 0x63, 0xF7}));
  EXPECT_EQ(Sent(CmdIdentify), (Bytes{0x7E, 0x7E, 0x48, 0x00, 0x84, 0x65}));
  EXPECT_EQ(Sent(CmdEnd), (Bytes{0x7E, 0x7E, 0x49, 0x00, 0xB7, 0x54}));
  EXPECT_EQ(Sent(CmdReadBlock), (Bytes{0x7E, 0x7E, 0x60, 0x00, 0x0B, 0x2A}));
}

TEST(Frames, ParserFindsFramesInTheByteStream)
{
  // Two sync bytes, command, length, then the CRC over command and length with its high byte
  // first: 0x30 and 0x00 give 0x0595.
  const Bytes absent = {0x7E, 0x7E, 0x30, 0x00, 0x05, 0x95};
  const Bytes present = {0x7E, 0x7E, 0x31, 0x00, 0x36, 0xA4};
  Bytes badCrc = present;
  // The parser still reports this frame; telling a bad CRC is left to FrameCrcValid in the
  // callback.
  badCrc[5] ^= 1;
  Bytes block = {0x7E, 0x7E, 0x63, 0x40};
  for (int i = 0; i < 64; ++i)
    block.push_back(uint8_t(i == 10 ? 0x7E : i));
  TxBuffer tx;
  BuildFrame(tx, 0x63, block.data() + 4, 64);
  // 70 bytes are 2 sync, command, length, 64 of payload and 2 of CRC. The 7E at payload index 10
  // must not restart the parser, which goes by the length once it has one.
  block = Bytes(tx.TxFrame.begin(), tx.TxFrame.begin() + 70);
  TxBuffer ack;
  BuildFrame(ack, 0x7E, nullptr, 0); // a third 7E is a command byte
  const Bytes thirdSync(ack.TxFrame.begin(), ack.TxFrame.begin() + 6);

  struct Case {
    const char* what;
    std::vector<Bytes> batches;
    std::vector<Received> frames;
  };
  // Where a frame is refused, a good one follows, to show that the parser found its way back.
  // After the length of 200, a parser that waited for so many bytes would swallow the present
  // frame too.
  const Case cases[] = {
      {"pager absent", {absent}, {{0x30, 4, true}}},
      {"pager present", {present}, {{0x31, 4, true}}},
      {"split over two ticks", {{0x7E, 0x7E, 0x30}, {0x00, 0x05, 0x95}}, {{0x30, 4, true}}},
      {"restart after a lone sync",
       {{0x7E, 0x30, 0x7E, 0x7E, 0x31, 0x00, 0x36, 0xA4}},
       {{0x31, 4, true}}},
      {"0x49 is not received", {{0x7E, 0x7E, 0x49, 0x00, 0xB7, 0x54}, present}, {{0x31, 4, true}}},
      {"a third sync is a command", {thirdSync}, {{0x7E, 4, true}}},
      {"bad CRC then a good frame", {badCrc, absent}, {{0x31, 4, false}, {0x30, 4, true}}},
      {"two frames in one batch",
       {[&] {
         Bytes b = absent;
         b.insert(b.end(), present.begin(), present.end());
         return b;
       }()},
       {{0x30, 4, true}, {0x31, 4, true}}},
      {"read block of 70 bytes with a 7E inside", {block}, {{0x63, 68, true}}},
      {"a length of 200 is dropped at once",
       {{0x7E, 0x7E, 0x60, 200, 1, 2, 3}, present},
       {{0x31, 4, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Parse(c.batches), c.frames);
  }
}

TEST(Frames, ClassesOfReceivedCommands)
{
  struct Case {
    uint8_t command;
    FrameClass cls;
  };
  // Both ends of 0x60..0x6F and 0x70..0x7F are tried, with 0x5F and 0x80 just outside them.
  const Case cases[] = {
      {0x30, FrameClass::PagerAbsent},  {0x31, FrameClass::PagerPresent},
      {0x48, FrameClass::Identity},     {0x4A, FrameClass::WriteSucceeded},
      {0x4B, FrameClass::WriteFailed},  {0x4C, FrameClass::VerifySucceeded},
      {0x4D, FrameClass::VerifyFailed}, {0x60, FrameClass::ReadBlock},
      {0x6F, FrameClass::ReadBlock},    {0x70, FrameClass::WriteAck},
      {0x7F, FrameClass::WriteAck},     {0x32, FrameClass::None},
      {0x49, FrameClass::None},         {0x4E, FrameClass::None},
      {0x80, FrameClass::None},         {0x5F, FrameClass::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyFrame(c.command), c.cls) << std::hex << int(c.command);
}

TEST(Frames, WriteBlockCarriesItsSixtyFourImageBytes)
{
  std::vector<uint8_t> image(imagemap::kImageSize);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = uint8_t(i * 7);
  TxBuffer tx;
  BuildWriteBlockFrame(tx, 0x7F, image.data());
  ASSERT_EQ(tx.TxFrameLength, 70);
  EXPECT_EQ(tx.TxFrame[2], 0x7F);
  EXPECT_EQ(tx.TxFrame[3], 0x40);
  // The low four bits of the command select the block: 0x7F is block 15, which starts at 15 * 64 =
  // 960 and ends with the image at 1024.
  EXPECT_TRUE(std::equal(image.begin() + 960, image.end(), tx.TxFrame.begin() + 4));

  // It parses back as a valid frame.
  RxRing ring;
  FrameParser parser;
  for (int i = 0; i < tx.TxFrameLength; ++i)
    ring.Push(tx.TxFrame[size_t(i)]);
  int frames = 0;
  ParseReceivedBytes(ring, parser, [&] {
    ++frames;
    EXPECT_TRUE(FrameCrcValid(parser));
  });
  EXPECT_EQ(frames, 1);
}

TEST(RxRingTest, ReadsAcrossTheWrapWithoutLoss)
{
  RxRing ring;
  uint8_t b = 0;
  for (int i = 0; i < 2040; ++i)
    ring.Push(uint8_t(i));
  for (int i = 0; i < 2040; ++i)
    ASSERT_TRUE(ring.Pop(b));
  EXPECT_FALSE(ring.Pop(b));
  for (int i = 0; i < 20; ++i)
    ring.Push(uint8_t(100 + i));
  // 2040 + 20 = 2060 pushes, less one round of 2048, leave the write index at 12: eight bytes went
  // in before the wrap and twelve after it.
  EXPECT_EQ(ring.RxWriteIndex.load(), 12);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(ring.Pop(b));
    EXPECT_EQ(b, 100 + i);
  }
  EXPECT_FALSE(ring.Pop(b));
}

// More than the ring holds between two reads: the newest bytes are dropped
// and counted, never written over unread ones.
TEST(RxRingTest, AFullRingDropsTheNewBytes)
{
  RxRing ring;
  // The modulus 251 makes an overwrite visible: a byte 2048 places later has another value,
  // whereas with 256 it would be the same. Of kSize + 10 bytes, kSize - 1 fit and 11 are dropped.
  for (int i = 0; i < RxRing::kSize + 10; ++i)
    ring.Push(uint8_t(i % 251));
  EXPECT_EQ(ring.Dropped.load(), 11u) << "one place stays free";
  uint8_t b = 0;
  for (int i = 0; i < RxRing::kSize - 1; ++i) {
    ASSERT_TRUE(ring.Pop(b));
    ASSERT_EQ(b, uint8_t(i % 251)) << i;
  }
  EXPECT_FALSE(ring.Pop(b));
  ring.Push(7);
  ASSERT_TRUE(ring.Pop(b));
  EXPECT_EQ(b, 7) << "room again once read";
}
