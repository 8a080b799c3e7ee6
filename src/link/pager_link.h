#pragma once

// The protocol engine of the pager link. It speaks bytes: the 40 ms tick
// drains the receive ring through the frame parser and counts silence, the
// dispatcher acts on each frame by the link state, a read fills the incoming
// half of the image buffer and a write sends the sealed outgoing half. What
// it has to say (log lines, progress, a pager coming or going, a transfer's
// end) goes to a LinkEvents; it knows nothing of fields or widgets.

#include "base/log_messages.h"
#include "image/image_buffer.h"
#include "image/model_identity.h"
#include "link/frames.h"
#include "link/link_trace.h"
#include "link/port.h"
#include "link/rx_ring.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class LinkStates : uint8_t { Idle = 0, Identify = 1, Reading = 2, Writing = 3 };

// How a read ended.
enum class ReadResult : uint8_t {
  Ok,          // the image is in both halves of the buffer, check values good
  BadChecksum, // every block came, the check values did not match
  Failed,      // a time-out, a bad block or the pager removed
};

// What the engine reports, in the order it happens.
class LinkEvents {
public:
  virtual ~LinkEvents() = default;
  // One of the fixed log lines.
  virtual void LinkNotice(LogMessage message) = 0;
  // A line of the program's own, said before the fixed line it explains.
  virtual void LinkLine(const QString& line) = 0;
  // Whether a pager that may be read and written sits in the cradle.
  virtual void PagerAvailable(bool available) = 0;
  // A transfer began (true) or ended (false).
  virtual void TransferBusy(bool busy) = 0;
  // Blocks read or acknowledged so far in this transfer, of kBlocks.
  virtual void TransferProgress(int blocksDone) = 0;
  // What an identity frame carried, before it is judged: the model's
  // identity code and the firmware version.
  virtual void FirmwareReported(uint8_t identity, uint8_t major, uint8_t minor) = 0;
  // A pager of a supported version identified itself ("Pager connected."
  // has been noted).
  virtual void PagerAccepted() = 0;
  virtual void ReadFinished(ReadResult result) = 0;
  virtual void WriteFinished(bool ok) = 0;
};

class PagerLink {
public:
  // The tick's period with a real cradle. Every protocol time is a count of
  // ticks (the silent period, the retries, the waits for a pager), so a
  // shorter period runs the same protocol faster against the simulator.
  static constexpr int kTickMs = 40;
  // The M61QX/M62QX family's identity code (every model accepted is in
  // SetModels).
  static constexpr uint8_t kSupportedIdentity = kFamilyIdentity.code;
  // Ticks without received bytes before a time-out: 96 x 40 ms = 3.84 s.
  static constexpr int kSilenceTicks = 96;
  // The most ticks a transfer waits for its next block, acknowledgement or
  // result, whatever the line does: bytes that never stop keep the silent
  // period from ever ending, and with it every time-out. One period more
  // than the longest wait of the time-out rules, so that on a line that
  // falls silent those rules always act first.
  static constexpr int kStepTicks = 5 * kSilenceTicks;
  static constexpr uint8_t kLastReadBlock = 0x6F;
  static constexpr uint8_t kLastWriteBlock = 0x7F;

  PagerLink(LinkEvents& events, Port& port, RxRing& ring, ImageBuffer& image);
  // The models whose pagers it accepts, by identity code and firmware (the
  // family alone until told).
  void SetModels(std::vector<ModelIdentity> models) { models_ = std::move(models); }

  // One tick: parse what arrived, then the time-out rules.
  void Tick();
  // Reads the pager's 16 blocks into the incoming image.
  void StartRead();
  // Writes the outgoing image, which the caller has built and sealed. The
  // first block goes out at the first time-out, giving the pager a period
  // to get ready.
  void StartWrite();
  // Stops a running transfer (the Stop button): nothing more is sent.
  void Cancel();
  // The cradle is gone: a running transfer fails as it does when the pager
  // is taken out.
  void CradleLost();
  // Builds a command frame and sends it.
  bool SendCommand(uint8_t command);
  // Opens and closes the cradle's port, noting it in the trace.
  bool OpenPort(const std::string& name);
  void ClosePort();
  // Every frame and port event goes to the trace while one is set and open;
  // with none, tracing costs nothing.
  void SetTrace(LinkTrace* trace) { trace_ = trace; }
  void TraceEvent(const QString& what);

  // The probe of a freshly opened port: poll the cradle and note whether it
  // answers with a pager status.
  void BeginProbe();
  // Ends the probe; true when the cradle answered meanwhile.
  bool EndProbe();
  bool Probing() const { return probing_; }
  // Whether the cradle answered the running probe yet.
  bool ProbeAnswered() const { return probeAnswered_; }

  // Asks the cradle now whether a pager sits in it; the answer is acted on
  // as in identification (a pager present is identified).
  void PollNow();

  LinkStates State() const { return state_; }
  // The cradle has said it holds no pager since a pager last identified
  // itself: the pager accepted or refused then has been taken out.
  bool PagerTakenOut() const { return pagerTakenOut_; }
  // The last write reached the pager whole: it began storing, so a write
  // that failed after this may have left the new settings in it.
  bool StoreBegun() const { return lastBlockAcked_; }
  // Puts the engine in a state at the start of a silent period, for tests
  // that start from a given point of the protocol.
  void ForceState(LinkStates state);
  // Received frames acted on: only those whose CRC matched.
  uint64_t FramesDispatched() const { return framesDispatched_; }

  Port& port() { return port_; }
  RxRing& ring() { return ring_; }
  ImageBuffer& image() { return image_; }

private:
  std::vector<ModelIdentity> models_{kFamilyIdentity};
  // Acts on the complete frame in the parser.
  void DispatchFrame();
  void TimeOutRules();
  // Ends a transfer that has not moved on for kStepTicks.
  void StepWatch();
  void IdentitySteps();
  void ReadBlockSteps();
  void AcknowledgementSteps();
  void FinishRead(bool ok);
  void FinishWrite(bool ok);
  // The pager left the cradle during a transfer.
  void PagerRemovedMidTransfer();
  void ShowTransferBusy(bool on);
  void SendTxFrame();
  void ZeroOutgoing();
  bool Tracing() const { return trace_ && trace_->IsOpen(); }
  // The received bytes through the parser with each frame and each run of
  // junk written to the trace.
  void ParseTraced();

  LinkEvents& events_;
  Port& port_;
  RxRing& ring_;
  ImageBuffer& image_;
  LinkStates state_ = LinkStates::Idle;
  bool probing_ = false;
  bool probeAnswered_ = false;
  bool pagerTakenOut_ = false;
  int blocksDone_ = 0;
  LinkTrace* trace_ = nullptr;
  std::vector<uint8_t> rawPending_; // received bytes not yet traced

  // The protocol's counters.
  uint8_t ReadBlockCommand = CmdReadBlock;
  uint8_t WriteBlockCommand = CmdWriteBlock;
  uint8_t RetryCount = 0;
  uint8_t SilenceTicks = 0;
  bool TimedOut = false;
  bool SkipNextPoll = false;
  int StepTicks = 0;            // ticks since the transfer last moved on
  bool resultsBegun_ = false;   // the pager said it stored the image
  bool lastBlockAcked_ = false; // the pager has every block of the write
  uint64_t framesDispatched_ = 0;

  FrameParser parser;
  TxBuffer tx;
};

// The tick period to run: the real one, or a shorter one from
// PAGERPROG_TICK_MS (1 to 40), for runs against the cradle simulator. A
// real pager needs the real period: it is given one silent period to get
// ready for a write.
int LinkTickMs();
