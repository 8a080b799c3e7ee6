#pragma once

// A series on several cradles at once: one session per cradle (its own
// form loaded from the file, its own link and port), all ticked by one
// timer on this thread, so that the technician fills one cradle while the
// others write. One allocator hands out the pager numbers, addresses and
// serials to whichever pager is accepted first, in any cradle.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class CradleSession;
class SettingsForm;

struct GangOptions {
  QString input;                 // the settings file every pager gets
  int count = 0;                 // pagers to handle; 0: until Ctrl+C
  int step = 0;                  // each address moves on by this per pager
  int serialStep = 0;            // the serial moves on by this per pager
  QString journalPath;           // a line per pager, with its cradle
  QStringList ports;             // the cradles' ports
  bool allCradles = false;       // and every cradle found, now and later
  bool registryRequired = false; // a pager not recorded stops the series
  int tickMs = 40;
};

// What the series needs of the command line around it.
struct GangHooks {
  // The options' settings for a cradle (registry, repair, backups).
  std::function<void(CradleSession&)> configure;
  // Loads the file into a form and applies the --set options; false when
  // it cannot (the reason said).
  std::function<bool(SettingsForm&)> prepare;
  // A line of the series for standard output (and its JSON fields).
  std::function<void(const QString& text, const QJsonObject& fields)> say;
  // A failure of the series itself, for standard error.
  std::function<void(const QString& text)> err;
  // A cradle's log line, its cradle named.
  std::function<void(const QString& line)> logLine;
};

// Runs the series until `count` pagers are handled, a failure every pager
// would meet, or a stop request; returns the exit code (0 all programmed,
// 1 a pager failed or the series could not go on, 3 no cradle at all).
int RunGangSeries(const GangOptions& options, const GangHooks& hooks);
