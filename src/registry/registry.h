#pragma once

// The pager registry: every read and every write attempt, with the images
// and the address rows, in a SQL database (an SQLite file), so that an
// address is never handed to two pagers unnoticed and a lost pager's
// settings can be found again. Bytes in, rows out: no widgets. Nothing
// here runs inside the link's tick; callers record after a transfer ends.

#include "base/outcome.h"
#include "registry/pager_rows.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QSqlQuery;

#include <array>
#include <memory>
#include <optional>
#include <vector>

struct RegistryEvent {
  enum class Kind { Read, Write };
  enum class Result { Done, Failed }; // a write is done when written and verified
  Kind kind = Kind::Read;
  Result result = Result::Done;
  QDateTime at;   // UTC
  QString desk;   // host name and user, "host/user"
  QString cradle; // which of the desk's cradles ("2 ttyUSB1"), when several
  QString programVersion;
  QString firmware; // "3.0"
  QString pagerNumber;
  QString reason;          // the log line that said why it failed
  QString backupFile;      // the backup made before a write
  QByteArray imageRead;    // as read (before a write: the backup)
  QByteArray imageWritten; // as written; empty for a read
  std::array<int, 8> steps{};
};

// The pager holding an address now, or the series that reserved it for
// a pager it is about to write (`reserved`: no serial yet).
struct AddressHolder {
  QString serial;
  QDateTime at;
  QString desk;
  qint64 event = 0;
  bool reserved = false;
};

// One recorded event as the history and the search show it.
struct RegistryEntry {
  qint64 id = 0;
  RegistryEvent::Kind kind = RegistryEvent::Kind::Read;
  RegistryEvent::Result result = RegistryEvent::Result::Done;
  QDateTime at;
  QString desk;
  QString serialBefore; // as read
  QString serial;       // the serial the pager holds after the event
  QString pagerNumber;
  QString reason;
  QString backupFile;
  QString cradle;
  std::vector<AddressRow> rows;
};

// Where the registry lives: PAGERPROG_REGISTRY (a file), or
// registry.sqlite in the program's data folder.
QString DefaultRegistryPath();
// "host/user", naming the desk in each record.
QString ThisDesk();

class Registry {
public:
  // The schema this program writes; a database of a newer one is refused.
  static constexpr int kSchemaVersion = 4;

  // Opens the registry at `location`: a postgresql:// URL (a server several
  // desks share), else an SQLite file, made (with its folder) when missing.
  // Brought up to the current schema. Null with the reason (naming the file
  // or the URL without its password) when it cannot be; a damaged file is
  // never changed or removed.
  static std::unique_ptr<Registry> Open(const QString& location, QString* error);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Records one event with its address rows in one transaction; `id` gets
  // its number.
  Outcome Record(const RegistryEvent& event, qint64* id = nullptr);

  // An event of an earlier version, taken in once per `source` (a file, a
  // journal's line): its serials and rows as given, since a journal line
  // has no images. `already` tells that the source was taken in before.
  Outcome RecordImported(const QString& source, const RegistryEvent& event,
                         const QString& serialBefore, const QString& serial,
                         const std::vector<AddressRow>& rows, bool* already);
  // Whether a recorded write names this backup file.
  bool KnowsBackup(const QString& file) const;

  // Which pager other than the one with `serial` holds `address` now: the
  // latest done write of that pager has it enabled. None when the address
  // is marked shared.
  // `error` gets the reason when the lookup could not run.
  std::optional<AddressHolder> HolderOf(uint32_t address, const QString& serial,
                                        QString* error = nullptr) const;
  // Reserves addresses for a series' next pager, all or none, in one
  // transaction: false (nothing reserved) when another series holds one
  // of them. Reservations older than kReservationHours lapse: a series
  // killed never blocks an address for long.
  static constexpr int kReservationHours = 12;
  bool Reserve(const std::vector<uint32_t>& addresses, const QString& series, const QString& desk,
               QString* error);
  // A series' reservations, given up as it ends.
  void Release(const QString& series);
  // The series other than `series` that reserved `address`, if any.
  std::optional<AddressHolder> ReservedElsewhere(uint32_t address, const QString& series) const;

  // Whether a record could be written now (the file writable and not
  // locked past the time-out; the server up); the reason when not.
  bool CanRecord(QString* error) const;
  Outcome MarkShared(uint32_t address, const QString& desk, bool shared = true);
  bool IsShared(uint32_t address) const;
  // Every address marked shared, in order.
  std::vector<uint32_t> SharedAddresses() const;

  // The pager that holds `serial` now, by its latest done event; none when
  // no pager holds it (any more).
  std::optional<RegistryEntry> HolderOfSerial(const QString& serial) const;
  // Serials that several pagers were given (a series written without a
  // serial step): no identity.
  std::vector<QString> SerialsOnSeveralPagers() const;
  // The events of the pager that held or holds `serial`, newest first.
  std::vector<RegistryEntry> History(const QString& serial) const;
  // The latest event of each pager whose serial, an address or an address
  // name contains `text` (all pagers for an empty text), newest first; the
  // newest `limit` of them when one is given.
  std::vector<RegistryEntry> Find(const QString& text, int limit = -1) const;
  // The images of one event: as read, and as written.
  std::optional<std::pair<QByteArray, QByteArray>> Images(qint64 event) const;
  // The image the pager held after one event: as written, else as read;
  // empty when the event kept no whole image.
  QByteArray HeldImage(qint64 event) const;

  // The file, or the server's URL without its password.
  const QString& Path() const { return path_; }
  bool OnServer() const { return engine_ == Engine::PostgreSQL; }
  int SchemaVersion() const;

private:
  enum class Engine { SQLite, PostgreSQL };
  Registry(Engine engine, QString connection, QString path, QString secret);
  static std::unique_ptr<Registry> OpenFile(const QString& path, QString* error);
  static std::unique_ptr<Registry> OpenServer(const QString& url, QString* error);
  // The reason for a failure, naming the registry, never the password.
  QString Failed(const QString& what) const;
  Outcome Migrate();
  Outcome Store(const RegistryEvent& event, const QString& serialBefore, const QString& serial,
                const std::vector<AddressRow>& rows, const QString& source, qint64* id,
                bool* already);
  std::vector<AddressRow> RowsOf(qint64 event) const;
  // The entries a prepared query selects (its columns as History's), each
  // with its rows.
  std::vector<RegistryEntry> EntriesOf(QSqlQuery& query) const;

  Engine engine_;
  QString connection_;
  QString path_;
  QString secret_; // the password from the URL, kept out of every message
};
