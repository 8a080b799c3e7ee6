#include "files/atomic_write.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
  QSaveFile file(path);
  // Unbuffered, so a short write (a full disk) shows in write()'s count:
  // a buffered flush inside commit() can lose it and still report success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
