#pragma once

// A pager registry of one test's own: PAGERPROG_REGISTRY names a new file
// while it lives (and PAGERPROG_OUTBOX the outbox beside it), so that tests
// run in one process see none of each other's records. Declare it before
// the window that opens the registry.

#include <QByteArray>
#include <QTemporaryDir>

class ScopedRegistry {
public:
  ScopedRegistry()
      : before_(qgetenv("PAGERPROG_REGISTRY")), outboxBefore_(qgetenv("PAGERPROG_OUTBOX"))
  {
    qputenv("PAGERPROG_REGISTRY", dir_.filePath(QStringLiteral("registry.sqlite")).toLocal8Bit());
    qputenv("PAGERPROG_OUTBOX", dir_.filePath(QStringLiteral("outbox.sqlite")).toLocal8Bit());
  }
  ~ScopedRegistry()
  {
    qputenv("PAGERPROG_REGISTRY", before_);
    qputenv("PAGERPROG_OUTBOX", outboxBefore_);
  }
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;

private:
  QTemporaryDir dir_;
  QByteArray before_;
  QByteArray outboxBefore_;
};
