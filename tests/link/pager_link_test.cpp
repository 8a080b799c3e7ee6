// The protocol engine alone, with no form and no window, against the cradle
// simulator over a pseudo-terminal: identify, a full read, a full write.

#include "image/value_text.h"
#include "link/pager_link.h"
#include "link/serial_port.h"
#include "sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <fstream>
#include <thread>

namespace {

// Everything the engine reports, kept for the assertions.
class Recorder : public LinkEvents {
public:
  std::vector<LogMessage> notices;
  bool available = false;
  bool busy = false;
  int progress = 0;
  int major = -1;
  int minor = -1;
  bool accepted = false;
  std::optional<ReadResult> read;
  std::optional<bool> written;

  void LinkNotice(LogMessage message) override { notices.push_back(message); }
  void PagerAvailable(bool on) override { available = on; }
  void TransferBusy(bool on) override { busy = on; }
  void TransferProgress(int blocksDone) override { progress = blocksDone; }
  void FirmwareReported(uint8_t ma, uint8_t mi) override
  {
    major = ma;
    minor = mi;
  }
  void PagerAccepted() override { accepted = true; }
  void ReadFinished(ReadResult result) override { read = result; }
  void WriteFinished(bool ok) override { written = ok; }
};

class LinkAlone : public ::testing::Test {
protected:
  RxRing ring;
  SerialPort port{ring};
  ImageBuffer image;
  Recorder events;
  PagerLink link{events, port, ring, image};

  // The tick, faster than 40 ms but with real waits for the simulator's
  // bytes: 96 ticks of 20 ms leave it two seconds before a resend.
  template <class Done> bool Pump(Done done, int maxTicks = 1500)
  {
    for (int i = 0; i < maxTicks; ++i) {
      link.Tick();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

} // namespace

TEST_F(LinkAlone, IdentifyReadAndWriteThroughTheSimulator)
{
  const std::string saved = ::testing::TempDir() + "link-alone-written.bin";
  std::remove(saved.c_str());
  SimProcess sim({"--save", saved, "--firmware", "3"});
  ASSERT_TRUE(port.OpenPort(sim.path())) << sim.path();

  link.ForceState(LinkStates::Identify);
  link.SilenceTicks = PagerLink::kSilenceTicks - 1; // poll at the next tick
  ASSERT_TRUE(Pump([&] { return events.accepted; }));
  EXPECT_EQ(events.major, 3);
  EXPECT_EQ(events.notices.back(), MsgPagerConnected);

  link.StartRead();
  EXPECT_TRUE(events.busy);
  ASSERT_TRUE(Pump([&] { return events.read.has_value(); }));
  EXPECT_EQ(*events.read, ReadResult::Ok);
  EXPECT_EQ(events.notices.back(), MsgReadOk);
  EXPECT_EQ(events.progress, kBlocks);
  EXPECT_FALSE(events.busy);
  EXPECT_EQ(link.State(), LinkStates::Idle);
  EXPECT_EQ(StoredText(image.outgoing(), imagemap::Serial, 8), "SIM00001");

  // Back with another greeting, sealed as any caller must.
  StoreText(image.outgoing(), imagemap::HelloMsg, "WRITTEN ALONE");
  SealOutgoingImage(image);
  const std::vector<uint8_t> sent(image.outgoing(), image.outgoing() + imagemap::kImageSize);
  link.StartWrite();
  ASSERT_TRUE(Pump([&] { return events.written.has_value(); }));
  EXPECT_TRUE(*events.written);
  const std::vector<LogMessage> tail(events.notices.end() - 4, events.notices.end());
  EXPECT_EQ(tail, (std::vector<LogMessage>{MsgWritingEeprom, MsgWriteSucceeded,
                                           MsgVerifySucceeded, MsgWriteCompleted}));
  EXPECT_EQ(events.progress, kBlocks);

  std::ifstream in(saved, std::ios::binary);
  const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, sent) << "the pager holds the image byte for byte";
}
