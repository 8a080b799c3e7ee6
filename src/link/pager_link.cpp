#include "link/pager_link.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cstring>

PagerLink::PagerLink(LinkEvents& events, Port& port, RxRing& ring, ImageBuffer& image)
    : events_(events), port_(port), ring_(ring), image_(image)
{
}

// Replaces the frame in tx, so it must not be called while a write block there may need a resend.
bool PagerLink::SendCommand(uint8_t command)
{
  BuildCommandFrame(tx, command);
  if (Tracing())
    trace_->Sent(tx.TxFrame.data(), tx.TxFrameLength);
  return port_.WritePort(tx.TxFrame.data(), tx.TxFrameLength);
}

void PagerLink::SendTxFrame()
{
  if (Tracing())
    trace_->Sent(tx.TxFrame.data(), tx.TxFrameLength);
  port_.WritePort(tx.TxFrame.data(), tx.TxFrameLength);
}

bool PagerLink::OpenPort(const std::string& name)
{
  // What a closed port left unread, or half a frame of it, is nothing the
  // next port said (the probe closes one port and opens the next at once).
  if (!port_.IsOpen()) {
    ring_.Discard();
    parser.Restart();
  }
  const bool opened = port_.OpenPort(name);
  if (Tracing())
    trace_->Event(QStringLiteral("%1 %2").arg(opened ? QStringLiteral("opened")
                                                     : QStringLiteral("cannot open"),
                                              QString::fromStdString(name)));
  rawPending_.clear();
  return opened;
}

void PagerLink::ClosePort()
{
  if (port_.IsOpen() && Tracing())
    trace_->Event(QStringLiteral("closed"));
  port_.ClosePort();
}

void PagerLink::TraceEvent(const QString& what)
{
  if (Tracing())
    trace_->Event(what);
}

void PagerLink::ZeroOutgoing()
{
  std::fill_n(image_.outgoing(), imagemap::kImageSize, uint8_t(0));
}

void PagerLink::Tick()
{
  // Bytes are parsed once the driver has no more, and also while it always
  // has more: a line that never pauses (a babbling adapter, a flood) has
  // its frames read all the same.
  const bool drained = ring_.RxDrained.exchange(false);
  if (drained || !ring_.Empty()) {
    if (Tracing())
      ParseTraced();
    else
      ParseReceivedBytes(ring_, parser, [this] { DispatchFrame(); });
    SilenceTicks = 0;
  }
  TimeOutRules();
  StepWatch();
}

void PagerLink::ParseTraced()
{
  uint8_t b = 0;
  while (ring_.Pop(b)) {
    rawPending_.push_back(b);
    if (!parser.Feed(b))
      continue;
    // The frame is the sync bytes and what the parser kept; anything before
    // it was junk.
    const size_t frame = size_t(parser.RxFrameCount) + 2;
    // A status frame is 6 bytes with its syncs, so 9 pending bytes begin with 3 of junk. Fewer
    // bytes than the frame are pending when the trace was switched on in mid-frame; the test keeps
    // the unsigned subtraction from wrapping.
    const size_t junk = rawPending_.size() > frame ? rawPending_.size() - frame : 0;
    if (junk > 0)
      trace_->Junk(rawPending_.data(), int(junk));
    trace_->Received(rawPending_.data() + junk, int(rawPending_.size() - junk),
                     FrameCrcValid(parser));
    rawPending_.clear();
    DispatchFrame();
    // A failed write or an event handler may have ended the trace; the rest of the ring still has
    // to be parsed, now without it.
    if (!Tracing())
      return ParseReceivedBytes(ring_, parser, [this] { DispatchFrame(); });
  }
  // Hunting again with bytes left over: they were junk. Mid-frame bytes wait.
  if (parser.FrameParserState == ParserState::HuntFirstSync && !rawPending_.empty()) {
    trace_->Junk(rawPending_.data(), int(rawPending_.size()));
    rawPending_.clear();
  }
}

void PagerLink::BeginProbe()
{
  state_ = LinkStates::Identify;
  probing_ = true;
  // While probing, a status answer only sets probeAnswered_, so no identification starts.
  probeAnswered_ = false;
  SendCommand(CmdStatusPoll);
}

void PagerLink::PollNow()
{
  ForceState(LinkStates::Identify);
  SendCommand(CmdStatusPoll);
}

void PagerLink::ForceState(LinkStates state)
{
  state_ = state;
  SilenceTicks = 0;
  SkipNextPoll = false;
}

// The state is left alone: if it is still Identify, polling goes on and the next status answer is
// acted on as in identification.
bool PagerLink::EndProbe()
{
  const bool answered = probeAnswered_;
  probing_ = false;
  probeAnswered_ = false;
  return answered;
}

// Every silent period: poll while identifying, resend while transferring,
// and give up after the retries.
void PagerLink::TimeOutRules()
{
  if (++SilenceTicks < kSilenceTicks)
    return;
  SilenceTicks = 0;
  switch (state_) {
  case LinkStates::Identify:
    if (SkipNextPoll)
      SkipNextPoll = false;
    else
      SendCommand(CmdStatusPoll);
    break;
  case LinkStates::Reading:
    // Each request counts as one try, so the first silence repeats it and the second ends the
    // read.
    if (RetryCount >= 2) {
      // Set before FinishRead, which chooses its message by it and clears it.
      TimedOut = true;
      FinishRead(false);
      events_.PagerAvailable(false);
    } else {
      SendCommand(ReadBlockCommand);
      ++RetryCount;
    }
    break;
  case LinkStates::Writing:
    // Block 0 starts at 1: the first silence sends it, the second ends the write. Blocks 1 to 14
    // start at 0 and are resent twice before the third silence ends it.
    if (RetryCount < 2) {
      // The last block is never resent: the pager may be storing it.
      if (WriteBlockCommand < kLastWriteBlock)
        SendTxFrame();
      ++RetryCount;
    } else if (WriteBlockCommand == kLastWriteBlock && RetryCount < 3) {
      // Storing and verifying take the pager one more period.
      ++RetryCount;
    } else {
      TimedOut = true;
      FinishWrite(false);
      events_.PagerAvailable(false);
    }
    break;
  case LinkStates::Idle:
    break;
  }
}

// The time-out rules count silent periods only; bytes that keep coming,
// whatever they are, would hold a transfer forever without this bound.
void PagerLink::StepWatch()
{
  const bool reading = state_ == LinkStates::Reading;
  if (!reading && state_ != LinkStates::Writing)
    return;
  if (++StepTicks < kStepTicks)
    return;
  const double seconds = kStepTicks * LinkTickMs() / 1000.0;
  events_.LinkLine(LinkText::NeverSilent.arg(QString::number(seconds, 'f', 1)));
  TraceEvent(QStringLiteral("transfer given up: no answer in %1 ticks, the line never fell silent")
                 .arg(kStepTicks));
  TimedOut = true;
  if (reading)
    FinishRead(false);
  else
    FinishWrite(false);
  events_.PagerAvailable(false);
}

void PagerLink::DispatchFrame()
{
  if (!FrameCrcValid(parser))
    return;
  ++framesDispatched_;
  const FrameClass cls = ClassifyFrame(parser.command());
  const bool absent = cls == FrameClass::PagerAbsent;
  const bool present = cls == FrameClass::PagerPresent;
  if (absent)
    pagerTakenOut_ = true;
  switch (state_) {
  case LinkStates::Idle:
    if (absent) {
      events_.LinkNotice(MsgPagerDisconnected);
      events_.PagerAvailable(false);
    } else if (present) {
      // The identity gets a whole period before the next poll.
      SkipNextPoll = true;
      SendCommand(CmdIdentify);
      state_ = LinkStates::Identify;
    }
    break;
  case LinkStates::Identify:
    if ((absent || present) && probing_) {
      probeAnswered_ = true;
    } else if (absent) {
      events_.PagerAvailable(false);
      state_ = LinkStates::Idle;
    } else if (present) {
      SendCommand(CmdIdentify);
    } else if (cls == FrameClass::Identity) {
      IdentitySteps();
    } else {
      events_.PagerAvailable(false);
    }
    break;
  case LinkStates::Reading:
    if (cls == FrameClass::ReadBlock) {
      ReadBlockSteps();
    } else if (absent) {
      PagerRemovedMidTransfer();
    }
    break;
  case LinkStates::Writing:
    // The pager stores and verifies the image only once it has every
    // block: a result before that is no pager's, and never a success.
    if (!lastBlockAcked_ &&
        (cls == FrameClass::WriteSucceeded || cls == FrameClass::WriteFailed ||
         cls == FrameClass::VerifySucceeded || cls == FrameClass::VerifyFailed)) {
      events_.LinkNotice(MsgCommunicationError);
      FinishWrite(false);
      break;
    }
    switch (cls) {
    case FrameClass::WriteAck:
      AcknowledgementSteps();
      break;
    case FrameClass::WriteSucceeded:
      // Once a transfer: a line repeating it moves nothing on.
      if (!resultsBegun_)
        StepTicks = 0;
      resultsBegun_ = true;
      events_.LinkNotice(MsgWriteSucceeded);
      break;
    case FrameClass::WriteFailed:
      events_.LinkNotice(MsgCannotWrite);
      FinishWrite(false);
      break;
    case FrameClass::VerifySucceeded:
      events_.LinkNotice(MsgVerifySucceeded);
      FinishWrite(true);
      break;
    case FrameClass::VerifyFailed:
      events_.LinkNotice(MsgVerifyFailed);
      FinishWrite(false);
      break;
    case FrameClass::PagerAbsent:
      PagerRemovedMidTransfer();
      break;
    default:
      break;
    }
    break;
  }
}

// The identity frame: family code, major and (optional) minor version.
void PagerLink::IdentitySteps()
{
  pagerTakenOut_ = false;
  const uint8_t* data = parser.data();
  const int length = parser.length();
  const uint8_t major = length > 1 ? data[1] : 0;
  const uint8_t minor = length > 2 ? data[2] : 0;
  if (length >= 1)
    events_.FirmwareReported(data[0], major, minor);
  const auto model = std::find_if(models_.begin(), models_.end(), [&](const ModelIdentity& m) {
    return length >= 1 && m.code == data[0];
  });
  if (model == models_.end()) {
    state_ = LinkStates::Idle;
    SendCommand(CmdEnd);
    events_.LinkNotice(MsgUnsupportedPager);
    events_.PagerAvailable(false);
    return;
  }
  if (major >= model->oldestFirmware && major <= model->newestFirmware) {
    events_.LinkNotice(MsgPagerConnected);
    events_.PagerAccepted();
  } else {
    events_.LinkNotice(major < model->oldestFirmware ? MsgUnsupportedPager : MsgFirmwareTooNew);
    events_.PagerAvailable(false);
  }
  state_ = LinkStates::Idle;
}

void PagerLink::ReadBlockSteps()
{
  if (parser.command() != ReadBlockCommand || parser.length() != kBlockBytes) {
    events_.LinkNotice(MsgCommunicationError);
    FinishRead(false);
    return;
  }
  std::memcpy(image_.incoming() + kBlockBytes * (parser.command() & 0x0F), parser.data(),
              kBlockBytes);
  RetryCount = 0;
  StepTicks = 0;
  events_.TransferProgress(++blocksDone_);
  if (ReadBlockCommand >= kLastReadBlock) {
    FinishRead(true);
    return;
  }
  ++ReadBlockCommand;
  SendCommand(ReadBlockCommand);
  ++RetryCount;
}

void PagerLink::AcknowledgementSteps()
{
  if (parser.command() != WriteBlockCommand || parser.length() != 0) {
    events_.LinkNotice(MsgCommunicationError);
    FinishWrite(false);
    return;
  }
  // The last block may be acknowledged again (a resend while the pager
  // stores): sixteen blocks are all there is to count.
  if (blocksDone_ < kBlocks) {
    ++blocksDone_;
    StepTicks = 0;
  }
  events_.TransferProgress(blocksDone_);
  if (WriteBlockCommand >= kLastWriteBlock) {
    // The pager now stores and verifies; its result frames end the write.
    events_.LinkNotice(MsgWritingEeprom);
    RetryCount = 0;
    lastBlockAcked_ = true;
    return;
  }
  ++WriteBlockCommand;
  RetryCount = 0;
  BuildWriteBlockFrame(tx, WriteBlockCommand, image_.outgoing());
  SendTxFrame();
}

void PagerLink::StartRead()
{
  ShowTransferBusy(true);
  RetryCount = 1;
  ReadBlockCommand = CmdReadBlock;
  state_ = LinkStates::Reading;
  SendCommand(CmdReadBlock);
}

void PagerLink::StartWrite()
{
  ShowTransferBusy(true);
  RetryCount = 1;
  WriteBlockCommand = CmdWriteBlock;
  state_ = LinkStates::Writing;
  // Built, not sent: the first time-out sends it.
  BuildWriteBlockFrame(tx, CmdWriteBlock, image_.outgoing());
}

void PagerLink::Cancel()
{
  // Neither ReadFinished nor WriteFinished is called, and the images stay as they are. Block
  // frames that still arrive are ignored in Idle.
  ShowTransferBusy(false);
}

void PagerLink::CradleLost()
{
  if (state_ == LinkStates::Reading || state_ == LinkStates::Writing)
    PagerRemovedMidTransfer();
}

void PagerLink::PagerRemovedMidTransfer()
{
  // Read before the state is changed, since it decides which transfer has failed.
  const bool reading = state_ == LinkStates::Reading;
  state_ = LinkStates::Idle;
  if (reading)
    FinishRead(false);
  else
    FinishWrite(false);
  events_.PagerAvailable(false);
}

void PagerLink::FinishRead(bool ok)
{
  // The state is Idle before the result is reported, so handlers of ReadFinished see an engine at
  // rest.
  ShowTransferBusy(false);
  ReadResult result = ReadResult::Ok;
  if (!ok) {
    ZeroOutgoing();
    events_.LinkNotice(TimedOut ? MsgReadTimedOut : MsgReadFailed);
    TimedOut = false;
    result = ReadResult::Failed;
  } else if (!AcceptIncomingImage(image_)) {
    events_.LinkNotice(MsgReadBadChecksum);
    result = ReadResult::BadChecksum;
  } else {
    events_.LinkNotice(MsgReadOk);
  }
  events_.ReadFinished(result);
}

void PagerLink::FinishWrite(bool ok)
{
  ShowTransferBusy(false);
  if (ok) {
    events_.LinkNotice(MsgWriteCompleted);
  } else {
    // A failed write wipes its image, so the caller must build and seal it again before the next
    // StartWrite.
    ZeroOutgoing();
    events_.LinkNotice(TimedOut ? MsgWriteTimedOut : MsgWriteFailed);
    TimedOut = false;
  }
  events_.WriteFinished(ok);
}

void PagerLink::ShowTransferBusy(bool on)
{
  if (on) {
    blocksDone_ = 0;
    StepTicks = 0;
    resultsBegun_ = false;
    lastBlockAcked_ = false;
  } else
    state_ = LinkStates::Idle;
  RetryCount = on ? 1 : 0;
  events_.TransferBusy(on);
}

int LinkTickMs()
{
  const QByteArray asked = qgetenv("PAGERPROG_TICK_MS");
  int ms = 0;
  // The whole value must be a number in range: "10" gives 10, while "10ms", "0" and "41" give 40.
  const auto [end, error] = std::from_chars(asked.cbegin(), asked.cend(), ms);
  if (asked.isEmpty() || error != std::errc() || end != asked.cend() || ms < 1 ||
      ms > PagerLink::kTickMs)
    return PagerLink::kTickMs;
  return ms;
}
