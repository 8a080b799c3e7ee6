/*
 * Drives a pager session and its link without a window: a step sets the link going, then RunUntil
 * ticks it in a local event loop until a condition holds, time runs out or a stop is requested.
 * Results come back through pagerReady_, which the session sets as its host's menus, and through
 * the log lines kept in lines_. Connect has to succeed first, since it leaves the port open for
 * the waits and transfers.
 */
#include "cli/cradle_session.h"

#include "base/log_messages.h"
#include "link/port_diagnosis.h"
#include "link/port_discovery.h"
#include "settings/settings_form.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <atomic>

namespace {

// Shared by all sessions and never cleared here: once set, a later wait whose condition does not
// already hold ends at its first tick.
std::atomic<bool> stopRequested{false};

// How long a cradle has to answer its poll.
constexpr int kProbeMs = 1500;

} // namespace

CradleSession::CradleSession(SettingsForm& form)
    : form_(form), session_(form.fields(), *this),
      link_(session_, port_, ring_, form.fields().image)
{
  // Session and link need each other, so the link is built with the session and handed back to it
  // here.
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
  return trace_.Open(path, reason);
}

int CradleSession::FirmwareMajor() const
{
  return form_.fields().PagerFirmwareMajor;
}

int CradleSession::FirmwareMinor() const
{
  return form_.fields().PagerFirmwareMinor;
}

bool CradleSession::RunUntil(const std::function<bool()>& done, int ms)
{
  // A condition that already holds succeeds without a tick, even after a stop request.
  if (done())
    return true;
  QEventLoop loop;
  QTimer tick;
  tick.setInterval(40);
  bool finished = false;
  // No block count is -1, so a first value of 0 is reported too.
  int shown = -1;
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    link_.Tick();
    if (progress && form_.fields().TransferRunning) {
      const int done = form_.fields().widget("ProgressBar1")->property("value").toInt();
      if (done != shown)
        progress(shown = done);
    }
    // Tested before the stop flag: a step that completes in the same tick as a stop request still
    // counts as finished.
    if (done()) {
      finished = true;
      loop.quit();
    } else if (stopRequested) {
      loop.quit();
    }
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  tick.start();
  if (ms >= 0)
    limit.start(ms);
  loop.exec();
  return finished;
}

bool CradleSession::Probe(const QString& port)
{
  link_.ClosePort();
  if (!link_.OpenPort(port.toStdString()))
    return false;
  link_.BeginProbe();
  // 1500 ms gives the cradle about 37 ticks of 40 ms to answer.
  const bool answered = RunUntil([this] { return link_.ProbeAnswered(); }, kProbeMs);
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
    *reason = port_.LastOpenError() != 0 ? PortOpenFailureText(port, port_.LastOpenError())
                                         : QStringLiteral("No cradle answers on %1.").arg(port);
    return false;
  }
  QStringList failures;
  for (const QString& candidate : ListCradlePorts()) {
    if (Probe(candidate)) {
      portName_ = candidate;
      return true;
    }
    // A port that opened but stayed silent adds no reason of its own.
    if (port_.LastOpenError() != 0)
      failures << PortOpenFailureText(candidate, port_.LastOpenError());
  }
  failures.prepend(QStringLiteral("No cradle found."));
  *reason = failures.join(QLatin1Char(' '));
  return false;
}

bool CradleSession::WaitForPager(int ms)
{
  if (pagerReady_)
    return true;
  // Ask now rather than at the next silent period.
  if (link_.State() != LinkStates::Identify)
    link_.ForceState(LinkStates::Identify);
  // One tick short of the silence limit, so the next tick reaches it.
  link_.SilenceTicks = PagerLink::kSilenceTicks - 1;
  return RunUntil([this] { return pagerReady_; }, ms);
}

bool CradleSession::WaitForRemoval(int ms)
{
  return RunUntil([this] { return !pagerReady_; }, ms);
}

bool CradleSession::Read()
{
  // Emptied first, or the success line of an earlier read would pass for this one's.
  lines_.clear();
  session_.ReadFromPagerClick();
  // Idle only says the read has ended, well or badly; the log line decides which. With no time
  // limit, false here means a stop was requested.
  if (!RunUntil([this] { return link_.State() == LinkStates::Idle; }, -1)) {
    session_.read_write_stopClick();
    return false;
  }
  return lines_.contains(LogMessages[MsgReadOk]);
}

bool CradleSession::Write()
{
  lines_.clear();
  session_.WriteToPagerClick();
  // An idle link is not enough: the wait goes on while TransferRunning is still set.
  if (!RunUntil(
          [this] { return link_.State() == LinkStates::Idle && !form_.fields().TransferRunning; },
          -1)) {
    session_.read_write_stopClick();
    return false;
  }
  return lines_.contains(LogMessages[MsgWriteCompleted]);
}
