#pragma once

// A cradle and its pager driven from the command line: the window's own
// session and link over the real serial port, the link's 40 ms tick run by
// a timer inside a local event loop until a step is done.

#include "link/link_trace.h"
#include "link/pager_link.h"
#include "link/serial_port.h"
#include "session/pager_session.h"

#include <QString>
#include <QStringList>

#include <functional>

class SettingsForm;

class CradleSession : public SessionHost {
public:
  explicit CradleSession(SettingsForm& form);
  ~CradleSession() override;

  // Opens the given port, or the first listed cradle port whose cradle
  // answers its poll. False with the reason when there is none.
  bool Connect(const QString& port, QString* reason);
  // Asks the cradle at once whether a pager sits in it and waits until one
  // has identified itself, up to ms (forever when negative). False: none.
  bool WaitForPager(int ms);
  // Waits until the cradle reports the pager taken out.
  bool WaitForRemoval(int ms);
  // The window's Read and Write commands, run to their end; true when the
  // read was accepted or the pager stored and verified the image.
  bool Read();
  bool Write();

  // Traces the link into the file; false with the reason.
  bool StartTrace(const QString& path, QString* reason);
  // Set from a signal handler: the running step stops as Stop stops it.
  static void RequestStop();
  static bool StopRequested();

  // Firmware of the pager that identified itself.
  int FirmwareMajor() const;
  int FirmwareMinor() const;
  const QString& PortName() const { return portName_; }
  // Log lines since the last command began.
  const QStringList& Lines() const { return lines_; }

  // SessionHost.
  void SetTransferMenus(bool on) override { pagerReady_ = on; }
  void SetMainMenus(bool) override {}
  bool RepairTicked() const override { return false; }

  // Every log line as it comes, and the transfer's progress (blocks done).
  std::function<void(const QString&)> echo;
  std::function<void(int blocksDone)> progress;

  PagerSession& session() { return session_; }
  PagerLink& link() { return link_; }

private:
  // Runs the tick until done() holds; false after ms (never when negative)
  // or on a stop request.
  bool RunUntil(const std::function<bool()>& done, int ms);
  bool Probe(const QString& port);

  SettingsForm& form_;
  RxRing ring_;
  SerialPort port_{ring_};
  PagerSession session_;
  PagerLink link_;
  LinkTrace trace_;
  QString portName_;
  QStringList lines_;
  bool pagerReady_ = false;
  bool pagerGone_ = false;
};
