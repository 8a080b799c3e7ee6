#pragma once

// The pager registry: every read and every write attempt, with the images
// and the address rows, in a SQL database (an SQLite file), so that an
// address is never handed to two pagers unnoticed and a lost pager's
// settings can be found again. Bytes in, rows out: no widgets. Nothing
// here runs inside the link's tick; callers record after a transfer ends.

#include "base/outcome.h"
#include "image/model_identity.h"
#include "image/pager_rows.h"
#include "registry/home_thread.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class QSqlError;

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct RegistryEvent {
  enum class Kind { Read, Write };
  // A write is done when written and verified. It is started from just
  // before its first block goes out until it ends; unsettled when it
  // failed after the pager began storing (the pager may hold the new
  // settings): both hold the new set for that pager until a read of it,
  // or a later write, says what it holds. Failed: nothing was stored.
  enum class Result { Done, Failed, Started, Unsettled };
  Kind kind = Kind::Read;
  Result result = Result::Done;
  QDateTime at;   // UTC
  QString desk;   // host name and user, "host/user"
  QString cradle; // which of the desk's cradles ("2 ttyUSB1"), when several
  QString programVersion;
  QString firmware; // "3.0"
  // The pager's model, as its identity named it.
  QString model = QString::fromLatin1(kFamilyIdentity.name);
  QString pagerNumber;
  QString reason;          // the log line that said why it failed
  QString backupFile;      // the backup made before a write
  QByteArray imageRead;    // as read (before a write: the backup)
  QByteArray imageWritten; // as written; empty for a read
  std::array<int, 8> steps{};
  // Made where the event happened (a UUID): the same event recorded twice
  // (a journal imported after the registry had it) is kept once.
  QString key;
};

QString ResultText(RegistryEvent::Result result);

// An event of an earlier version as it is taken in: its serials and rows
// as given, since a journal line has no images.
struct ImportedRecord {
  QString source; // known by this (a file's or a line's content), else by event.key
  RegistryEvent event;
  QString serialBefore;
  QString serial;
  std::vector<AddressRow> rows;
};

// The pager holding an address now, or the series that reserved it for
// a pager it is about to write (`reserved`: no serial yet).
struct AddressHolder {
  QString serial;
  QDateTime at;
  QString desk;
  qint64 event = 0;
  bool reserved = false;
  // Held by a write that started or failed after the pager began storing:
  // the pager may hold it.
  bool possibly = false;
};

// What the registry knows a physical pager as: one identity from its
// first read or write to its retirement, whatever serials it carries.
enum class PagerState { InService, Lost, Retired };
QString PagerStateText(PagerState state); // "in service", "lost", "retired"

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
  QString model;
  std::vector<AddressRow> rows;
  // The pager it belongs to (0: a pager the registry cannot tell, read
  // with a serial several pagers showed), that pager's state now, and the
  // serials it carried, oldest first.
  qint64 pager = 0;
  PagerState state = PagerState::InService;
  std::vector<QString> serials;
};

// Where the registry lives: PAGERPROG_REGISTRY (a file), or
// registry.sqlite in the program's data folder.
QString DefaultRegistryPath();
// "host/user", naming the desk in each record.
QString ThisDesk();

class Registry {
public:
  // The schema this program writes; a database of a newer one is refused.
  static constexpr int kSchemaVersion = 6;

  // Opens the registry at `location`: a postgresql:// URL (a server several
  // desks share), else an SQLite file, made (with its folder) when missing.
  // Brought up to the current schema. Null with the reason (naming the file
  // or the URL without its password) when it cannot be; a damaged file is
  // never changed or removed.
  static std::unique_ptr<Registry> Open(const QString& location, QString* error);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Records one event with its address rows in one transaction, filed
  // under the pager it was (by the serial read: the pager that holds it
  // now, unless several pagers showed it) or a new one; `id` gets its
  // number. A write started is recorded before its first block goes out
  // and ended with FinishWrite.
  Outcome Record(const RegistryEvent& event, qint64* id = nullptr);
  // An event kept while the registry was away, recorded now: the end of
  // a write whose start is here ends that start; one recorded already (by
  // its key) adds nothing.
  Outcome RecordOnce(const RegistryEvent& event);
  // How a started write ended: done, failed (nothing stored: the set is
  // given back) or unsettled; `end` carries the result, its reason and,
  // unless failed, the image written.
  Outcome FinishWrite(qint64 event, const RegistryEvent& end);

  // Events of an earlier version, in the order they happened, each taken
  // in once (by its source, else by its event's key). `already[i]` tells
  // that record i was taken in before. A journal's lines go in many at a
  // time, so that a large one takes few statements.
  Outcome RecordImported(const std::vector<ImportedRecord>& records, std::vector<char>* already);
  // Runs `work` (imports) in one transaction: all of it is kept, or none
  // of it when it fails. Only what RecordImported stores joins it.
  Outcome InOneTransaction(const std::function<Outcome()>& work);
  // Whether a recorded write names this backup file.
  bool KnowsBackup(const QString& file) const;

  // The pager in the cradle by the serial read from it: the pager in
  // service that holds it, else the last one that did; none when no pager
  // holds it or when several pagers showed it (a factory serial).
  std::optional<qint64> PagerOf(const QString& serialRead, QString* error = nullptr) const;
  // Which pager in service, other than the one read with `serialRead`,
  // holds `address` now: its last write (done, started or unsettled), or a
  // read of it after a write, has it enabled. None when the address is
  // marked shared. `error` gets the reason when the lookup could not run.
  std::optional<AddressHolder> HolderOf(uint32_t address, const QString& serialRead,
                                        QString* error = nullptr) const;
  // The same for the pager in the cradle as PagerOf found it (none: any
  // pager counts), for a write that asks of all its addresses.
  std::optional<AddressHolder> HolderOtherThan(uint32_t address, std::optional<qint64> self,
                                               QString* error = nullptr) const;
  // Reserves a series' next set for it, addresses and serial, all or none,
  // in one transaction. Held: another series holds an address; SerialHeld:
  // another series holds the serial, or a pager in service carries it.
  // Reservations older than kReservationHours by the registry's own clock
  // lapse: a series killed never blocks a set for long.
  static constexpr int kReservationHours = 12;
  enum class Reservation { Made, Held, SerialHeld, Failed };
  Reservation Reserve(const std::vector<uint32_t>& addresses, const QString& serial,
                      const QString& series, const QString& desk, QString* error);
  // A series' reservations, given up as it ends; or only those of the
  // addresses given (a set it passes over).
  void Release(const QString& series, const std::vector<uint32_t>& addresses = {});
  // The series other than `series` that reserved `address`, if any.
  std::optional<AddressHolder> ReservedElsewhere(uint32_t address, const QString& series) const;

  // Whether the registry answers now; a server connection that broke (a
  // restart, a network gone and back) is made again first. The reason
  // when it does not answer.
  bool Reachable(QString* error = nullptr);
  // Whether a record could be written now (the file writable and not
  // locked past the time-out; the server up); the reason when not.
  bool CanRecord(QString* error) const;
  Outcome MarkShared(uint32_t address, const QString& desk, bool shared = true);
  bool IsShared(uint32_t address) const;
  // Every address marked shared, in order.
  std::vector<uint32_t> SharedAddresses() const;

  // The pager in service that holds `serial` now (its latest event, its
  // `pager` set); none when no pager in service holds it.
  std::optional<RegistryEntry> HolderOfSerial(const QString& serial,
                                              QString* error = nullptr) const;
  // Serials that several pagers in service hold (written by an earlier
  // version without a serial step): no identity.
  std::vector<QString> SerialsOnSeveralPagers() const;
  // The events of the pager that holds `serial` (else the last that held
  // it), through every serial it carried, newest first.
  std::vector<RegistryEntry> History(const QString& serial) const;
  // The latest event of each pager, newest first: all of them for an
  // empty text, else those that carry or carried `text` as their serial,
  // hold `text` (all digits) as an address, or have an address name
  // containing it; the newest `limit` of them when one is given.
  std::vector<RegistryEntry> Find(const QString& text, int limit = -1) const;
  // Every pager's latest event, as Find(QString(), limit) gives them, one
  // at a time as they are read, for a list of any length (the command
  // line's; on the registry's own thread). False with the reason when the
  // list could not be read.
  bool EachPager(int limit, const std::function<void(const RegistryEntry&)>& each,
                 QString* error) const;
  // Marks the pager that holds `serial` lost or retired: from then on it
  // holds no address and no serial. The reason is said when it cannot be.
  Outcome SetState(const QString& serial, PagerState state, const QString& desk);
  // The images of one event: as read, and as written.
  std::optional<std::pair<QByteArray, QByteArray>> Images(qint64 event) const;
  // The image the pager held after one event: as written, else as read;
  // empty when the event kept no whole image.
  QByteArray HeldImage(qint64 event) const;

  // How long a statement, or the wait for a lock another holds, may take
  // before it counts as the registry being away: PAGERPROG_REGISTRY_WAIT_MS,
  // else 10 s (a lock: half of it; SQLite's wait for another writer: at
  // most 5 s).
  static int StatementWaitMs();

  // The file, or the server's URL without its password.
  const QString& Path() const { return path_; }
  // What the opening found worth saying once (a connection to another
  // machine that is not encrypted).
  const QStringList& Warnings() const { return warnings_; }
  bool OnServer() const { return engine_ == Engine::PostgreSQL; }
  int SchemaVersion() const;

private:
  enum class Engine { SQLite, PostgreSQL };
  Registry(Engine engine, QString connection, QString path, QString secret);
  static std::unique_ptr<Registry> OpenFile(const QString& path, QString* error);
  static std::unique_ptr<Registry> OpenServer(const QString& url, QString* error);
  void Close();
  // The reason for a failure, naming the registry, never the password.
  QString Failed(const QString& what) const;
  Outcome Migrate();
  Outcome Store(const RegistryEvent& event, const QString& serialBefore, const QString& serial,
                const std::vector<AddressRow>& rows, qint64* id);
  std::vector<AddressRow> RowsOf(qint64 event) const;
  // The entries a prepared query selects (its columns as History's), each
  // with its rows.
  std::vector<RegistryEntry> EntriesOf(QSqlQuery& query) const;
  // An entry's rows and, when it has a pager, the serials it carried
  // (`serials`: kSerialsInOrder, prepared).
  void FillEntry(RegistryEntry& e, QSqlQuery& serials) const;
  // The pager an event belongs to, made when there is none yet (0: none
  // can be told). In the caller's transaction.
  bool AttachPager(RegistryEvent::Kind kind, const QString& serialBefore, qint64* pager,
                   QSqlError* failure);
  // The pagers' serials and holdings from their events, after some changed.
  bool Settle(const std::vector<qint64>& pagers, QSqlError* failure);
  // Runs `head`, then `row` once for each `perRow` of `values` (separated
  // by commas), then `tail`: as few statements as the engines' bounds on
  // values allow. `each` reads what each statement selects.
  bool Many(const QString& head, const QString& row, const QString& tail, int perRow,
            const std::vector<QVariant>& values, QSqlError* failure,
            const std::function<void(QSqlQuery&)>& each = {});
  // `count` numbers for new rows of `table` (pagers, events), in order.
  bool NewIds(const QString& table, size_t count, std::vector<qint64>* ids, QSqlError* failure);
  // Earlier records [begin, end), no two of which name a serial alike.
  bool StoreImported(const std::vector<ImportedRecord>& records, size_t begin, size_t end,
                     std::vector<char>* already, QSqlError* failure);
  // An event's address rows, in place of those it had.
  bool StoreRows(qint64 event, const std::vector<AddressRow>& rows, QSqlError* failure);
  // Joins the events an earlier schema kept per serial into pagers.
  bool LinkEarlierEvents(QSqlError* failure);
  // The server's bounds on statements and lock waits, set for the session.
  bool Bound() const;
  // A prepared statement for one use: within an import's transaction the
  // one kept for its text, else one of its own. Reset when done with, so
  // that no read stays open holding an old view of the registry.
  class Statement {
  public:
    explicit Statement(QSqlQuery* kept) : query_(kept) {}
    explicit Statement(std::unique_ptr<QSqlQuery> own) : own_(std::move(own)), query_(own_.get()) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    QSqlQuery* operator->() const { return query_; }
    QSqlQuery& operator*() const { return *query_; }

  private:
    std::unique_ptr<QSqlQuery> own_;
    QSqlQuery* query_;
  };
  Statement Query(const QString& sql) const;
  // The pager the serial names, as PagerOf tells it; `factory`: several
  // pagers showed it.
  bool PagerBySerial(const QString& serial, qint64* pager, bool* factory, QSqlError* failure) const;
  // The registry's clock for a pager made now; within an import, the
  // reading taken when it began.
  QString MadeAt(QSqlError* failure);
  // A transaction that will write.
  bool BeginWriting(QSqlError* failure) const;
  // The registry's own clock, `hoursAgo` back, as UTC text (SQL).
  QString NowSql(int hoursAgo = 0) const;

  Engine engine_;
  QString connection_;
  QString path_;
  QString secret_; // the password from the URL, kept out of every message
  QStringList warnings_;
  // The thread the connection belongs to: a call from another (the
  // window's) is carried over to it.
  HomeThread home_;
  bool batch_ = false; // inside InOneTransaction
  QString batchNow_;   // the registry's clock when it began
  mutable std::unordered_map<QString, std::unique_ptr<QSqlQuery>> kept_; // its statements
};
