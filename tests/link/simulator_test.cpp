// The cradle simulator against the frame code and the serial port.

#include "image/image_buffer.h"
#include "link/frames.h"
#include "link/serial_port.h"
#include "pty.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// A copy of one parsed frame, because the parser's own buffer is reused for the next. A frame with
// a bad CRC is kept and marked, so a test can expect one.
struct Frame {
  uint8_t command;
  std::vector<uint8_t> data;
  bool crcValid;
};

class Link {
public:
  // A constructor has no result to return, so the outcome goes into opened, which a test asserts
  // before it sends anything.
  explicit Link(const std::string& path) : port_(ring_) { opened = port_.OpenPort(path); }

  void Send(uint8_t command)
  {
    BuildCommandFrame(tx_, command);
    port_.WritePort(tx_.TxFrame.data(), tx_.TxFrameLength);
  }
  void SendBlock(uint8_t command, const uint8_t* image)
  {
    BuildWriteBlockFrame(tx_, command, image);
    port_.WritePort(tx_.TxFrame.data(), tx_.TxFrameLength);
  }

  // The frames that arrive until `count` came or kPatience passed.
  std::vector<Frame> Receive(size_t count)
  {
    // Polls the ring until enough frames are in. The list may be shorter than count after a
    // time-out, or longer when several frames arrive in one pass, so callers check its size before
    // they index it.
    std::vector<Frame> frames;
    WaitFor([&] {
      ParseReceivedBytes(ring_, parser_, [&] {
        frames.push_back({parser_.command(),
                          std::vector<uint8_t>(parser_.data(), parser_.data() + parser_.length()),
                          FrameCrcValid(parser_)});
      });
      return frames.size() >= count;
    });
    return frames;
  }

  bool opened = false;
  SerialPort& port() { return port_; }

private:
  // Declared before port_, which is constructed on it, and so destroyed after it.
  RxRing ring_;
  SerialPort port_;
  FrameParser parser_;
  TxBuffer tx_;
};

std::vector<uint8_t> Commands(const std::vector<Frame>& frames)
{
  std::vector<uint8_t> commands;
  // A bad CRC becomes 0x00, so one vector comparison checks count, order and integrity together.
  for (const Frame& f : frames)
    commands.push_back(f.crcValid ? f.command : 0x00);
  return commands;
}

} // namespace

TEST(Simulator, FullReadGivesASealedImage)
{
  SimProcess sim({"--firmware", "3.7"});
  // Declared after sim and so destroyed first: the port closes before the simulator is killed.
  Link link(sim.path());
  ASSERT_TRUE(link.opened) << sim.path();
  link.Send(CmdStatusPoll);
  auto frames = link.Receive(1);
  ASSERT_EQ(Commands(frames), std::vector<uint8_t>{0x31});
  link.Send(CmdIdentify);
  frames = link.Receive(1);
  ASSERT_EQ(frames.size(), 1u);
  // Identity 1, then firmware 3.7 split into major 3 and minor 7.
  EXPECT_EQ(frames[0].data, (std::vector<uint8_t>{1, 3, 7}));

  ImageBuffer buffer;
  // Each request waits for its answer before the next goes out. Block n fills 64 bytes from 64 *
  // n: block 2 answers as 0x62 and lands at 128.
  for (int n = 0; n < kBlocks; ++n) {
    link.Send(uint8_t(CmdReadBlock + n));
    frames = link.Receive(1);
    ASSERT_EQ(Commands(frames), std::vector<uint8_t>{uint8_t(0x60 + n)}) << n;
    ASSERT_EQ(frames[0].data.size(), 64u);
    std::memcpy(buffer.incoming() + 64 * n, frames[0].data.data(), 64);
  }
  EXPECT_TRUE(AcceptIncomingImage(buffer));
}

TEST(Simulator, FullWriteIsAcknowledgedStoredAndVerified)
{
  const std::string saved = ::testing::TempDir() + "sim-written.bin";
  // A file left by an earlier run could otherwise pass for this one's result.
  std::remove(saved.c_str());
  SimProcess sim({"--save", saved});
  Link link(sim.path());
  ASSERT_TRUE(link.opened);
  ImageBuffer buffer;
  // The bytes wrap at 256, so neighbouring blocks differ: block 0 starts with 5, block 1 with 197
  // (64 * 31 + 5 = 1989, modulo 256). Blocks stored in swapped places would show.
  for (int i = 0; i < 1024; ++i)
    buffer.outgoing()[i] = uint8_t(i * 31 + 5);
  // Sealed after the fill and before the first block goes out, so that the blocks sent and the
  // final comparison use the same bytes.
  SealOutgoingImage(buffer);
  std::vector<uint8_t> answers;
  for (int n = 0; n < kBlocks; ++n) {
    link.SendBlock(uint8_t(CmdWriteBlock + n), buffer.outgoing());
    // The last block brings three frames: its acknowledgement 0x7F, then the results 0x4A and
    // 0x4C.
    const auto frames = link.Receive(n == kBlocks - 1 ? 3 : 1);
    for (uint8_t c : Commands(frames))
      answers.push_back(c);
  }
  std::vector<uint8_t> expected;
  for (int n = 0; n < kBlocks; ++n)
    expected.push_back(uint8_t(0x70 + n));
  expected.push_back(0x4A);
  expected.push_back(0x4C);
  EXPECT_EQ(answers, expected);
  std::ifstream in(saved, std::ios::binary);
  // Read while the simulator still runs, so this relies on the file being complete by the time the
  // last result arrives.
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, std::vector<uint8_t>(buffer.outgoing(), buffer.outgoing() + 1024));
}

TEST(Simulator, FaultSwitchesDoWhatTheyPromise)
{
  struct Case {
    std::vector<std::string> args;
    std::vector<uint8_t> requests; // read requests, or 0x7F meaning a whole write
    std::vector<uint8_t> answers;  // 0x00 marks a frame with a bad CRC
  };
  // Every case ends with a status poll. The simulator answers in order, so
  // the poll's answer closes what the requests got: a missing answer shows
  // without waiting for silence.
  const Case cases[] = {
      {{"--absent"}, {}, {0x30}},
      {{"--silent"}, {CmdIdentify}, {}},
      {{"--identity", "2", "--firmware", "4"}, {CmdIdentify}, {0x48, 0x31}},
      {{"--drop-block", "2"}, {0x61, 0x62, 0x63}, {0x61, 0x63, 0x31}},
      {{"--bad-crc-block", "1"}, {0x60, 0x61}, {0x60, 0x00, 0x31}},
      {{"--wrong-block"}, {0x64}, {0x65, 0x31}},
      {{"--remove-during-read", "3"}, {0x62, 0x63}, {0x62, 0x30, 0x31}},
      {{"--unsolicited-present"}, {}, {0x31, 0x31}},
      {{"--junk"}, {0x60}, {0x60, 0x31}},
      {{"--delay", "50"}, {}, {0x31}},
      {{"--write-failed"}, {0x7F}, {0x7F, 0x4B, 0x31}},
      {{"--verify-failed"}, {0x7F}, {0x7F, 0x4A, 0x4D, 0x31}},
      {{"--no-results"}, {0x7F}, {0x7F, 0x31}},
      {{"--remove-during-write", "15"}, {0x7F}, {0x30, 0x31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // A new simulator for each case, so no fault or pager state carries over.
    SimProcess sim(c.args);
    Link link(sim.path());
    ASSERT_TRUE(link.opened);
    ImageBuffer buffer;
    for (uint8_t request : c.requests) {
      // 0x7F can serve as the marker because it is the last write block's command, never a read
      // request.
      if (request == 0x7F) {
        // A whole write; only the answers to the last block are kept.
        for (int n = 0; n < kBlocks - 1; ++n) {
          link.SendBlock(uint8_t(CmdWriteBlock + n), buffer.outgoing());
          // Takes each acknowledgement off the line, so that it can't turn up among the answers
          // compared below.
          ASSERT_EQ(link.Receive(1).size(), 1u) << n;
        }
        link.SendBlock(0x7F, buffer.outgoing());
      } else {
        // Requests go out back to back. With --drop-block 2, requests 0x61, 0x62 and 0x63 yield
        // 0x61 and 0x63, then 0x31 for the poll.
        link.Send(request);
      }
    }
    link.Send(CmdStatusPoll);
    // Silence has no answer to wait for: that one case waits the patience.
    EXPECT_EQ(Commands(link.Receive(std::max<size_t>(c.answers.size(), 1))), c.answers);
  }
}

TEST(Simulator, HangUpAfterNFramesEndsTheLine)
{
  SimProcess sim({"--hangup-after", "2"});
  Link link(sim.path());
  ASSERT_TRUE(link.opened);
  link.Send(CmdStatusPoll);
  link.Send(CmdStatusPoll);
  EXPECT_EQ(link.Receive(2).size(), 2u);
  EXPECT_TRUE(WaitFor([&] { return !link.port().Receiving(); })) << "the receive thread ends";
  // The path stays taken while the simulator lives: opened again, it is a
  // line that is down, never another simulator's that got the freed name.
  EXPECT_FALSE(sim.Exited());
  const int again = open(sim.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_LT(again, 0) << "opened a line that should be down";
  if (again >= 0)
    close(again);
}
