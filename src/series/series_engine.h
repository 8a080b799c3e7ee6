#pragma once

// A series of pagers on one cradle or several at once: one session per
// cradle (its own form loaded from the file, its own link and port), all
// ticked by one timer on this thread, so that the technician fills one
// cradle while the others write. One allocator hands out the pager numbers,
// addresses and serials to whichever pager is accepted first, in any
// cradle; with a registry each set is reserved there first. The command
// line and the window are two views of it: it says what happens through
// SeriesEvent and knows no terminal and no widget.

#include "link/pager_link.h"
#include "series/series_event.h"
#include "session/pager_session.h"

#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CradleSession;
class SettingsForm;

struct SeriesOptions {
  int count = 0;                 // pagers to handle; 0: until stopped
  int step = 0;                  // each address moves on by this per pager
  int serialStep = 0;            // the serial moves on by this per pager
  QString journalPath;           // a line per pager
  QStringList ports;             // the cradles' ports; none: the first that answers
  bool allCradles = false;       // and every cradle found, now and later
  bool registryRequired = false; // a pager not recorded stops the series
  // Told with each wait that only a stop ends ("Ctrl+C ends the series").
  QString howToStop;
  // Each cradle is asked at Start, which waits for the answers and refuses
  // when none comes (the command line); otherwise each is asked within
  // the ticks, and one that does not answer shows as gone (the window).
  bool askAtStart = true;
  int tickMs = PagerLink::kTickMs;
};

// What the series needs of the program around it.
struct SeriesHooks {
  // A cradle's session as the program's settings ask (registry, repair,
  // backups); false when the series cannot start (the reason said).
  std::function<bool(CradleSession&)> configure;
  // Loads the file into a form and applies what is set on top; false when
  // it cannot (the reason said).
  std::function<bool(SettingsForm&)> prepare;
  std::function<void(const SeriesEvent&)> event;
  // A failure of the series itself.
  std::function<void(const QString& text)> err;
  // A cradle's log line, with the cradle it came from (counted from 1).
  std::function<void(int cradle, const QString& port, const QString& line)> logLine;
  // A running transfer's blocks done.
  std::function<void(int cradle, TransferStep step, int blocksDone)> progress;
};

// Where one cradle of the series stands, for a view that shows them all.
struct SeriesCradle {
  enum class State : uint8_t {
    WaitPager, // a pager is put in
    Writing,   // its set handed out, the write running
    TakeOut,   // done or refused: the pager is taken out
    Gone,      // the port hung up or never answered; asked again now and then
    Probing,   // asking the port for its cradle
  };
  int index = 0; // counted from 1
  QString port;
  State state = State::WaitPager;
  int pager = 0; // the pager being written, or the last one
};

// A cradle as every line of a series on several names it: "[2 ttyUSB1]".
QString CradleLabel(int index, const QString& port);

class SeriesEngine {
public:
  enum Exit : int { Ok = 0, Failed = 1, NoCradle = 3 };

  SeriesEngine(SeriesOptions options, SeriesHooks hooks);
  ~SeriesEngine();
  SeriesEngine(const SeriesEngine&) = delete;
  SeriesEngine& operator=(const SeriesEngine&) = delete;

  // Loads the forms, opens the journal and asks the cradles; the exit code
  // when the series cannot start (said through err), none when it runs.
  std::optional<int> Start();
  // Once each tick: every cradle's link and step.
  void Tick();
  // Enough pagers handled, or ending and no write left running.
  bool Finished() const;
  // As Stop in every cradle: each running write ends now (its pager said
  // and journaled); Finished() holds after.
  void Stop();
  // Gives up what was reserved and not written and says the summary; the
  // exit code (0 all programmed, 1 a pager failed or the series could not
  // go on).
  int End();

  // The longest that one tick of every cradle's link has taken, in
  // nanoseconds (the records and the journal come after the links).
  qint64 LongestLinkTickNs() const;
  // Several cradles: every line and the journal name their cradle.
  bool Several() const;
  std::vector<SeriesCradle> Cradles() const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The command line's series: Start, a timer ticking until it is finished
// or CradleSession::StopRequested(), then End; the exit code.
int RunSeries(const SeriesOptions& options, const SeriesHooks& hooks);
