#include "files/atomic_write.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
  if (AtomicWriteBatch* batch = AtomicWriteBatch::Open())
    return batch->Add(path, bytes, reason);
  QSaveFile file(path);
  const auto failed = [&] {
    if (reason)
      *reason = file.errorString();
    return false;
  };
  // Unbuffered, so a short write (a full disk) shows in write()'s count:
  // a buffered flush inside commit() can lose it and still report success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return failed();
  if (file.write(bytes) != bytes.size()) {
    const bool said = failed();
    file.cancelWriting();
    return said;
  }
  return file.commit() || failed();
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

// A batch killed before its commit leaves its temporary files; the next
// batch into the folder removes them. Only this program's names, and only
// those an hour old: a fresh one may be another batch's, under way.
void AtomicWriteBatch::RemoveAbandoned(const QString& folder)
{
  if (!cleaned_.insert(folder).second)
    return;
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

bool AtomicWriteBatch::Add(const QString& path, const QByteArray& bytes, QString* reason)
{
  const auto fail = [&](const QString& why) {
    if (reason)
      *reason = why;
    return false;
  };
  // Beside the target, so the rename stays on one file system; a hidden
  // name nobody else uses, made exclusively.
  const QFileInfo target(path);
  RemoveAbandoned(target.absolutePath());
  QByteArray name = QFile::encodeName(target.dir().filePath(QLatin1Char('.') + target.fileName() +
                                                            QLatin1String(kTemporaryMark))) +
                    "XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    return fail(SystemReason());
  const QString temporary = QFile::decodeName(name);
  // The mode the file has, or a new file's (mkostemp makes it 0600). The
  // umask is read by setting it back at once: this program's threads make
  // no files meanwhile.
  struct stat old {};
  if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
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
    if (n <= 0) {
      const QString why = n < 0 ? SystemReason() : QStringLiteral("nothing written");
      ::close(fd);
      QFile::remove(temporary);
      return fail(why);
    }
    done += n;
  }
  if (::close(fd) != 0) {
    const QString why = SystemReason();
    QFile::remove(temporary);
    return fail(why);
  }
  pending_.push_back({temporary, path});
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
  for (const QString& folder : folders) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return failures;
}
