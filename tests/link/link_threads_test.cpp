// The window thread's side of the link against a real receive thread: a
// pseudo-terminal streams frames and junk while the test ticks the link
// (drain, parse, dispatch), opens and closes it, hangs up, or lets the
// ring overrun. Under ThreadSanitizer these prove the two threads never
// race; everywhere they prove the consumer keeps its footing.

#include "image/image_buffer.h"
#include "link/frames.h"
#include "link/pager_link.h"
#include "link/serial_port.h"
#include "pty.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

class Quiet : public LinkEvents {
public:
  void LinkNotice(LogMessage) override {}
  void PagerAvailable(bool) override {}
  void TransferBusy(bool) override {}
  void TransferProgress(int) override {}
  void FirmwareReported(uint8_t, uint8_t, uint8_t) override {}
  void PagerAccepted() override {}
  void ReadFinished(ReadResult) override {}
  void WriteFinished(bool) override {}
};

// "No pager" frames with junk between them, written to the far end until
// stopped, as fast as the pseudo-terminal takes them.
class Stream {
public:
  explicit Stream(int master) : master_(master), thread_([this] { Run(); }) {}
  ~Stream() { Stop(); }
  void Stop()
  {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
  }

private:
  void Run()
  {
    TxBuffer tx;
    BuildCommandFrame(tx, AnsPagerAbsent);
    std::vector<uint8_t> chunk;
    for (int i = 0; i < 64; ++i) {
      chunk.insert(chunk.end(), tx.TxFrame.begin(), tx.TxFrame.begin() + tx.TxFrameLength);
      chunk.push_back(uint8_t(0x55 + i)); // junk the parser must skip
    }
    while (!stop_) {
      if (write(master_, chunk.data(), chunk.size()) < 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  int master_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Rig {
  Pty pty;
  RxRing ring;
  SerialPort port{ring};
  ImageBuffer image;
  Quiet events;
  PagerLink link{events, port, ring, image};

  // Ticks (with short real pauses for the bytes) until `done` or 10 s.
  template <class Done> bool TickUntil(Done done)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      link.Tick();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
};

} // namespace

TEST(LinkThreads, TheTickConsumesAContinuousStream)
{
  Rig rig;
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  Stream stream(rig.pty.master);
  EXPECT_TRUE(rig.TickUntil([&] { return rig.link.FramesDispatched() >= 500; }));
  stream.Stop();
  rig.link.ClosePort();
}

TEST(LinkThreads, OpeningAndClosingDuringAFlood)
{
  Rig rig;
  Stream stream(rig.pty.master);
  for (int round = 0; round < 30; ++round) {
    ASSERT_TRUE(rig.link.OpenPort(rig.pty.path)) << round;
    for (int t = 0; t < 5; ++t) {
      rig.link.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rig.link.ClosePort();
    rig.link.Tick(); // what the closed port left in the ring
  }
  EXPECT_FALSE(rig.port.IsOpen());
  // After the churn the link still finds frames in the stream. Five short
  // ticks per round may see none on a loaded machine, so wait for them here.
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  EXPECT_TRUE(rig.TickUntil([&] { return rig.link.FramesDispatched() > 0; }));
  stream.Stop();
  rig.link.ClosePort();
}

TEST(LinkThreads, AHangUpMidStream)
{
  Rig rig;
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  Stream stream(rig.pty.master);
  ASSERT_TRUE(rig.TickUntil([&] { return rig.link.FramesDispatched() >= 50; }));
  stream.Stop();
  rig.pty.HangUp();
  EXPECT_TRUE(rig.TickUntil([&] { return rig.port.HungUp(); }));
  for (int t = 0; t < 20; ++t)
    rig.link.Tick();
  rig.link.ClosePort();
}

TEST(LinkThreads, ARingOverrunIsSurvived)
{
  Rig rig;
  ASSERT_TRUE(rig.link.OpenPort(rig.pty.path));
  Stream stream(rig.pty.master);
  // No tick while the stream runs: the ring fills and drops the new bytes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (rig.ring.Dropped.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(rig.ring.Dropped.load(), 0u);
  // The frames torn by the loss fail their CRC; the parser finds the next.
  const uint64_t before = rig.link.FramesDispatched();
  EXPECT_TRUE(rig.TickUntil([&] { return rig.link.FramesDispatched() >= before + 200; }));
  stream.Stop();
  rig.link.ClosePort();
}

// Several cradles in one program: a link each, every receive thread
// filling its own ring, all ticked from the one thread, as a series on
// several cradles runs them. Under ThreadSanitizer this proves the receive
// threads share nothing.
TEST(LinkThreads, FourLinksTickedFromOneThread)
{
  std::vector<std::unique_ptr<Rig>> rigs;
  std::vector<std::unique_ptr<Stream>> streams;
  for (int i = 0; i < 4; ++i) {
    rigs.push_back(std::make_unique<Rig>());
    ASSERT_TRUE(rigs.back()->link.OpenPort(rigs.back()->pty.path));
    streams.push_back(std::make_unique<Stream>(rigs.back()->pty.master));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto allDone = [&] {
    return std::all_of(rigs.begin(), rigs.end(),
                       [](const auto& r) { return r->link.FramesDispatched() >= 200; });
  };
  while (!allDone() && std::chrono::steady_clock::now() < deadline) {
    for (auto& r : rigs)
      r->link.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(allDone());
  for (auto& s : streams)
    s->Stop();
  for (auto& r : rigs)
    r->link.ClosePort();
}
