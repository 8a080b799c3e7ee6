#pragma once

// The record of a series: one CSV line per pager put in, appended to a
// file that is opened before the first pager and refused at once when it
// cannot be written. Each line reaches the disk before the series goes on.

#include <QFile>
#include <QString>
#include <QStringList>

class SeriesJournal {
public:
  // Opens (or makes) the journal and writes its header into an empty one
  // (with a last column naming each pager's cradle, for a series on
  // several); false with the reason when it cannot be written. Only a
  // regular file.
  bool Open(const QString& path, QString* reason, bool withCradle = false);
  bool IsOpen() const { return file_.isOpen(); }
  // One pager's line, each cell as a spreadsheet must read it; false with
  // the reason when it did not reach the disk.
  bool Append(const QStringList& cells, QString* reason);

private:
  bool Write(const QByteArray& text, QString* reason);

  QFile file_;
};
