#include "series/cradle_session.h"

#include "base/log_messages.h"
#include "base/shown_text.h"
#include "link/port_diagnosis.h"
#include "link/port_discovery.h"
#include "settings/settings_form.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <utility>

namespace {

std::atomic<bool> stopRequested{false};

// How long a cradle has to answer its poll: 1.5 s at the real period.
constexpr int kProbeTicks = 38;

} // namespace

QString UnsupportedText(const PagerSession::Identity& id)
{
  return Template(
             QT_TRANSLATE_NOOP("pagerprog", "pager not supported (identity %1, firmware %2.%3)"))
      .arg(id.code)
      .arg(id.major)
      .arg(id.minor);
}

CradleSession::CradleSession(SettingsForm& form, int tickMs)
    : form_(form), session_(form.fields(), *this),
      link_(session_, port_, ring_, form.fields().image), tickMs_(tickMs)
{
  session_.SetLink(link_);
  link_.SetTrace(&trace_);
  form_.SetLogSink([this](const QString& line) {
    lines_ << line;
    if (echo)
      echo(line);
  });
}

CradleSession::~CradleSession()
{
  // As the window does when it closes: the cradle is told we are done.
  if (port_.IsOpen())
    link_.SendCommand(CmdEnd);
  link_.ClosePort();
}

void CradleSession::RequestStop()
{
  stopRequested = true;
}

bool CradleSession::StopRequested()
{
  return stopRequested;
}

bool CradleSession::StartTrace(const QString& path, QString* reason)
{
  // A trace that cannot be written any more (a full disk) stops with one
  // line, as in the window; the transfer goes on.
  trace_.onFailure = [this](const QString& file, const QString& why) {
    form_.fields().AppendLog(TraceText::Failed.arg(file, why));
  };
  return trace_.Open(path, reason, portName_);
}

int CradleSession::FirmwareMajor() const
{
  return form_.fields().PagerFirmwareMajor;
}

int CradleSession::FirmwareMinor() const
{
  return form_.fields().PagerFirmwareMinor;
}

bool CradleSession::RunUntil(const std::function<bool()>& done, int ticks)
{
  if (done())
    return true;
  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(tickMs_);
  bool finished = false;
  int ticked = 0;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    const bool gone = cradleGone_;
    Tick();
    const bool hungUp = cradleGone_ && !gone;
    if (done()) {
      finished = true;
      loop.quit();
    } else if (hungUp || stopRequested || (ticks >= 0 && ++ticked >= ticks)) {
      loop.quit();
    }
  });
  tick.start();
  loop.exec();
  return finished;
}

void CradleSession::Tick()
{
  TickLink();
  RunDeferred();
}

void CradleSession::TickLink()
{
  link_.Tick();
  NoticeHangUp();
}

void CradleSession::RunDeferred()
{
  if (std::function<void()> rest = std::exchange(deferred_, nullptr))
    rest();
}

void CradleSession::AskForPager()
{
  session_.LastIdentity = {};
  link_.PollNow();
}

void CradleSession::StartWrite()
{
  lines_.clear();
  commandOk_.reset();
  recorded_ = false;
  session_.WriteToPagerClick();
}

std::optional<bool> CradleSession::CommandEnded()
{
  if (commandOk_ && !recorded_) {
    // The record is made before the command's outcome is told.
    session_.RecordPending();
    recorded_ = true;
  }
  return commandOk_;
}

void CradleSession::StopCommand()
{
  if (!commandOk_)
    session_.read_write_stopClick();
}

void CradleSession::BeginProbe()
{
  link_.ClosePort();
  probeTicks_ = -1;
  if (!link_.OpenPort(portName_.toStdString()))
    return;
  link_.BeginProbe();
  probeTicks_ = 0;
}

std::optional<bool> CradleSession::ProbeStep()
{
  if (probeTicks_ < 0)
    return false;
  link_.Tick();
  if (link_.ProbeAnswered()) {
    link_.EndProbe();
    probeTicks_ = -1;
    cradleGone_ = false;
    return true;
  }
  if (++probeTicks_ < kProbeTicks)
    return std::nullopt;
  link_.EndProbe();
  link_.ClosePort();
  probeTicks_ = -1;
  return false;
}

bool CradleSession::NoticeHangUp()
{
  if (!port_.IsOpen() || !port_.HungUp())
    return false;
  // Gone as surely as unplugged: a running transfer ends now rather than
  // by its time-outs, as in the window.
  link_.TraceEvent(QStringLiteral("hung up"));
  link_.CradleLost();
  SetTransferMenus(false);
  form_.fields().AppendLog(LogMessages[MsgCradleDisconnected]);
  link_.ClosePort();
  cradleGone_ = true;
  return true;
}

void CradleSession::TransferProgress(TransferStep step, int blocksDone)
{
  if (progress)
    progress(step, blocksDone);
}

void CradleSession::ReadCommandEnded(ReadResult result)
{
  commandOk_ = result == ReadResult::Ok;
}

void CradleSession::WriteCommandEnded(WriteEnd end)
{
  lastWriteEnd_ = end;
  commandOk_ = end == WriteEnd::Written;
}

bool CradleSession::RunCommand(const std::function<void()>& start)
{
  lines_.clear();
  commandOk_.reset();
  start();
  if (!RunUntil([this] { return commandOk_.has_value(); }, -1)) {
    session_.read_write_stopClick();
    session_.RecordPending();
    return false;
  }
  // The record is made before the command's outcome is told: a command
  // line may end right after.
  session_.RecordPending();
  return *commandOk_;
}

bool CradleSession::Probe(const QString& port)
{
  link_.ClosePort();
  if (!link_.OpenPort(port.toStdString()))
    return false;
  link_.BeginProbe();
  const bool answered = RunUntil([this] { return link_.ProbeAnswered(); }, kProbeTicks);
  link_.EndProbe();
  if (!answered)
    link_.ClosePort();
  return answered;
}

bool CradleSession::Connect(const QString& port, QString* reason)
{
  if (!port.isEmpty()) {
    if (Probe(port)) {
      portName_ = port;
      return true;
    }
    *reason = port_.LastOpenError() != 0
                  ? PortOpenFailureText(port, port_.LastOpenError())
                  : Template(QT_TRANSLATE_NOOP("pagerprog", "No cradle answers on %1.")).arg(port);
    return false;
  }
  QStringList failures;
  for (const QString& candidate : ListCradlePorts()) {
    if (Probe(candidate)) {
      portName_ = candidate;
      return true;
    }
    if (port_.LastOpenError() != 0)
      failures << PortOpenFailureText(candidate, port_.LastOpenError());
  }
  for (const QString& left : UnmarkedAdapters())
    failures << PortText::NotMarked.arg(left);
  failures.prepend(QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "No cradle found.")));
  *reason = failures.join(QLatin1Char(' '));
  return false;
}

CradleSession::PagerWait CradleSession::WaitForPager(int ticks)
{
  if (pagerReady_)
    return PagerWait::Ready;
  if (cradleGone_)
    return PagerWait::CradleGone;
  // Ask now rather than at the next silent period.
  session_.LastIdentity = {};
  link_.PollNow();
  // An identity judged and not accepted is a refused pager: said at once,
  // not after the waits for one that would never come.
  const auto refused = [this] { return !pagerReady_ && session_.LastIdentity.code >= 0; };
  RunUntil([&] { return pagerReady_ || refused(); }, ticks);
  if (pagerReady_)
    return PagerWait::Ready;
  if (cradleGone_)
    return PagerWait::CradleGone;
  return refused() ? PagerWait::Unsupported : PagerWait::None;
}

bool CradleSession::WaitForRemoval(int ticks)
{
  // Not the transfer menus going off: a refused pager never had them on,
  // and a time-out turns them off with the pager still in the cradle.
  return RunUntil([this] { return link_.PagerTakenOut(); }, ticks);
}

bool CradleSession::Read()
{
  return RunCommand([this] { session_.ReadFromPagerClick(); });
}

bool CradleSession::Write()
{
  return RunCommand([this] { session_.WriteToPagerClick(); });
}

std::optional<HeldAddress> CradleSession::SetHeldByAPager(const std::vector<uint32_t>& addresses)
{
  Registry* registry = session().PagerRegistry;
  if (registry == nullptr)
    return std::nullopt;
  for (const uint32_t address : addresses)
    if (const auto holder = registry->HolderOf(address, QString()))
      if (const HeldAddress held{address, *holder}; !MayWriteHeldAddresses({held}))
        return held;
  return std::nullopt;
}

QString CradleSession::WriteFailure() const
{
  if (!lines_.isEmpty())
    return lines_.last();
  switch (lastWriteEnd_) {
  case WriteEnd::Refused:
    return QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "Not written: an address is empty or not permitted."));
  case WriteEnd::Stopped:
    return LogMessages[MsgCancelled];
  default:
    return QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Not written."));
  }
}
