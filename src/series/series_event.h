#pragma once

// What a series tells whoever shows it, one event at a time: the command
// line prints each as a line (or one JSON object a line), the window's
// Series panel as its cradle's row. The same events on one cradle and on
// several, each field always of the same type.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>

enum class SeriesEventKind : uint8_t {
  PutIn,        // a cradle waits for a pager
  NotSupported, // a pager of another kind: taken out
  NotNeeded,    // the series has all it needs: the pager is taken out
  PassedOver,   // a set pagers already hold goes to nobody
  Writing,      // a pager was given its set; the write runs
  Backup,       // where the pager's memory before the write went
  Programmed,   // written and verified
  Failed,       // not programmed, with the reason
  Ended,        // the series ends early: the next pager would fail alike
  CradleGone,   // the cradle's port hung up; it is waited for
  CradleBack,   // the cradle answers again
  RegistryAway, // the registry's server cannot reserve: no set is handed out
  RegistryBack, // it can again
  Summary,      // the series is over
};

struct SeriesEvent {
  SeriesEventKind kind = SeriesEventKind::Summary;
  // The cradle it happened at, counted from 1, and its port; 0 and none for
  // an event of the whole series.
  int cradle = 0;
  QString port{};
  // The event as a line, in the program's own words, without the cradle's
  // label.
  QString text{};
  // The pager's number; for PutIn the number the next pager accepted gets.
  int pager = 0;
  QString serial{};       // Programmed: written; Failed: as read
  QString serialBefore{}; // Programmed: as read
  QStringList addresses{};
  QString reason{}; // Failed, Ended, RegistryAway, PassedOver
  QString file{};   // Backup
  // NotSupported: what the pager said of itself.
  int identity = -1;
  QString firmware{};
  // Failed: the pager began storing, and may hold its set.
  bool mayHold = false;
  int programmed = 0; // Summary
  int failed = 0;     // Summary
};

// The event's name in JSON ("put in", "programmed", ...).
QString SeriesEventName(SeriesEventKind kind);
// The event as one JSON object: "event", "cradle" and "port" for a
// cradle's event, and the fields of its kind.
QJsonObject SeriesEventJson(const SeriesEvent& event);
