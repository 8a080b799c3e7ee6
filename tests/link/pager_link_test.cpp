// The protocol engine alone, with no form and no window, against the cradle
// simulator over a pseudo-terminal: identify, a full read, a full write.

#include "../ui/fake_port.h"
#include "image/value_text.h"
#include "link/link_trace.h"
#include "link/pager_link.h"
#include "link/serial_port.h"
#include "sim_process.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

namespace {

// Everything the engine reports, kept for the assertions.
class Recorder : public LinkEvents {
public:
  std::vector<LogMessage> notices;
  std::vector<QString> lines; // the program's own
  bool available = false;
  bool busy = false;
  int progress = 0;
  int identity = -1;
  int major = -1;
  int minor = -1;
  bool accepted = false;
  std::optional<ReadResult> read;
  std::optional<bool> written;

  void LinkNotice(LogMessage message) override { notices.push_back(message); }
  void LinkLine(const QString& line) override { lines.push_back(line); }
  void PagerAvailable(bool on) override { available = on; }
  void TransferBusy(bool on) override { busy = on; }
  void TransferProgress(int blocksDone) override { progress = blocksDone; }
  void FirmwareReported(uint8_t id, uint8_t ma, uint8_t mi) override
  {
    identity = id;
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

  // The tick by hand, with real waits for the simulator's bytes.
  template <class Done> bool Pump(Done done, int maxTicks = 1500)
  {
    for (int i = 0; i < maxTicks; ++i) {
      link.Tick();
      if (done())
        return true;
      SimTickPause();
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

  link.PollNow();
  ASSERT_TRUE(Pump([&] { return events.accepted; }));
  EXPECT_EQ(events.identity, PagerLink::kSupportedIdentity);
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
  EXPECT_EQ(tail, (std::vector<LogMessage>{MsgWritingEeprom, MsgWriteSucceeded, MsgVerifySucceeded,
                                           MsgWriteCompleted}));
  EXPECT_EQ(events.progress, kBlocks);

  std::ifstream in(saved, std::ios::binary);
  const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, sent) << "the pager holds the image byte for byte";
}

// A cradle whose line babbles (a stray byte every 20 ms of the real tick,
// answering or not): its answers are read amid the noise, and when it never
// answers the read ends after the step bound rather than waiting for a
// silence that never comes.
TEST_F(LinkAlone, ABabblingLineIsReadAndItsSilenceNeverAwaited)
{
  {
    SimProcess sim({"--babble", "20"});
    ASSERT_TRUE(link.OpenPort(sim.path())) << sim.path();
    link.StartRead();
    ASSERT_TRUE(Pump([&] { return events.read.has_value(); }));
    EXPECT_EQ(*events.read, ReadResult::Ok);
    EXPECT_TRUE(events.lines.empty());
    link.ClosePort();
  }
  events.read.reset();
  SimProcess sim({"--silent", "--babble", "20"});
  ASSERT_TRUE(link.OpenPort(sim.path())) << sim.path();
  link.StartRead();
  int ticks = 0;
  ASSERT_TRUE(Pump(
      [&] {
        ++ticks;
        return events.read.has_value();
      },
      3 * PagerLink::kStepTicks));
  EXPECT_EQ(*events.read, ReadResult::Failed);
  EXPECT_EQ(ticks, PagerLink::kStepTicks);
  ASSERT_EQ(events.lines.size(), 1u);
  EXPECT_TRUE(events.lines[0].contains("never fell silent"));
  EXPECT_EQ(events.notices.back(), MsgReadTimedOut);
}

// A trace of a full read: one line per frame, in the order the simulator
// met them, each line as the trace's format says.
TEST_F(LinkAlone, TheTraceOfAFullReadHasEveryFrameInOrder)
{
  const std::string simLog = ::testing::TempDir() + "link-trace-sim.log";
  const QString tracePath = QString::fromStdString(::testing::TempDir() + "link-trace.txt");
  QFile::remove(tracePath);
  std::vector<std::pair<std::string, int>> simFrames; // ("out"/"in", command)
  {
    SimProcess sim({"--verbose"}, simLog);
    LinkTrace trace;
    ASSERT_TRUE(trace.Open(tracePath));
    link.SetTrace(&trace);
    ASSERT_TRUE(link.OpenPort(sim.path()));
    link.PollNow();
    ASSERT_TRUE(Pump([&] { return events.accepted; }));
    link.StartRead();
    ASSERT_TRUE(Pump([&] { return events.read.has_value(); }));
    link.ClosePort();
    link.SetTrace(nullptr);
  }
  std::ifstream log(simLog);
  for (std::string line; std::getline(log, line);) {
    unsigned command = 0;
    if (std::sscanf(line.c_str(), "cradle-sim: got %x", &command) == 1)
      simFrames.emplace_back("out", int(command));
    else if (std::sscanf(line.c_str(), "cradle-sim: sent %x", &command) == 1)
      simFrames.emplace_back("in", int(command));
  }

  QFile file(tracePath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  const QRegularExpression format(
      "^(\\d+)\t(out|in|port)\t((?:[0-9A-F]{2}(?: [0-9A-F]{2})*)?)\t(.+)$");
  std::vector<std::pair<std::string, int>> traced;
  qint64 last = 0;
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = format.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    EXPECT_GE(m.captured(1).toLongLong(), last) << "a clock that never goes back";
    last = m.captured(1).toLongLong();
    if (m.captured(2) == "port")
      continue;
    const QStringList bytes = m.captured(3).split(' ');
    ASSERT_GE(bytes.size(), 6) << line.toStdString();
    EXPECT_EQ(bytes[0], "7E");
    EXPECT_FALSE(m.captured(4).contains("CRC bad"));
    traced.emplace_back(m.captured(2).toStdString(), bytes[2].toInt(nullptr, 16));
  }
  // Each run begins by saying when, by which program and on which port.
  EXPECT_TRUE(QRegularExpression("^0\tport\t\ttrace started \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:"
                                 "\\d\\dZ by link_tests M61QX/M62QX .*, port closed$")
                  .match(lines.first())
                  .hasMatch())
      << lines.first().toStdString();
  EXPECT_TRUE(lines[1].contains("\tport\t\topened /dev/")) << lines[1].toStdString();
  EXPECT_TRUE(lines.last().endsWith("\tclosed"));
  EXPECT_EQ(traced, simFrames);
  EXPECT_TRUE(lines.filter("\tin\t").filter("read block 0x6F").size() == 1);
}

namespace {

// The engine on a fake port whose bytes the test puts in the ring, ticked
// by hand: no thread, no wall clock.
struct Faked {
  RxRing ring;
  FakePort port{ring};
  ImageBuffer image;
  Recorder events;
  PagerLink link{events, port, ring, image};
};

class LinkAloneFaked : public ::testing::Test, protected Faked {};
using LinkTraceMeaning = LinkAloneFaked;

} // namespace

// What the trace makes of noise: junk before a frame, a frame with a bad
// CRC, junk after the last frame, a frame cut across two ticks; nothing at
// all while no trace is set.
TEST_F(LinkTraceMeaning, JunkBadCrcAndSplitFrames)
{
  const QString path = QString::fromStdString(::testing::TempDir() + "link-trace-noise.txt");
  QFile::remove(path);
  port.OpenPort("fake");
  port.Receive(0x31); // untraced: no trace yet
  link.Tick();

  LinkTrace trace;
  ASSERT_TRUE(trace.Open(path));
  link.SetTrace(&trace);
  port.ReceiveBytes({0x01, 0x02, 0x03, 0x7E, 0x7E, 0x31, 0x00, 0x36, 0xA4});
  port.ReceiveBytes({0x7E, 0x7E, 0x30, 0x00, 0x00, 0x00}); // CRC bad
  // A "stored" frame arriving in three parts, one junk byte before it.
  TxBuffer stored;
  BuildFrame(stored, 0x4A, nullptr, 0);
  const auto* b = stored.TxFrame.data();
  port.ReceiveBytes({0x55, b[0], b[1]});
  link.Tick();
  port.ReceiveBytes({b[2], b[3]});
  link.Tick();
  port.ReceiveBytes({b[4], b[5]});
  link.Tick();
  link.SendCommand(CmdStatusPoll);
  trace.Close();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList meanings;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
    if (!line.contains("trace started"))
      meanings << line.section('\t', 1, 1) + ": " + line.section('\t', 3);
  EXPECT_EQ(meanings, (QStringList{"in: junk 3 bytes", "in: status: pager present", "out: identify",
                                   "in: status: no pager, CRC bad", "in: junk 1 byte", "in: stored",
                                   "out: status poll"}));
}

// A repeated acknowledgement of the last block (the cradle answering a
// resend while the pager stores) is not a seventeenth block.
TEST_F(LinkAloneFaked, TheLastBlockAcknowledgedTwiceCountsOnce)
{
  ASSERT_TRUE(port.OpenPort("fake"));
  SealOutgoingImage(image);
  link.StartWrite();
  // The first block goes out at the first time-out.
  for (int i = 0; i <= PagerLink::kSilenceTicks; ++i)
    link.Tick();
  for (int n = 0; n < 16; ++n) {
    port.Receive(uint8_t(0x70 + n));
    link.Tick();
  }
  EXPECT_EQ(events.progress, 16);
  port.Receive(0x7F);
  link.Tick();
  EXPECT_EQ(events.progress, 16);
  EXPECT_EQ(link.State(), LinkStates::Writing) << "still waiting for the pager's results";
}

namespace {

std::vector<uint8_t> FrameBytes(uint8_t command)
{
  TxBuffer frame;
  BuildFrame(frame, command, nullptr, 0);
  return {frame.TxFrame.begin(), frame.TxFrame.begin() + frame.TxFrameLength};
}

} // namespace

// Bytes arrive at every tick, so no silent period ever ends and no time-out
// rule ever runs: each step of a transfer is still given up after
// kStepTicks ticks, with a line that says why before the time-out's own. On
// a quiet line the time-out rules act first, as before.
TEST(LinkStepBound, ATransferEndsInTicksWhateverTheLineDoes)
{
  const std::vector<uint8_t> quiet;
  const std::vector<uint8_t> stray = {0x55};
  const std::vector<uint8_t> stored = FrameBytes(AnsWriteSucceeded);
  const std::vector<uint8_t> lastAck = FrameBytes(AnsLastWriteAck);
  struct Case {
    const char* name;
    bool write;
    int blocksFirst;           // blocks read or acknowledged before the line turns
    bool storedFirst;          // the pager said "stored" before
    std::vector<uint8_t> line; // what arrives at every tick from then on
    int endsAtTick;            // since the transfer last moved on
  };
  const Case cases[] = {
      {"read, first block, stray bytes", false, 0, false, stray, PagerLink::kStepTicks},
      {"read, sixth block, stray bytes", false, 5, false, stray, PagerLink::kStepTicks},
      {"read, first block, quiet", false, 0, false, quiet, 2 * PagerLink::kSilenceTicks},
      {"write, first block never sent, stray bytes", true, 0, false, stray, PagerLink::kStepTicks},
      {"write, sixth block, stray bytes", true, 5, false, stray, PagerLink::kStepTicks},
      {"write, results awaited, stray bytes", true, 16, false, stray, PagerLink::kStepTicks},
      {"write, results awaited, the last block acknowledged over and over", true, 16, false,
       lastAck, PagerLink::kStepTicks},
      {"write, stored, the stored frame over and over", true, 16, true, stored,
       PagerLink::kStepTicks},
      {"write, results awaited, quiet", true, 16, false, quiet, 4 * PagerLink::kSilenceTicks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Faked rig;
    auto& [ring, port, image, events, link] = rig;
    ASSERT_TRUE(port.OpenPort("fake"));
    SealOutgoingImage(image);
    if (c.write) {
      link.StartWrite();
      if (c.blocksFirst > 0)
        for (int i = 0; i <= PagerLink::kSilenceTicks; ++i)
          link.Tick(); // the first block goes out at the first time-out
      for (int n = 0; n < c.blocksFirst; ++n) {
        port.Receive(uint8_t(AnsFirstWriteAck + n));
        if (n + 1 < c.blocksFirst || c.storedFirst)
          link.Tick();
      }
      if (c.storedFirst)
        port.Receive(AnsWriteSucceeded);
    } else {
      link.StartRead();
      for (int n = 0; n < c.blocksFirst; ++n) {
        port.Receive(uint8_t(AnsFirstReadBlock + n), std::vector<uint8_t>(kBlockBytes));
        if (n + 1 < c.blocksFirst)
          link.Tick();
      }
    }
    int ticks = 0;
    const bool steps = c.blocksFirst > 0 || c.storedFirst; // the last frame is parsed in tick 1
    while (link.State() != LinkStates::Idle && ticks < 20 * PagerLink::kStepTicks) {
      if ((ticks > 0 || !steps) && !c.line.empty())
        port.ReceiveBytes(c.line);
      link.Tick();
      if (++ticks == 1)
        port.TakeCommands(); // the next block's first send
    }
    EXPECT_EQ(ticks, c.endsAtTick);
    EXPECT_EQ(events.progress, c.blocksFirst);
    EXPECT_EQ(events.notices.back(), c.write ? MsgWriteTimedOut : MsgReadTimedOut);
    EXPECT_FALSE(events.available) << "a pager is identified again before the next transfer";
    if (c.line.empty()) {
      EXPECT_TRUE(events.lines.empty());
    } else {
      ASSERT_EQ(events.lines.size(), 1u);
      EXPECT_TRUE(events.lines[0].contains("never fell silent")) << events.lines[0].toStdString();
      EXPECT_TRUE(events.lines[0].contains(" 19.2 s")) << "480 ticks of 40 ms";
      EXPECT_TRUE(port.TakeCommands().empty()) << "no silent period, no resend";
    }
  }
}

// The pager stores and verifies the image once it has every block: a result
// reported before the last acknowledgement is no pager's, and ends the write
// as a communication error, never as a success.
TEST(LinkResults, OnlyAfterTheLastBlockAreResultsTaken)
{
  const std::pair<uint8_t, LogMessage> results[] = {{AnsWriteSucceeded, MsgWriteSucceeded},
                                                    {AnsWriteFailed, MsgCannotWrite},
                                                    {AnsVerifySucceeded, MsgVerifySucceeded},
                                                    {AnsVerifyFailed, MsgVerifyFailed}};
  for (const int acked : {0, 4, 7, 15, 16}) {
    for (const auto& [result, itsLine] : results) {
      SCOPED_TRACE(testing::Message() << acked << " blocks acknowledged, then " << int(result));
      Faked rig;
      auto& [ring, port, image, events, link] = rig;
      ASSERT_TRUE(port.OpenPort("fake"));
      SealOutgoingImage(image);
      link.StartWrite();
      for (int i = 0; i <= PagerLink::kSilenceTicks; ++i)
        link.Tick(); // the first block goes out at the first time-out
      for (int n = 0; n < acked; ++n) {
        port.Receive(uint8_t(AnsFirstWriteAck + n));
        link.Tick();
      }
      events.notices.clear();
      port.Receive(result);
      link.Tick();
      if (acked < kBlocks) {
        EXPECT_EQ(events.notices, (std::vector<LogMessage>{MsgCommunicationError, MsgWriteFailed}));
        ASSERT_TRUE(events.written.has_value());
        EXPECT_FALSE(*events.written);
        EXPECT_EQ(link.State(), LinkStates::Idle);
      } else {
        EXPECT_EQ(events.notices.front(), itsLine);
        EXPECT_EQ(events.written.value_or(false), result == AnsVerifySucceeded);
      }
    }
  }
}

// A driver that always has more bytes never says it is drained: what it
// delivered is parsed all the same.
TEST_F(LinkAloneFaked, BytesOfALineThatNeverPausesAreParsed)
{
  ASSERT_TRUE(link.OpenPort("fake"));
  link.ForceState(LinkStates::Identify);
  for (uint8_t b : FrameBytes(AnsPagerPresent))
    ring.Push(b);
  ASSERT_FALSE(ring.RxDrained.load());
  link.Tick();
  EXPECT_EQ(link.FramesDispatched(), 1u);
  EXPECT_EQ(port.TakeCommands(), std::vector<uint8_t>{CmdIdentify});
}

// What a closed port left in the ring, and half a frame of it in the
// parser, is none of the next port's: the probe closes one port and opens
// the next in the same step.
TEST_F(LinkAloneFaked, WhatAClosedPortLeftIsNotTheNextPorts)
{
  ASSERT_TRUE(link.OpenPort("first"));
  link.BeginProbe();
  port.ReceiveBytes(FrameBytes(AnsPagerPresent)); // unread when the port closes
  link.ClosePort();
  ASSERT_TRUE(link.OpenPort("second"));
  link.BeginProbe();
  link.Tick();
  EXPECT_EQ(link.FramesDispatched(), 0u);
  EXPECT_FALSE(link.EndProbe()) << "the second port said nothing";

  std::vector<uint8_t> half = FrameBytes(AnsPagerAbsent);
  half.resize(4);
  port.ReceiveBytes(half);
  link.Tick(); // half a frame in the parser when the port closes
  link.ClosePort();
  ASSERT_TRUE(link.OpenPort("third"));
  link.BeginProbe();
  port.ReceiveBytes(FrameBytes(AnsPagerAbsent));
  link.Tick();
  EXPECT_EQ(link.FramesDispatched(), 1u) << "the third port's answer, whole";
  EXPECT_TRUE(link.EndProbe());
}

// The tick period from the environment: a shorter one for the simulator,
// anything else the real one (never longer: the pager's own waits are
// counted in ticks of it).
TEST(LinkTick, PeriodFromTheEnvironment)
{
  const std::pair<const char*, int> cases[] = {
      {nullptr, PagerLink::kTickMs},
      {"4", 4},
      {"1", 1},
      {"40", 40},
      {"0", 40},
      {"41", 40},
      {"-4", 40},
      {"4ms", 40},
      {" 4", 40},
      {"", 40},
  };
  for (const auto& [value, ms] : cases) {
    SCOPED_TRACE(value ? value : "unset");
    if (value)
      qputenv("PAGERPROG_TICK_MS", value);
    else
      qunsetenv("PAGERPROG_TICK_MS");
    EXPECT_EQ(LinkTickMs(), ms);
  }
  qunsetenv("PAGERPROG_TICK_MS");
}
