#pragma once

// Events a registry could not take when they happened (its server away),
// kept in an SQLite file of this desk's own, beside the backups, until it
// answers again; then recorded there once each, in the order they
// happened, known by the key each was made with. No widgets.

#include "base/outcome.h"
#include "registry/home_thread.h"
#include "registry/registry.h"

#include <QString>

#include <functional>
#include <memory>

class Outbox {
public:
  // PAGERPROG_OUTBOX, else outbox.sqlite in the program's data folder.
  static QString DefaultPath();
  // Opens (or makes, readable by its owner only) the outbox at `path`;
  // null with the reason when it cannot be.
  static std::unique_ptr<Outbox> Open(const QString& path, QString* error);
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // Keeps an event for the registry at `registry` (its Path()).
  Outcome Add(const QString& registry, const RegistryEvent& event);
  // How many events wait for that registry.
  int Waiting(const QString& registry) const;
  // Records what waits for `registry` there, oldest first, each once: the
  // end of a write whose start the registry has ends that start. Stops at
  // the first it cannot record (the rest wait on); `delivered` gets how
  // many went.
  Outcome Deliver(Registry& registry, int* delivered = nullptr);
  // Deliver, when anything waits, with how many went said to `say`.
  Outcome DeliverWaiting(Registry& registry, const std::function<void(const QString&)>& say);

  const QString& Path() const { return path_; }

private:
  Outbox(QString connection, QString path);
  QString connection_;
  QString path_;
  HomeThread home_; // where the connection belongs; other threads' calls go there
};
