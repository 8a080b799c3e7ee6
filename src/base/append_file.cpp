#include "base/append_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenForAppend(const QString& path, QFile& file, QString* reason)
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
             O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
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
