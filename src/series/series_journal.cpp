#include "series/series_journal.h"

#include "base/append_file.h"
#include "base/spreadsheet_cell.h"
#include "base/visible_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

bool SeriesJournal::Open(const QString& path, QString* reason, bool withCradle)
{
  // The fleet's subscriber data: the owner's alone.
  if (!OpenForAppend(path, file_, reason, FileAccess::OwnerOnly))
    return false;
  if (file_.size() > 0)
    return true;
  QStringList header{"time", "pager number", "serial number"};
  for (int n = 1; n <= 8; ++n)
    header << QStringLiteral("address %1").arg(n);
  header << "outcome";
  if (withCradle)
    header << "cradle";
  // The serial the pager was given, and the key of its record in the
  // registry: an import knows the same write by it.
  header << "serial written"
         << "record";
  return Write(header.join(',').toUtf8() + "\r\n", reason);
}

bool SeriesJournal::Append(const QStringList& cells, QString* reason)
{
  QStringList written;
  // A serial or a reason is outside text: its control characters made
  // visible, as on the terminal, and no formula a spreadsheet would run.
  for (const QString& cell : cells)
    written << SpreadsheetCell(VisibleText(cell));
  return Write(written.join(',').toUtf8() + "\r\n", reason);
}

bool SeriesJournal::Write(const QByteArray& text, QString* reason)
{
  // The line reaches the disk before the next pager: a record that a
  // power cut can take is no record.
  if (file_.write(text) != text.size() || !file_.flush()) {
    if (reason)
      *reason = file_.errorString();
    return false;
  }
  if (::fdatasync(file_.handle()) != 0) {
    if (reason)
      *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  return true;
}
