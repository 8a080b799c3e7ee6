#include "files/atomic_write.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason)
{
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
