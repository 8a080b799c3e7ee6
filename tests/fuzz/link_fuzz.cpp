// The receive side of the link: byte streams through the ring, the frame
// parser and the dispatcher of a link in each state, with a port that only
// counts what is sent. The input is a list of steps: raw bytes, a frame with
// a good or a bad CRC (so that the fuzzer reaches the dispatcher's answers
// without guessing CRCs), ticks, a long silence, and the user's commands.
//
// Invariants: no frame longer than the parser may hold; exactly the frames
// with a good CRC are acted on (a shadow parser fed the same bytes counts
// them); the progress stays within the sixteen blocks.

#include "image/crc16.h"
#include "image/image_buffer.h"
#include "link/frames.h"
#include "link/pager_link.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class CountingPort : public Port {
public:
  bool OpenPort(const std::string&) override { return open_ = true; }
  bool WritePort(const uint8_t*, int count) override
  {
    sent += count;
    return open_ && !WritesRefused;
  }
  bool ClosePort() override
  {
    open_ = false;
    return true;
  }
  bool IsOpen() const override { return open_; }
  long sent = 0;

private:
  bool open_ = false;
};

[[noreturn]] void Fail(const char* what)
{
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

class Events : public LinkEvents {
public:
  void LinkNotice(LogMessage) override {}
  void LinkLine(const QString&) override {}
  void PagerAvailable(bool) override {}
  void TransferBusy(bool) override {}
  void TransferProgress(int blocksDone) override
  {
    if (blocksDone < 0 || blocksDone > kBlocks)
      Fail("progress beyond the blocks");
  }
  void FirmwareReported(uint8_t, uint8_t, uint8_t) override {}
  void PagerAccepted() override {}
  void ReadFinished(ReadResult) override {}
  void WriteFinished(bool) override {}
};

// Reads the steps off the input.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t next() { return at < size ? data[at++] : 0; }
};

struct Rig {
  RxRing ring;
  CountingPort port;
  ImageBuffer image;
  Events events;
  PagerLink link{events, port, ring, image};
  FrameParser shadow;
  uint64_t goodFrames = 0;
  int transferTicks = 0; // ticks of the running transfer

  // Whatever the line does, each of a write's sixteen blocks and the
  // pager's result moves on or fails within the step bound.
  static constexpr int kMostTransferTicks = (kBlocks + 1) * PagerLink::kStepTicks;

  // One byte arrives, as the receive thread stores it; a full ring is
  // drained first, so the link sees every byte the shadow sees.
  void Arrive(uint8_t b)
  {
    const int unread =
        (ring.RxWriteIndex.load() - ring.RxReadIndex.load() + RxRing::kSize) % RxRing::kSize;
    if (unread == RxRing::kSize - 1)
      Tick();
    ring.Push(b);
    ring.RxDrained = true;
    if (shadow.RxFrameCount < 0 || shadow.RxFrameCount > FrameParser::kMaxData + 4)
      Fail("the parser's frame overflows");
    if (shadow.Feed(b)) {
      if (shadow.length() > FrameParser::kMaxData || shadow.RxFrameCount != shadow.length() + 4)
        Fail("a frame longer than allowed");
      if (FrameCrcValid(shadow))
        ++goodFrames;
    }
  }

  void Tick()
  {
    link.Tick();
    if (uint8_t(link.State()) > uint8_t(LinkStates::Writing))
      Fail("a state out of range");
    const bool transferring =
        link.State() == LinkStates::Reading || link.State() == LinkStates::Writing;
    transferTicks = transferring ? transferTicks + 1 : 0;
    if (transferTicks > kMostTransferTicks)
      Fail("a transfer that never ends");
  }

  void StartRead()
  {
    transferTicks = 0;
    link.StartRead();
  }

  void StartWrite()
  {
    transferTicks = 0;
    SealOutgoingImage(image);
    link.StartWrite();
  }

  void Frame(uint8_t command, const std::vector<uint8_t>& payload, bool goodCrc)
  {
    std::vector<uint8_t> body{command, uint8_t(payload.size())};
    body.insert(body.end(), payload.begin(), payload.end());
    uint16_t crc = Crc16(body.data(), int(body.size()), 0);
    if (!goodCrc)
      crc ^= 0x0101;
    for (uint8_t b : {kSync, kSync})
      Arrive(b);
    for (uint8_t b : body)
      Arrive(b);
    Arrive(uint8_t(crc >> 8));
    Arrive(uint8_t(crc & 0xFF));
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Input in{data, size};
  Rig rig;
  rig.link.OpenPort("fuzz");
  switch (in.next() % 4) {
  case 0:
    break;
  case 1:
    rig.link.ForceState(LinkStates::Identify);
    break;
  case 2:
    rig.StartRead();
    break;
  case 3:
    rig.StartWrite();
    break;
  }
  while (in.more()) {
    const uint8_t op = in.next();
    switch (op % 10) {
    case 0: {
      for (int n = in.next(); n > 0 && in.more(); --n)
        rig.Arrive(in.next());
      break;
    }
    case 1:
    case 2: {
      // A cradle answer, most often one the link knows.
      const uint8_t command = in.next();
      const int length = in.next() % (FrameParser::kMaxData + 1);
      std::vector<uint8_t> payload;
      for (int i = 0; i < length; ++i)
        payload.push_back(in.next());
      rig.Frame(command, payload, op % 10 == 1);
      break;
    }
    case 3:
      for (int n = in.next() % 8 + 1; n > 0; --n)
        rig.Tick();
      break;
    case 4:
      for (int n = 0; n <= PagerLink::kSilenceTicks; ++n)
        rig.Tick();
      break;
    case 5:
      if (rig.link.State() == LinkStates::Idle)
        rig.StartRead();
      break;
    case 6:
      if (rig.link.State() == LinkStates::Idle)
        rig.StartWrite();
      break;
    case 7:
      rig.link.Cancel();
      break;
    case 8:
      rig.port.WritesRefused = !rig.port.WritesRefused;
      break;
    case 9:
      // A babbling line: a stray byte at every tick of a silent period.
      for (int n = 0; n <= PagerLink::kSilenceTicks; ++n) {
        rig.Arrive(0x55);
        rig.Tick();
      }
      break;
    }
  }
  rig.Tick();
  if (rig.link.FramesDispatched() != rig.goodFrames)
    Fail("a frame acted on that the CRC refused, or a good one left");
  return 0;
}
