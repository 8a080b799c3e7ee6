/*
 * Keeps results, errors, log lines and the progress line from mixing on a terminal. Lines said
 * while an operation runs gather in held_; when it ends, Held moves those worth saying to
 * pending_. Out and Err print pending_ ahead of their own text, and an open progress line is ended
 * before other output starts.
 */
#include "cli/terminal.h"

#include "base/visible_text.h"

#include <unistd.h>
#include <utility>

// With path "a.dat", line "Cannot open" and reason "Not found" this gives "a.dat: Cannot open (Not
// found)". A line that already contains the path does not get it a second time.
QString Described(const Outcome& failure, const QString& path)
{
  QString text = path.isEmpty() || failure.line.contains(path)
                     ? failure.line
                     : QStringLiteral("%1: %2").arg(path, failure.line);
  if (!failure.reason.isEmpty())
    text += QStringLiteral(" (%1)").arg(failure.reason);
  return text;
}

QByteArray SafeJson(const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
  QString text = QString::fromUtf8(document.toJson(format));
  if (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() >= 0x7F && c.unicode() <= 0x9F)
      safe += QStringLiteral("\\u%1").arg(unsigned(c.unicode()), 4, 16, QLatin1Char('0'));
    else
      safe += c;
  }
  return safe.toUtf8();
}

// Ends a progress line before anything else is printed.
void Terminal::EndProgressLine()
{
  if (progressLine_.IsOpen()) {
    std::fputs(progressLine_.Break().toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
  }
}

void Terminal::PrintLine(FILE* stream, const QString& text)
{
  EndProgressLine();
  std::fprintf(stream, "%s\n", VisibleText(text).toLocal8Bit().constData());
  // Flushed at once so that lines sent to the two streams appear in the order they were said.
  std::fflush(stream);
}

void Terminal::FlushPending()
{
  for (const QString& line : std::exchange(pending_, {}))
    PrintLine(stderr, line);
}

void Terminal::Err(const QString& text)
{
  FlushPending();
  PrintLine(stderr, text);
}

void Terminal::Out(const QString& text)
{
  FlushPending();
  PrintLine(stdout, text);
}

void Terminal::PrintJson(const QJsonDocument& document, QJsonDocument::JsonFormat format)
{
  EndProgressLine();
  std::fprintf(stdout, "%s\n", SafeJson(document, format).constData());
}

void Terminal::PrintJsonPart(const QByteArray& text)
{
  EndProgressLine();
  std::fputs(text.constData(), stdout);
}

void Terminal::Say(const QString& text, const QJsonObject& object)
{
  if (json)
    PrintJson(QJsonDocument(object));
  else
    Out(text);
}

void Terminal::PrintLogLine(const QString& line)
{
  if (held_)
    *held_ << line;
  else if (!quiet)
    Err(line);
}

Outcome Terminal::Held(const std::function<Outcome()>& operation, OwnLine own)
{
  // There is one buffer, shared with Hold: starting an operation drops whatever was held before
  // it.
  held_.emplace();
  Outcome outcome = Outcome::Failure();
  try {
    outcome = operation();
  } catch (...) {
    // A number that is no number ends the operation: its lines so far are
    // said, and the error after them, once, by the guard around it.
    if (!quiet)
      pending_ += *held_;
    held_.reset();
    throw;
  }
  QStringList lines = std::move(*held_);
  held_.reset();
  // Only lines equal to the outcome's line are dropped; the others stay as context for the
  // failure.
  if (!outcome || own == OwnLine::Later)
    lines.removeAll(outcome.line);
  if (!quiet)
    pending_ += lines;
  return outcome;
}

void Terminal::Hold()
{
  held_.emplace();
}

QStringList Terminal::Release()
{
  QStringList lines = held_ ? std::move(*held_) : QStringList();
  held_.reset();
  return lines;
}

void Terminal::ClearHeld()
{
  if (held_)
    held_->clear();
}

void Terminal::SayFailed(const Outcome& failure, const QString& path)
{
  // Taken out before Err, which prints the pending lines first and would otherwise say the failure
  // twice.
  pending_.removeAll(failure.line);
  Err(Described(failure, path));
}

void Terminal::Report(const QString& message)
{
  // Unlike a log line, a report made while nothing is held is printed even when quiet is set.
  if (held_)
    *held_ << message;
  else
    Err(message);
}

bool Terminal::ShowsProgress() const
{
  return !quiet && isatty(STDERR_FILENO);
}

void Terminal::PrintProgress(TransferStep step, int done)
{
  if (!ShowsProgress())
    return;
  if (!clock_.isValid())
    clock_.start();
  std::fputs(progressLine_.Update(step, done, clock_.elapsed()).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

void Terminal::Flush()
{
  FlushPending();
  std::fflush(stdout);
  std::fflush(stderr);
}
