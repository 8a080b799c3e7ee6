#include "link/port_diagnosis.h"

#include "base/log_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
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

} // namespace

QString PortHolder(const QString& device)
{
  const QString target = QFileInfo(device).canonicalFilePath();
  if (target.isEmpty())
    return QString();
  const QString self = QString::number(getpid());
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    pid.toInt(&number);
    if (!number)
      continue;
    const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
      if (QFileInfo(fds.filePath(fd)).symLinkTarget() != target)
        continue;
      QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
      QString name = comm.open(QIODevice::ReadOnly)
                         ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                         : QStringLiteral("?");
      if (pid == self)
        name += QStringLiteral(", this program");
      return PortText::Holder.arg(name, pid);
    }
  }
  return QString();
}

QString PortOpenFailureText(const QString& device, int error)
{
  switch (error) {
  case EACCES:
  case EPERM: {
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
