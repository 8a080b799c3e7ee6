#pragma once

// A copy of every pager's memory as it was before a write replaced it.

#include "base/outcome.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// How many backups are kept; the oldest (by their files' times) go first,
// never the one just made.
inline constexpr int kBackupsKept = 500;

// The user's data directory for this program, then "backups".
QString DefaultBackupDirectory();

// Saves the 1024-byte image as "<UTC time>_<serial>_<pager number>.bin" in
// dir (made when missing) through the atomic writer, then removes the
// oldest backups beyond kBackupsKept. Success carries "Backup of the pager
// saved to <file>" (the file also in `saved` when given); a failure
// carries the line saying why.
Outcome SavePagerBackup(const QString& dir, const uint8_t* image, const QString& pagerNumber,
                        const QDateTime& when = QDateTime::currentDateTimeUtc(),
                        QString* saved = nullptr);
