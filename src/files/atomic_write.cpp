#include "files/atomic_write.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local AtomicWriteBatch* openBatch = nullptr;

// Between a batch's target name and the six characters that make it unique.
constexpr const char* kTemporaryMark = ".pagerprog-";

QString SystemReason()
{
  return QString::fromLocal8Bit(std::strerror(errno));
}

void SyncFolder(const QString& folder)
{
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A save killed before its rename leaves its temporary file; the next save
// into the folder removes it. Only this program's names, and only those an
// hour old: a fresh one may be another save's, under way.
void RemoveAbandonedTemporaries(const QString& folder)
{
  static const QRegularExpression ours(
      QStringLiteral("^\\..+%1[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(kTemporaryMark)));
  const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
  QDir dir(folder);
  for (const QFileInfo& left :
       dir.entryInfoList({QStringLiteral(".*") + QLatin1String(kTemporaryMark) + QLatin1Char('*')},
                         QDir::Files | QDir::Hidden))
    if (ours.match(left.fileName()).hasMatch() && left.lastModified() < anHourAgo)
      dir.remove(left.fileName());
}

// Writes the bytes to a new file of a hidden name beside `path`, so the
// rename that follows stays on one file system and replaces the name it
// was given: a symbolic link there is replaced, never the file it points
// to (someone else's link in a shared folder must not turn this save into
// a write of that file). A name that is not a regular file or a link (a
// device, a FIFO, a folder) is refused. The name made, or nothing with the
// reason.
std::optional<QString> WriteTemporary(const QString& path, const QByteArray& bytes, bool sync,
                                      QString* reason, FileAccess access = FileAccess::AsUmask)
{
  const auto fail = [&](const QString& why) -> std::optional<QString> {
    if (reason)
      *reason = why;
    return std::nullopt;
  };
  struct stat old {};
  const bool exists = ::lstat(QFile::encodeName(path).constData(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
    return fail(S_ISDIR(old.st_mode) ? QStringLiteral("a folder")
                                     : QStringLiteral("not a regular file"));
  const QFileInfo target(path);
  // Made exclusively, a name nobody else uses; the target's own name, cut
  // short, only says whose it is.
  QByteArray name =
      QFile::encodeName(target.dir().filePath(QLatin1Char('.') + target.fileName().left(64) +
                                              QLatin1String(kTemporaryMark))) +
      "XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    return fail(SystemReason());
  const QString temporary = QFile::decodeName(name);
  const auto abandon = [&](const QString& why) {
    ::close(fd);
    QFile::remove(temporary);
    return fail(why);
  };
  // A regular file's own mode, or a new file's (mkostemp makes it 0600).
  // The umask is read by setting it back at once: this program's threads
  // make no files meanwhile.
  if (exists && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  } else if (access == FileAccess::OwnerOnly) {
    ::fchmod(fd, 0600);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return abandon(n < 0 ? SystemReason() : QStringLiteral("nothing written"));
    done += n;
  }
  // The data is on the disk before the name can point at it.
  if (sync && ::fsync(fd) != 0)
    return abandon(SystemReason());
  if (::close(fd) != 0) {
    const QString why = SystemReason();
    QFile::remove(temporary);
    return fail(why);
  }
  return temporary;
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason,
                         FileAccess access)
{
  if (AtomicWriteBatch* batch = AtomicWriteBatch::Open())
    return batch->Add(path, bytes, reason);
  RemoveAbandonedTemporaries(QFileInfo(path).absolutePath());
  const std::optional<QString> temporary = WriteTemporary(path, bytes, true, reason, access);
  if (!temporary)
    return false;
  if (::rename(QFile::encodeName(*temporary).constData(), QFile::encodeName(path).constData()) !=
      0) {
    if (reason)
      *reason = SystemReason();
    QFile::remove(*temporary);
    return false;
  }
  SyncFolder(QFileInfo(path).absolutePath());
  return true;
}

bool CanWriteAtomically(const QString& path, QString* reason)
{
  const std::optional<QString> temporary = WriteTemporary(path, {}, false, reason);
  if (temporary)
    QFile::remove(*temporary);
  return temporary.has_value();
}

AtomicWriteBatch::AtomicWriteBatch() : outer_(openBatch)
{
  openBatch = this;
}

AtomicWriteBatch::~AtomicWriteBatch()
{
  for (const File& f : pending_)
    QFile::remove(f.temporary);
  openBatch = outer_;
}

AtomicWriteBatch* AtomicWriteBatch::Open()
{
  return openBatch;
}

bool AtomicWriteBatch::Add(const QString& path, const QByteArray& bytes, QString* reason)
{
  // Once a folder in a batch of many files.
  if (const QString folder = QFileInfo(path).absolutePath(); cleaned_.insert(folder).second)
    RemoveAbandonedTemporaries(folder);
  // Not synced one by one: Commit() waits for the disk once for them all.
  const std::optional<QString> temporary = WriteTemporary(path, bytes, false, reason);
  if (!temporary)
    return false;
  pending_.push_back({*temporary, path});
  return true;
}

std::vector<AtomicWriteBatch::Failure> AtomicWriteBatch::Commit()
{
  std::vector<Failure> failures;
  std::set<QString> folders;
  for (const File& f : pending_)
    folders.insert(QFileInfo(f.target).absolutePath());
  // One wait for the disk for every folder's file system: the data of all
  // the temporary files is there before any of them replaces a file.
  QString syncFailed;
  for (const QString& folder : folders) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::syncfs(fd) != 0)
      syncFailed = SystemReason();
    if (fd >= 0)
      ::close(fd);
  }
  for (const File& f : pending_) {
    if (!syncFailed.isEmpty()) {
      QFile::remove(f.temporary);
      failures.push_back({f.target, syncFailed});
    } else if (::rename(QFile::encodeName(f.temporary).constData(),
                        QFile::encodeName(f.target).constData()) != 0) {
      failures.push_back({f.target, SystemReason()});
      QFile::remove(f.temporary);
    }
  }
  pending_.clear();
  // The new names reach the disk too.
  for (const QString& folder : folders)
    SyncFolder(folder);
  return failures;
}
