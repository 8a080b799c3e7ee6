#include "base/append_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenForAppend(const QString& path, QFile& file, QString* reason, FileAccess access)
{
  const auto refuse = [&](const QString& why) {
    if (reason)
      *reason = why;
    return false;
  };
  const QString notRegular = QStringLiteral("not a regular file");
  const QByteArray name = QFile::encodeName(path);
  // A symbolic link is refused, not followed: in a shared folder someone
  // else's link would have this program append to a file of theirs choosing.
  const int fd =
      ::open(name.constData(),
             O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
             access == FileAccess::OwnerOnly ? 0600 : 0666);
  if (fd < 0) {
    if (errno == ELOOP)
      return refuse(QStringLiteral("a symbolic link"));
    // A FIFO nobody reads refuses a non-blocking open with ENXIO.
    struct stat st {};
    if (errno == ENXIO || (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)))
      return refuse(notRegular);
    return refuse(QString::fromLocal8Bit(std::strerror(errno)));
  }
  // Checked on the opened descriptor, so the file cannot change between
  // the check and the writing.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(notRegular);
  }
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return refuse(file.errorString());
  }
  return true;
}

bool MakeFolder(const QString& path, FileAccess access)
{
  const QString absolute = QDir(path).absolutePath();
  if (QFileInfo(absolute).isDir())
    return true;
  // Made from the top down, each one made here given its mode.
  QStringList missing;
  for (QString at = absolute; !at.isEmpty() && !QFileInfo::exists(at); at = QFileInfo(at).path()) {
    missing.prepend(at);
    if (at == QFileInfo(at).path())
      break;
  }
  for (const QString& folder : missing)
    if (::mkdir(QFile::encodeName(folder).constData(),
                access == FileAccess::OwnerOnly ? 0700 : 0777) != 0 &&
        errno != EEXIST)
      return false;
  return QFileInfo(absolute).isDir();
}
