#include "files/backup.h"

#include "base/log_messages.h"
#include "files/atomic_write.h"
#include "image/image_map.h"
#include "image/pager_rows.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <QStandardPaths>
#include <algorithm>

namespace {

// Letters, digits and "-" as they are; anything else, which a file name
// should not carry, as "_".
QString NamePart(const QString& text, const QString& none)
{
  QString part;
  for (QChar c : text.trimmed())
    part +=
        (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
  return part.isEmpty() ? none : part;
}

// Our backups' names begin with their time, so by name is oldest first.
const QRegularExpression& BackupName()
{
  static const QRegularExpression name(QStringLiteral("^\\d{8}T\\d{6}\\.\\d{3}Z_.*\\.bin$"));
  return name;
}

} // namespace

QString DefaultBackupDirectory()
{
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
         QStringLiteral("/backups");
}

Outcome SavePagerBackup(const QString& dir, const uint8_t* image, const QString& pagerNumber,
                        const QDateTime& when, QString* saved)
{
  // The fleet's subscriber data: the owner's alone.
  QDir folder(dir);
  if (!MakeFolder(dir, FileAccess::OwnerOnly))
    return Outcome::Failure(
        BackupText::NotWritten.arg(dir, QStringLiteral("cannot make the folder")));
  const QString serial = SerialOf(image);
  const QString name = when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss.zzz'Z'")) +
                       QLatin1Char('_') + NamePart(serial, QStringLiteral("no-serial")) +
                       QLatin1Char('_') + NamePart(pagerNumber, QStringLiteral("no-number")) +
                       QStringLiteral(".bin");
  const QString path = folder.filePath(name);
  const QByteArray bytes(reinterpret_cast<const char*>(image), imagemap::kImageSize);
  if (!WriteFileAtomically(path, bytes, nullptr, FileAccess::OwnerOnly))
    return Outcome::Failure(
        BackupText::NotWritten.arg(dir, QStringLiteral("cannot write the file")));

  // The oldest go by their files' own times, not their names: names from a
  // desk with a wrong clock, or planted in a shared folder, would otherwise
  // outlast the backup just made. That one always stays.
  QFileInfoList backups;
  for (const QFileInfo& file :
       folder.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
    if (BackupName().match(file.fileName()).hasMatch() && file.fileName() != name)
      backups << file;
  std::stable_sort(backups.begin(), backups.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified() < b.lastModified();
  });
  for (qsizetype i = 0; i + kBackupsKept - 1 < backups.size(); ++i)
    folder.remove(backups[i].fileName());
  // An earlier version killed between writing a backup's temporary file
  // (named after the backup) and naming it left the file behind; one an
  // hour old is nobody's. This version's are cleared by the atomic writer.
  static const QRegularExpression temporary(
      QStringLiteral("^\\d{8}T\\d{6}\\.\\d{3}Z_.*\\.bin\\.[A-Za-z0-9]{6}$"));
  const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
  for (const QFileInfo& left : folder.entryInfoList({QStringLiteral("*.bin.*")}, QDir::Files))
    if (temporary.match(left.fileName()).hasMatch() && left.lastModified() < anHourAgo)
      folder.remove(left.fileName());
  // Said only of a file that is there.
  if (!QFileInfo::exists(path))
    return Outcome::Failure(
        BackupText::NotWritten.arg(dir, QStringLiteral("the file was removed at once")));
  if (saved)
    *saved = path;
  return Outcome::Success(BackupText::Saved.arg(path));
}
