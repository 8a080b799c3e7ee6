/*
 * Opens the path without blocking, checks the type on the open descriptor, then hands that
 * descriptor to the caller's QFile, which closes it from then on.
 */
#include "files/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool OpenRegularFile(const QString& path, QFile& file, QString* reason)
{
  const auto refuse = [&](const QString& why) {
    if (reason)
      *reason = why;
    return false;
  };
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return refuse(QString::fromLocal8Bit(std::strerror(errno)));
  // Checked on the opened descriptor, so the file cannot change between
  // the check and the reading.
  struct stat st {};
  // When fstat itself fails, `st` is still zeroed, so the reason reads "not a regular file".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(S_ISDIR(st.st_mode) ? QStringLiteral("a folder, not a file")
                                      : QStringLiteral("not a regular file"));
  }
  // QFile owns the descriptor only after a successful open; a failure has to close it here.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return refuse(file.errorString());
  }
  return true;
}
