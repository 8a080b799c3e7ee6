#pragma once

#include "base/append_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

// Writes the bytes beside the target and renames them over it only when all
// were written and are on the disk: a failed save leaves the previous file
// as it was. The name given is replaced, a symbolic link there included,
// never the file a link points to; a name that is a device, a FIFO or a
// folder is refused. The system's reason for a failure goes to `reason`
// when given.
// A file made new gets 0666 less the umask, or 0600 for `OwnerOnly`; one
// replaced keeps its mode.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
                         FileAccess access = FileAccess::AsUmask);
// Whether a save at path could begin (its temporary file can be made
// there), found out before the work that would fill it.
bool CanWriteAtomically(const QString& path, QString* reason = nullptr);

// Many saves at once (a batch of conversions): while a batch is open on
// this thread, WriteFileAtomically writes each file's temporary file
// without waiting for the disk; Commit() then syncs them together and
// renames each over its target. Each file is still replaced whole or not
// at all; only the waits for the disk are shared. A batch closed without
// Commit() removes its temporary files and replaces nothing. The temporary
// files have hidden names (".<name>.pagerprog-XXXXXX"), as a single save's
// have; those a killed save or batch left, an hour old, go when the next
// one writes into their folder.
class AtomicWriteBatch {
public:
  AtomicWriteBatch();
  ~AtomicWriteBatch();
  AtomicWriteBatch(const AtomicWriteBatch&) = delete;
  AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

  // Files written and not yet committed.
  int Pending() const { return int(pending_.size()); }
  // Syncs what was written and renames each file into place. The targets
  // that could not be replaced come back with their reasons.
  struct Failure {
    QString path;
    QString reason;
  };
  std::vector<Failure> Commit();

  // Used by WriteFileAtomically.
  static AtomicWriteBatch* Open();
  bool Add(const QString& path, const QByteArray& bytes, QString* reason);

private:
  struct File {
    QString temporary;
    QString target;
  };
  std::vector<File> pending_;
  std::set<QString> cleaned_; // folders whose abandoned files are gone
  AtomicWriteBatch* outer_;
};
