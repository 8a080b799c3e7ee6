#pragma once

// A cradle and its pager driven without the window (by a series, or a
// command of the command line): the window's own session and link over the
// real serial port, its tick run by whoever drives it, or by a timer inside
// a local event loop until a step is done.

#include "link/link_trace.h"
#include "link/pager_link.h"
#include "link/serial_port.h"
#include "session/pager_session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SettingsForm;

// A refused pager as the user needs it told: what it said of itself.
QString UnsupportedText(const PagerSession::Identity& id);

class CradleSession : public SessionHost {
public:
  // tickMs: the link's tick period; every wait below is a count of ticks.
  // The form is best made FormUse::Unseen: nobody sees it, and it keeps no
  // log view, however long the run.
  explicit CradleSession(SettingsForm& form, int tickMs = PagerLink::kTickMs);
  ~CradleSession() override;

  // Opens the given port, or the first listed cradle port whose cradle
  // answers its poll. False with the reason when there is none.
  bool Connect(const QString& port, QString* reason);
  // How a wait for a pager ended.
  enum class PagerWait : uint8_t {
    Ready,       // a supported pager identified itself
    None,        // none came in time, or a stop was requested
    Unsupported, // a pager identified itself and was refused (LastIdentity())
    CradleGone,  // the cradle's port hung up
  };
  // Asks the cradle at once whether a pager sits in it and waits until one
  // has identified itself, up to `ticks` (forever when negative).
  PagerWait WaitForPager(int ticks);
  // Waits until the cradle reports the pager taken out.
  bool WaitForRemoval(int ticks);
  // The cradle's port hung up (unplugged, or the far end closed): every
  // wait and transfer ends at once, "Vodoreruze disconnected." logged.
  bool CradleGone() const { return cradleGone_; }
  // The window's Read and Write commands, run to their end; true when the
  // read was accepted or the pager stored and verified the image.
  bool Read();
  bool Write();
  // How the last write ended.
  WriteEnd LastWriteEnd() const { return lastWriteEnd_; }
  // Why the last write failed, as a line: what the log said last, or the
  // refusal that said nothing.
  QString WriteFailure() const;

  // The same steps without waiting, for a caller that drives several
  // cradles from one timer and calls Tick() for each at every tick: the
  // link's tick (TickLink) and then what the session put off until after
  // it (RunDeferred: the rest of a write once its read ahead has ended).
  void Tick();
  void TickLink();
  void RunDeferred();
  bool PagerReady() const { return pagerReady_; }
  // The pager that identified itself last has been taken out.
  bool PagerTakenOut() const { return link_.PagerTakenOut(); }
  // Asks the cradle at once whether a pager sits in it.
  void AskForPager();
  // A pager identified itself since the last ask and was refused.
  bool PagerRefused() const { return !pagerReady_ && session_.LastIdentity.code >= 0; }
  // Starts the window's Write command; CommandEnded() tells how it ended,
  // once it has, and its record is made then.
  void StartWrite();
  std::optional<bool> CommandEnded();
  // As Stop: the running command ends, "Operation cancelled." logged.
  void StopCommand();
  // Opens the port again and asks for the cradle; ProbeStep() at each tick
  // says whether it answered (true), or gave up (false), or is still asked.
  void BeginProbe();
  std::optional<bool> ProbeStep();
  // The port BeginProbe opens, for a cradle not yet connected.
  void SetPort(const QString& port) { portName_ = port; }

  // Traces the link into the file; false with the reason.
  bool StartTrace(const QString& path, QString* reason);
  // Set from a signal handler: the running step stops as Stop stops it.
  static void RequestStop();
  static bool StopRequested();

  // What the last pager to identify itself said of itself.
  const PagerSession::Identity& LastIdentity() const { return session_.LastIdentity; }
  // Firmware of the pager that identified itself.
  int FirmwareMajor() const;
  int FirmwareMinor() const;
  const QString& PortName() const { return portName_; }
  // Log lines since the last command began.
  const QStringList& Lines() const { return lines_; }

  // SessionHost.
  void SetTransferMenus(bool on) override { pagerReady_ = on; }
  void SetMainMenus(bool) override {}
  bool RepairTicked() const override { return repair; }
  void TransferProgress(TransferStep step, int blocksDone) override;
  void ReadCommandEnded(ReadResult result) override;
  void WriteCommandEnded(WriteEnd end) override;
  void ContinueWrite(const std::function<void()>& rest) override { deferred_ = rest; }
  bool MayWriteHeldAddresses(const std::vector<HeldAddress>& held) override
  {
    return mayWriteHeld && mayWriteHeld(held);
  }
  // An address of the set that a pager in service holds and that may not
  // be written held: a set a series passes over, as one another series
  // reserved, rather than fail its pager on.
  std::optional<HeldAddress> SetHeldByAPager(const std::vector<uint32_t>& addresses);

  // Writes as the window does with Help > Repair ticked: the hardware
  // settings from the form, the pager's read kept for the backup only.
  bool repair = false;

  // Every log line as it comes, and the transfer's progress (blocks done).
  std::function<void(const QString&)> echo;
  // Whether addresses other pagers hold may be written (none: refused).
  std::function<bool(const std::vector<HeldAddress>&)> mayWriteHeld;
  std::function<void(TransferStep step, int blocksDone)> progress;

  PagerSession& session() { return session_; }
  PagerLink& link() { return link_; }

private:
  // Runs the tick until done() holds; false after `ticks` (never when
  // negative) or on a stop request.
  bool RunUntil(const std::function<bool()>& done, int ticks);
  // Runs a command until the session says it ended; false when it was
  // stopped.
  bool RunCommand(const std::function<void()>& start);
  bool Probe(const QString& port);
  // Whether the port hung up; if so the link and the session are told.
  bool NoticeHangUp();

  SettingsForm& form_;
  RxRing ring_;
  SerialPort port_{ring_};
  PagerSession session_;
  PagerLink link_;
  LinkTrace trace_;
  QString portName_;
  QStringList lines_;
  int tickMs_;
  bool pagerReady_ = false;
  bool cradleGone_ = false;
  bool recorded_ = false;
  int probeTicks_ = -1; // ticks into a probe; -1: none running
  std::function<void()> deferred_;
  // How the running read or write command ended, once it has.
  std::optional<bool> commandOk_;
  WriteEnd lastWriteEnd_ = WriteEnd::Stopped;
};
