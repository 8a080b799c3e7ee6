#include "link/port_diagnosis.h"

#include "base/log_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString GroupOf(const QString& device)
{
  struct stat st {};
  if (stat(QFile::encodeName(device).constData(), &st) != 0)
    return QString();
  if (const group* g = getgrgid(st.st_gid))
    return QString::fromLocal8Bit(g->gr_name);
  return QString::number(st.st_gid);
}

// A process as the user knows it: "name (process 1234)".
QString Described(const QString& pid)
{
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                                : QStringLiteral("?");
  if (pid == QString::number(getpid()))
    name += QStringLiteral(", this program");
  return PortText::Holder.arg(name, pid);
}

// The process holding a lock on the device, from /proc/locks, whose lines
// name the locked file by device and inode ("1: FLOCK ADVISORY WRITE 1234
// 00:05:17 0 EOF", the device in hexadecimal).
QString LockHolder(const QString& device)
{
  struct stat st {};
  if (stat(QFile::encodeName(device).constData(), &st) != 0)
    return QString();
  const QString file = QStringLiteral("%1:%2:%3")
                           .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                           .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                           .arg(st.st_ino);
  QFile locks(QStringLiteral("/proc/locks"));
  if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
    // A blocked waiter's line ("->") names no holder; an open file
    // description lock names no process (-1).
    if (fields.size() < 6 || fields[1] == QLatin1String("->") || fields[5] != file)
      continue;
    bool number = false;
    if (fields[4].toInt(&number) > 0 && number)
      return fields[4];
  }
  return QString();
}

} // namespace

QString PortHolder(const QString& device)
{
  // The lock's holder is the program keeping others out; another that
  // merely has the device open (a modem manager peeking at it) is not.
  if (const QString locker = LockHolder(device); !locker.isEmpty())
    return Described(locker);
  const QString target = QFileInfo(device).canonicalFilePath();
  if (target.isEmpty())
    return QString();
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    pid.toInt(&number);
    if (!number)
      continue;
    const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
      if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
        return Described(pid);
    }
  }
  return QString();
}

QStringList InstalledUdevRules()
{
  return {QStringLiteral("/etc/udev/rules.d/60-pagerprog-cradle.rules"),
          QStringLiteral("/usr/lib/udev/rules.d/60-pagerprog-cradle.rules"),
          QStringLiteral("/lib/udev/rules.d/60-pagerprog-cradle.rules")};
}

QString PortOpenFailureText(const QString& device, int error, const QStringList& udevRules)
{
  switch (error) {
  case EACCES:
  case EPERM: {
    // The rule is there: it gives the desk's user the device when the
    // cradle appears, so one that was plugged in before needs it again.
    for (const QString& rule : udevRules)
      if (QFileInfo::exists(rule))
        return PortText::ReplugForRule.arg(device);
    // Joining the group helps only where the group may read and write.
    struct stat st {};
    if (stat(QFile::encodeName(device).constData(), &st) == 0 &&
        (st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
      return PortText::OwnerOnly.arg(device);
    const QString group = GroupOf(device);
    return PortText::PermissionDenied.arg(device, group.isEmpty() ? QStringLiteral("?") : group);
  }
  case EBUSY: {
    const QString holder = PortHolder(device);
    return holder.isEmpty() ? PortText::InUse.arg(device) : PortText::InUseBy.arg(device, holder);
  }
  default:
    return PortText::OtherFailure.arg(device, QString::fromLocal8Bit(std::strerror(error)));
  }
}
