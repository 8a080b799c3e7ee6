#pragma once

// What pagerprog-cli prints, and how: results on standard output (a line,
// or with --json an object), log lines and errors on standard error, the
// progress line of a transfer, and the log lines of a file operation held
// until its outcome is known. Every line reaches the terminal through it,
// with its control characters shown visibly: file names and serials are
// outside text.

#include "base/outcome.h"
#include "cli/progress_line.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

// A failure as one line: the file, what went wrong, and the system's word
// on it where there is one.
QString Described(const Outcome& failure, const QString& path);

// A JSON value as text (on one line unless indented). Control characters
// are escaped as JSON escapes them, those QJsonDocument leaves raw (DEL and
// the C1 controls) too: the output stays safe on a terminal.
QByteArray SafeJson(const QJsonDocument& document,
                    QJsonDocument::JsonFormat format = QJsonDocument::Compact);

// Whether Held says a successful operation's own line, or leaves it to the
// caller (a batch says "Saved data to" once the file is in place).
enum class OwnLine : uint8_t { OnSuccess, Later };

class Terminal {
public:
  // -q: no log lines. --json: results as JSON.
  bool quiet = false;
  bool json = false;

  void Out(const QString& text);
  void Err(const QString& text);
  // One result, as a line of text or (--json) an object on a line of its own.
  void Say(const QString& text, const QJsonObject& object);
  void PrintJson(const QJsonDocument& document,
                 QJsonDocument::JsonFormat format = QJsonDocument::Compact);
  // A JSON text written as it is made, without its line's end (a list of
  // any length).
  void PrintJsonPart(const QByteArray& text);
  // A log line, as the window's log shows it (held while an operation runs).
  void PrintLogLine(const QString& line);
  // Runs a file operation with its log lines held: on success they are
  // printed as they came; on failure the lines that say the failure are
  // left to the caller, who says it once (SayFailed), naming the file.
  Outcome Held(const std::function<Outcome()>& operation, OwnLine own = OwnLine::OnSuccess);
  // The lines said from now until Release, held back from the terminal
  // (what a rule said while a --set value went in).
  void Hold();
  QStringList Release();
  // Forgets what was held so far.
  void ClearHeld();
  // Says a file operation's failure, once: a line the operations before it
  // left to print that says the same goes.
  void SayFailed(const Outcome& failure, const QString& path);
  // An error report of the toolkit: a log line of the operation that made it.
  void Report(const QString& message);
  // Blocks done and the time left, on one line of a terminal (when standard
  // error is one and the log is not quiet).
  bool ShowsProgress() const;
  void PrintProgress(TransferStep step, int done);
  // What is still to print, printed.
  void Flush();

private:
  void PrintLine(FILE* stream, const QString& text);
  void FlushPending();
  void EndProgressLine();

  ProgressLine progressLine_;
  // Started at the first progress shown: the line's times count from it.
  QElapsedTimer clock_;
  // The log lines of finished file operations not yet printed: printed
  // before any other line, unless a later failure says one of them itself
  // (an error report at the load that the save then fails on).
  QStringList pending_;
  // The log lines of a file operation while it runs.
  std::optional<QStringList> held_;
};
