/*
 * Turns link frames and port events into lines of a tab-separated text file. Sent, Received, Junk
 * and Event all end in Line, which stamps the time from clock_ and writes only while file_ is
 * open, so calls before Open or after Close do nothing. FrameMeaning supplies the last field of a
 * frame's line from its arguments alone. A failed write closes the file, and later lines are
 * dropped until the next Open.
 */
#include "link/link_trace.h"

#include "base/append_file.h"
#include "base/log_messages.h"
#include "link/frames.h"

#include <QDateTime>

#include <cerrno>

namespace {

// The prefix is joined after toUpper(), which keeps its x small: 0x6f gives "0x6F".
QString Hex(uint8_t b)
{
  return QStringLiteral("0x") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString FrameMeaning(const uint8_t* frame, int count, bool sent)
{
  // Two sync bytes, command and length must be there before frame[3] may be read.
  if (count < 4)
    return QStringLiteral("short frame");
  const uint8_t command = frame[2];
  const int length = frame[3];
  const uint8_t* data = frame + 4;
  // Direction decides the meaning: 0x63 sent asks for a block, 0x63 received carries one.
  if (sent) {
    switch (command) {
    case CmdStatusPoll:
      return QStringLiteral("status poll");
    case CmdIdentify:
      return QStringLiteral("identify");
    case CmdEnd:
      return QStringLiteral("end");
    default:
      break;
    }
    if (command >= CmdReadBlock && command <= CmdReadBlock + 15)
      return QStringLiteral("read request ") + Hex(command);
    if (command >= CmdWriteBlock && command <= CmdWriteBlock + 15)
      return QStringLiteral("write block ") + Hex(command);
    return QStringLiteral("command ") + Hex(command);
  }
  switch (ClassifyFrame(command)) {
  case FrameClass::PagerAbsent:
    return QStringLiteral("status: no pager");
  case FrameClass::PagerPresent:
    return QStringLiteral("status: pager present");
  case FrameClass::Identity: {
    QString text = QStringLiteral("identity");
    // Bounded by the length byte and by count: with length 3 but count 5, only data[0] is read.
    for (int i = 0; i < length && 4 + i < count; ++i)
      text += QLatin1Char(' ') + QString::number(data[i]);
    return text;
  }
  case FrameClass::WriteSucceeded:
    return QStringLiteral("stored");
  case FrameClass::WriteFailed:
    return QStringLiteral("store failed");
  case FrameClass::VerifySucceeded:
    return QStringLiteral("verified");
  case FrameClass::VerifyFailed:
    return QStringLiteral("verify failed");
  case FrameClass::ReadBlock:
    return QStringLiteral("read block ") + Hex(command);
  case FrameClass::WriteAck:
    return QStringLiteral("ack ") + Hex(command);
  case FrameClass::None:
    break;
  }
  return QStringLiteral("frame ") + Hex(command);
}

bool LinkTrace::Open(const QString& path, QString* reason, const QString& port)
{
  // A trace already running ends here even if the new file cannot be opened; path() then still
  // names the old one.
  Close();
  if (!OpenForAppend(path, file_, reason))
    return false;
  path_ = path;
  // Runs appended to one file are told apart by this line, which is the
  // trace's time 0 however long it took to make.
  const QString started =
      QStringLiteral("trace started %1 by %2 %3, port %4")
          .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate),
               QString::fromLocal8Bit(program_invocation_short_name),
               QString::fromLatin1(AboutText), port.isEmpty() ? QStringLiteral("closed") : port);
  clock_.start();
  // A file that takes not even this line (a full disk) stops the trace as
  // any line would: onFailure says so with the reason, and what was to be
  // traced goes on without it.
  Line("port", nullptr, 0, started, 0);
  // Also reached when the first line failed and closed the file; IsOpen() tells.
  return true;
}

void LinkTrace::Close()
{
  if (file_.isOpen())
    file_.close();
}

void LinkTrace::Sent(const uint8_t* frame, int count)
{
  Line("out", frame, count, FrameMeaning(frame, count, true));
}

void LinkTrace::Received(const uint8_t* frame, int count, bool crcGood)
{
  const QString meaning = FrameMeaning(frame, count, false);
  Line("in", frame, count, crcGood ? meaning : meaning + QStringLiteral(", CRC bad"));
}

void LinkTrace::Junk(const uint8_t* bytes, int count)
{
  Line("in", bytes, count,
       count == 1 ? QStringLiteral("junk 1 byte") : QStringLiteral("junk %1 bytes").arg(count));
}

void LinkTrace::Event(const QString& what)
{
  Line("port", nullptr, 0, what);
}

void LinkTrace::Line(const char* direction, const uint8_t* bytes, int count, const QString& meaning,
                     qint64 at)
{
  if (!file_.isOpen())
    return;
  // Zero is a real time, the first line's; only a negative value asks for the clock.
  QByteArray line = QByteArray::number(at >= 0 ? at : clock_.elapsed()) + '\t' + direction + '\t';
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      line += ' ';
    line += QByteArray::number(bytes[i], 16).rightJustified(2, '0').toUpper();
  }
  line += '\t' + meaning.toUtf8() + '\n';
  // Each line reaches the file at once: a trace is read after things went
  // wrong, perhaps after a crash.
  if (file_.write(line) != line.size() || !file_.flush()) {
    // Reason and path are copied first: close() clears the error text, and onFailure may call
    // Open, which changes path_. With the file closed before the call, a handler that logs an
    // event cannot recurse into this branch.
    const QString reason = file_.errorString();
    const QString path = path_;
    file_.close();
    if (onFailure)
      onFailure(path, reason);
  }
}
