#include "registry/registry_import.h"

#include "base/shown_text.h"
#include "registry/registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTimeZone>

#include <vector>

namespace {

// Journal lines gathered before they go in.
constexpr size_t kLinesTogether = 1000;

const uint8_t* Bytes(const QByteArray& image)
{
  return reinterpret_cast<const uint8_t*>(image.constData());
}

// The records of a CSV text: quoted cells may hold commas, quotes and line
// breaks.
std::vector<QStringList> CsvRecords(const QString& text)
{
  std::vector<QStringList> records;
  QStringList record;
  QString cell;
  bool quoted = false;
  bool any = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        cell += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    any = true;
    if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      record << cell;
      cell.clear();
    } else if (c == QLatin1Char('\n')) {
      if (cell.endsWith(QLatin1Char('\r')))
        cell.chop(1);
      record << cell;
      records.push_back(record);
      record.clear();
      cell.clear();
      any = false;
    } else {
      cell += c;
    }
  }
  if (any) {
    record << cell;
    records.push_back(record);
  }
  return records;
}

// A journal cell as it was before it was made inert for spreadsheets.
QString AsWritten(const QString& cell)
{
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  if (cell.size() > 1 && cell.front() == QLatin1Char('\'') && formulaStarts.contains(cell[1]))
    return cell.mid(1);
  return cell;
}

// A record known by what it says, not by the file it came from: a copy
// under another name is the same record.
QString ContentKey(const QString& kind, const QStringList& parts)
{
  return kind + QLatin1Char(':') +
         QString::fromLatin1(
             QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256)
                 .toHex());
}

bool IsJournalHeader(const QStringList& record)
{
  return record.size() >= 12 && record[0] == QLatin1String("time") &&
         record[1] == QLatin1String("pager number") && record[2] == QLatin1String("serial number");
}

Outcome ImportBackup(Registry& registry, const QFileInfo& file, const QString& desk,
                     ImportCounts& counts)
{
  QFile in(file.filePath());
  if (file.size() != 1024 || !in.open(QIODevice::ReadOnly)) {
    ++counts.skipped;
    return Outcome::Success();
  }
  const QByteArray image = in.readAll();
  const QString path = file.absoluteFilePath();
  // Named by its write when that was recorded.
  if (registry.KnowsBackup(path)) {
    ++counts.already;
    return Outcome::Success();
  }
  // <UTC time>_<serial>_<pager number>.bin
  const QStringList parts = file.completeBaseName().split(QLatin1Char('_'));
  RegistryEvent event;
  event.kind = RegistryEvent::Kind::Read;
  event.at = QDateTime::fromString(parts.value(0), QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'"));
  event.at.setTimeZone(QTimeZone::utc());
  if (!event.at.isValid())
    event.at = file.lastModified().toUTC();
  event.desk = desk;
  event.programVersion = QStringLiteral("imported");
  event.pagerNumber = parts.size() >= 3 ? parts.last() : QString();
  event.backupFile = path;
  event.imageRead = image;
  const QString serial = SerialOf(Bytes(image));
  const std::vector<ImportedRecord> record{
      {ContentKey(QStringLiteral("backup"),
                  {event.at.toString(Qt::ISODateWithMs), QString::fromLatin1(image.toHex())}),
       event, serial, serial, AddressRowsOf(Bytes(image))}};
  std::vector<char> already;
  Outcome stored = registry.RecordImported(record, &already);
  if (stored)
    ++(already[0] ? counts.already : counts.backups);
  return stored;
}

// The lines gathered go in together: a large journal takes few statements.
Outcome TakeIn(Registry& registry, std::vector<ImportedRecord>& lines, ImportCounts& counts)
{
  std::vector<char> already;
  Outcome stored = registry.RecordImported(lines, &already);
  if (stored)
    for (const char a : already)
      ++(a ? counts.already : counts.journalLines);
  lines.clear();
  return stored;
}

Outcome ImportJournal(Registry& registry, const QFileInfo& file,
                      const std::vector<QStringList>& records, const QString& desk,
                      ImportCounts& counts)
{
  const QString path = file.absoluteFilePath();
  // Journals of this version name the serial written and the record's key.
  const QStringList& header = records.front();
  const qsizetype writtenAt = header.indexOf(QStringLiteral("serial written"));
  const qsizetype keyAt = header.indexOf(QStringLiteral("record"));
  std::vector<ImportedRecord> lines;
  for (size_t i = 1; i < records.size(); ++i) {
    const QStringList& cells = records[i];
    if (cells.size() < 12)
      continue;
    RegistryEvent event;
    event.kind = RegistryEvent::Kind::Write;
    const QString outcome = AsWritten(cells[11]);
    event.result = outcome == QLatin1String("ok") ? RegistryEvent::Result::Done
                                                  : RegistryEvent::Result::Failed;
    if (event.result == RegistryEvent::Result::Failed)
      event.reason = outcome;
    event.at = QDateTime::fromString(cells[0], Qt::ISODate).toUTC();
    if (!event.at.isValid()) {
      // The lines after it are taken in all the same, on every try.
      counts.passedOver << QStringLiteral("%1, line %2: \"%3\" is not a time such as "
                                          "2026-12-01T10:05:00Z; the line is left out.")
                               .arg(path)
                               .arg(i + 1)
                               .arg(cells[0]);
      continue;
    }
    event.desk = desk;
    event.programVersion = QStringLiteral("imported");
    event.pagerNumber = AsWritten(cells[1]);
    const QString serial = AsWritten(cells[2]).trimmed();
    // The serial it was given, where the line says it (an earlier version's
    // line does not: the pager keeps the one read); filed under it.
    const QString written = writtenAt > 0 ? AsWritten(cells.value(writtenAt)).trimmed() : QString();
    event.key = keyAt > 0 ? AsWritten(cells.value(keyAt)).trimmed() : QString();
    // A journal line names the addresses a done pager was given.
    std::vector<AddressRow> rows;
    if (event.result == RegistryEvent::Result::Done)
      for (int n = 1; n <= 8; ++n) {
        bool number = false;
        const uint address = cells[2 + n].trimmed().toUInt(&number);
        // An empty cell is a row the pager was not given: nothing to keep.
        if (number)
          rows.push_back({n, address, true, 0, QString(), QString()});
      }
    // Known by its record's key where it has one (the registry may hold
    // that very record), else by what it says.
    lines.push_back(
        {event.key.isEmpty() ? ContentKey(QStringLiteral("journal"), cells.mid(0, 12)) : QString(),
         event, serial,
         event.result == RegistryEvent::Result::Done && !written.isEmpty() ? written : serial,
         std::move(rows)});
    if (lines.size() == kLinesTogether)
      if (Outcome stored = TakeIn(registry, lines, counts); !stored)
        return stored;
  }
  return TakeIn(registry, lines, counts);
}

Outcome ImportFile(Registry& registry, const QFileInfo& file, const QString& desk,
                   ImportCounts& counts)
{
  const QString suffix = file.suffix().toLower();
  if (suffix == QLatin1String("bin") || suffix == QLatin1String("eep"))
    return ImportBackup(registry, file, desk, counts);
  if (suffix == QLatin1String("csv")) {
    QFile in(file.filePath());
    // A journal of a long life is large, never huge: 64 MB at most.
    if (in.open(QIODevice::ReadOnly) && file.size() < 64LL * 1024 * 1024) {
      const std::vector<QStringList> records = CsvRecords(QString::fromUtf8(in.readAll()));
      if (!records.empty() && IsJournalHeader(records.front()))
        return ImportJournal(registry, file, records, desk, counts);
    }
  }
  ++counts.skipped;
  return Outcome::Success();
}

} // namespace

namespace {

Outcome ImportAll(Registry& registry, const QString& path, const QString& desk,
                  ImportCounts* counts)
{
  const QFileInfo target(path);
  if (target.isFile())
    return ImportFile(registry, target, desk, *counts);
  QDir dir(path);
  if (!target.isDir() || !dir.isReadable())
    return Outcome::Failure(
        Template(QT_TRANSLATE_NOOP("pagerprog", "Cannot read the folder %1")).arg(path));
  // Oldest first, as they were made: the registry's order is its history.
  for (const QFileInfo& file : dir.entryInfoList(
           {QStringLiteral("*.bin"), QStringLiteral("*.eep"), QStringLiteral("*.csv")}, QDir::Files,
           QDir::Name))
    if (Outcome imported = ImportFile(registry, file, desk, *counts); !imported)
      return imported;
  return Outcome::Success();
}

} // namespace

Outcome ImportEarlierRecords(Registry& registry, const QString& path, const QString& desk,
                             ImportCounts* counts)
{
  // One transaction: a large journal goes in at once, and an import that
  // fails leaves the registry as it was, to be run again.
  ImportCounts taken;
  Outcome done = registry.InOneTransaction([&] { return ImportAll(registry, path, desk, &taken); });
  if (done)
    *counts = taken;
  return done;
}
