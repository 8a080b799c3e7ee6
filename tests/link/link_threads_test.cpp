// The window thread's side of the link against a real receive thread: a
// pseudo-terminal's far end streams frames and junk while the test ticks the
// link (drain, parse, dispatch), opens and closes it, hangs up, or lets the
// ring overrun. Under ThreadSanitizer these prove the two threads never
// race; everywhere they prove the consumer keeps its footing, counted frame
// by frame. The far end never runs further ahead of the consumer than a
// cradle can between two ticks, so what they prove holds however fast or
// loaded the machine is.

#include "image/image_buffer.h"
#include "link/frames.h"
#include "link/pager_link.h"
#include "link/serial_port.h"
#include "pty.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <poll.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// What a cradle at 57600 bit/s sends at most between two 40 ms ticks.
constexpr uint64_t kCradleBytesPerTick = 57600 / 10 * PagerLink::kTickMs / 1000;

// Counts the "no pager" frames the link acts on in the Idle state; every
// other frame of these tests is acted on silently.
class Counting : public LinkEvents {
public:
  int absent = 0;
  void LinkNotice(LogMessage message) override { absent += message == MsgPagerDisconnected; }
  void LinkLine(const QString&) override {}
  void PagerAvailable(bool) override {}
  void TransferBusy(bool) override {}
  void TransferProgress(int) override {}
  void FirmwareReported(uint8_t, uint8_t, uint8_t) override {}
  void PagerAccepted() override {}
  void ReadFinished(ReadResult) override {}
  void WriteFinished(bool) override {}
};

// Frame i of a stream and one junk byte after it (never a sync byte, so
// the parser skips it whatever it follows).
Bytes Unit(uint8_t command, int i)
{
  TxBuffer tx;
  BuildCommandFrame(tx, command);
  Bytes unit(tx.TxFrame.begin(), tx.TxFrame.begin() + tx.TxFrameLength);
  unit.push_back(uint8_t(0x50 | (i & 0x0F)));
  return unit;
}
const size_t kUnitBytes = Unit(AnsPagerAbsent, 0).size();

Bytes Burst(uint8_t command, int frames)
{
  Bytes burst;
  for (int i = 0; i < frames; ++i) {
    const Bytes unit = Unit(command, i);
    burst.insert(burst.end(), unit.begin(), unit.end());
  }
  return burst;
}

// Writes every byte to the far end, waiting while the line's buffer is
// full; false once the line is gone.
bool WriteAll(int master, const Bytes& bytes)
{
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd out{master, POLLOUT, 0};
      poll(&out, 1, 10);
    } else {
      return false;
    }
  }
  return true;
}

struct Rig {
  Pty pty;
  RxRing ring;
  SerialPort port{ring};
  ImageBuffer image;
  Counting events;
  PagerLink link{events, port, ring, image};
  // Bytes the link has taken from the ring: how far the far end may run.
  std::atomic<uint64_t> consumed{0};

  void Tick()
  {
    const int16_t before = ring.RxReadIndex.load();
    link.Tick();
    consumed += uint64_t((ring.RxReadIndex.load() - before + RxRing::kSize) % RxRing::kSize);
  }

  // Ticks until `done`, with short pauses in which the bytes travel. The
  // deadline only keeps a broken build from hanging; no passing run nears it.
  template <class Done> bool TickUntil(Done done)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      Tick();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
};

// A cradle streaming `frames` "no pager" frames with junk between them from
// a thread of its own, never more than a tick's worth ahead of what the
// link has taken from the ring.
class Stream {
public:
  Stream(Rig& rig, int frames) : rig_(rig), frames_(frames), thread_([this] { Run(); }) {}
  ~Stream() { Stop(); }
  void Stop()
  {
    stop_ = true;
    Wait();
  }
  // Until every frame was sent.
  void Wait()
  {
    if (thread_.joinable())
      thread_.join();
  }
  int FramesSent() const { return framesSent_.load(); }
  uint64_t BytesSent() const { return bytesSent_.load(); }

private:
  void Run()
  {
    for (int i = 0; i < frames_ && !stop_; ++i) {
      const Bytes unit = Unit(AnsPagerAbsent, i);
      while (!stop_ && bytesSent_ + unit.size() - rig_.consumed.load() > kCradleBytesPerTick)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      if (stop_ || !WriteAll(rig_.pty.master, unit))
        return;
      bytesSent_ += unit.size();
      ++framesSent_;
    }
  }

  Rig& rig_;
  const int frames_;
  std::atomic<bool> stop_{false};
  std::atomic<int> framesSent_{0};
  std::atomic<uint64_t> bytesSent_{0};
  std::thread thread_;
};

} // namespace

TEST(LinkThreads, TheTickConsumesAContinuousStream)
{
  Rig rig;
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  constexpr int kFrames = 2000;
  Stream stream(rig, kFrames);
  EXPECT_TRUE(rig.TickUntil([&] { return rig.events.absent == kFrames; }));
  stream.Wait();
  EXPECT_EQ(rig.events.absent, kFrames) << "every frame, each once";
  EXPECT_EQ(rig.link.FramesDispatched(), uint64_t(kFrames));
  EXPECT_EQ(rig.ring.Dropped.load(), 0u);
  rig.link.ClosePort();
}

// Each round: frames that must all be read, then frames still arriving when
// the port closes under the receive thread. What the closed port left, in
// the ring or half in the parser, never counts for the next open.
TEST(LinkThreads, OpeningAndClosingDuringAStream)
{
  Rig rig;
  constexpr int kFrames = 16;
  const Bytes fresh = Burst(AnsPagerAbsent, kFrames);
  const Bytes stale = Burst(AnsFirstWriteAck, kFrames); // acted on silently in Idle
  int expected = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
    ASSERT_TRUE(WriteAll(rig.pty.master, fresh));
    expected += kFrames;
    EXPECT_TRUE(rig.TickUntil([&] { return rig.events.absent >= expected; }));
    EXPECT_EQ(rig.events.absent, expected);
    ASSERT_TRUE(WriteAll(rig.pty.master, stale));
    // Half of it stored, or none, or all: the close comes while it arrives.
    rig.Tick();
    rig.link.ClosePort();
  }
  EXPECT_FALSE(rig.port.IsOpen());
  EXPECT_EQ(rig.ring.Dropped.load(), 0u);
}

TEST(LinkThreads, AHangUpMidStream)
{
  Rig rig;
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  Stream stream(rig, 1 << 30);
  ASSERT_TRUE(rig.TickUntil([&] { return rig.events.absent >= 50; }));
  stream.Stop();
  // The line drops in the middle of a frame, once the link has every byte.
  Bytes half = Unit(AnsPagerAbsent, 0);
  half.resize(3);
  ASSERT_TRUE(WriteAll(rig.pty.master, half));
  const uint64_t sent = stream.BytesSent() + half.size();
  ASSERT_TRUE(rig.TickUntil([&] { return rig.consumed.load() == sent; }));
  rig.pty.HangUp();
  EXPECT_TRUE(rig.TickUntil([&] { return rig.port.HungUp(); }));
  EXPECT_EQ(rig.events.absent, stream.FramesSent()) << "every whole frame, the half one not";
  rig.link.ClosePort();

  // The next cradle's frames are read whole: the half frame is forgotten.
  Pty next;
  ASSERT_TRUE(rig.link.OpenPort(next.path));
  constexpr int kFrames = 8;
  ASSERT_TRUE(WriteAll(next.master, Burst(AnsPagerAbsent, kFrames)));
  const int expected = stream.FramesSent() + kFrames;
  EXPECT_TRUE(rig.TickUntil([&] { return rig.events.absent >= expected; }));
  EXPECT_EQ(rig.events.absent, expected);
  rig.link.ClosePort();
}

TEST(LinkThreads, ARingOverrunIsSurvived)
{
  Rig rig;
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  // Twice what the ring holds, with no tick meanwhile: the ring keeps the
  // oldest 2047 bytes and drops the rest.
  constexpr int kUnits = 2 * RxRing::kSize / 7;
  const Bytes flood = Burst(AnsPagerAbsent, kUnits);
  ASSERT_TRUE(WriteAll(rig.pty.master, flood));
  auto held = [&] {
    return uint64_t((rig.ring.RxWriteIndex.load() - rig.ring.RxReadIndex.load() + RxRing::kSize) %
                    RxRing::kSize);
  };
  ASSERT_TRUE(WaitFor([&] { return held() + rig.ring.Dropped.load() == flood.size(); }));
  EXPECT_EQ(held(), uint64_t(RxRing::kSize - 1));

  rig.Tick();
  const int whole = int((RxRing::kSize - 1) / kUnitBytes);
  EXPECT_EQ(rig.events.absent, whole) << "the frames the ring kept whole";

  // The torn frame costs itself and at most the one after it.
  constexpr int kFrames = 8;
  ASSERT_TRUE(WriteAll(rig.pty.master, Burst(AnsPagerAbsent, kFrames)));
  EXPECT_TRUE(rig.TickUntil([&] { return rig.events.absent >= whole + kFrames - 1; }));
  for (int t = 0; t < 5; ++t)
    rig.Tick();
  EXPECT_GE(rig.events.absent, whole + kFrames - 1);
  EXPECT_LE(rig.events.absent, whole + kFrames);
  rig.link.ClosePort();
}

// Several cradles in one program: a link each, every receive thread
// filling its own ring, all ticked from the one thread, as a series on
// several cradles runs them. Under ThreadSanitizer this proves the receive
// threads share nothing.
TEST(LinkThreads, FourLinksTickedFromOneThread)
{
  constexpr int kFrames = 500;
  std::vector<std::unique_ptr<Rig>> rigs;
  std::vector<std::unique_ptr<Stream>> streams;
  for (int i = 0; i < 4; ++i) {
    rigs.push_back(std::make_unique<Rig>());
    ASSERT_TRUE(rigs.back()->link.OpenPort(rigs.back()->pty.path));
    streams.push_back(std::make_unique<Stream>(*rigs.back(), kFrames));
  }
  auto allDone = [&] {
    return std::all_of(rigs.begin(), rigs.end(),
                       [](const auto& r) { return r->events.absent >= kFrames; });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!allDone() && std::chrono::steady_clock::now() < deadline) {
    for (auto& r : rigs)
      r->Tick();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (size_t i = 0; i < rigs.size(); ++i) {
    SCOPED_TRACE(i);
    streams[i]->Wait();
    EXPECT_EQ(rigs[i]->events.absent, kFrames);
    EXPECT_EQ(rigs[i]->ring.Dropped.load(), 0u);
    rigs[i]->link.ClosePort();
  }
}
