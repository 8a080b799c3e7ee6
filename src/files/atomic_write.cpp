#include "files/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

bool AtomicWriteBatch::Add(const QString& path, const QByteArray& bytes, QString* reason)
{
  const auto fail = [&](const QString& why) {
    if (reason)
      *reason = why;
    return false;
  };
  // Beside the target, so the rename stays on one file system; a name
  // nobody else uses, made exclusively.
  QByteArray name = QFile::encodeName(path) + ".XXXXXX";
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
