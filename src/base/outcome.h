#pragma once

// What an operation came to: success, or failure with the line it logged
// (empty where the operation stops silently, as a save does on an empty
// frame field). A caller without a window acts on it; the window has
// already shown the line in its log.

#include <QString>

struct Outcome {
  bool ok = true;
  // The log line the operation ended with, on success too ("Saved data to
  // ...").
  QString line;
  // Why it failed in the system's words ("No such file or directory"),
  // where the line does not say; not logged, for callers that print it.
  QString reason = {};

  static Outcome Success(QString line = {}) { return {true, std::move(line)}; }
  static Outcome Failure(QString line = {}, QString reason = {})
  {
    return {false, std::move(line), std::move(reason)};
  }
  explicit operator bool() const { return ok; }
};
