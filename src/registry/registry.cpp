/*
 * Keeps the history of pager reads and writes in an SQL database, either a SQLite file or a
 * PostgreSQL server, with the same queries for both as far as the engines allow. Open picks the
 * engine, makes a Qt connection under a fresh name and runs Migrate, so a Registry it returns has
 * the current schema. Record and RecordImported both end in Store, which writes an event, its
 * address rows and its import mark in one transaction. The lookups order events by id, where a
 * larger id means later. Shared addresses and reservations stand in tables of their own beside
 * that history.
 */
#include "registry/registry.h"

#include "registry/server_url.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QVariant>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace {

// The false keeps Qt from opening a closed connection by itself: opening belongs to OpenFile and
// OpenServer, which set the options first and report a failure. Qt ties a connection to the thread
// that added it, so a Registry is used on the thread that opened it.
QSqlDatabase Db(const QString& connection)
{
  return QSqlDatabase::database(connection, false);
}

// A statement with its values bound by name: no value ever becomes SQL.
QSqlQuery Prepared(const QString& connection, const QString& sql)
{
  QSqlQuery query(Db(connection));
  query.prepare(sql);
  return query;
}

// These words and those of ResultText are stored, and the queries and EntryOf compare them
// literally ('write', 'done'). A changed word would leave the events already stored out of every
// such comparison.
QString KindText(RegistryEvent::Kind kind)
{
  return kind == RegistryEvent::Kind::Write ? QStringLiteral("write") : QStringLiteral("read");
}

QString ResultText(RegistryEvent::Result result)
{
  return result == RegistryEvent::Result::Done ? QStringLiteral("done") : QStringLiteral("failed");
}

const uint8_t* Bytes(const QByteArray& image)
{
  return reinterpret_cast<const uint8_t*>(image.constData());
}

// Times are kept as UTC text of one form, which sorts as the times do.
QString UtcText(const QDateTime& at)
{
  // The text has a fixed order of fields, milliseconds and a closing Z, so Reserve and
  // ReservedElsewhere can compare times in SQL as plain strings. EntryOf parses the same form
  // back.
  return at.toUTC().toString(Qt::ISODateWithMs);
}

// Text columns hold text, never NULL: an empty text stays an empty text.
QString Text(const QString& text)
{
  // Qt binds a null QString as SQL NULL, which a NOT NULL column refuses and which no = or <>
  // comparison ever matches. That is why the lookups by serial pass their argument through here as
  // well.
  return text.isNull() ? QStringLiteral("") : text;
}

// Each schema version's statements, in order; a database at version N gets
// those of N+1 onwards. {id}, {int64} and {blob} name the types each
// engine spells its own way.
const std::vector<std::vector<const char*>>& Migrations()
{
  // The entry at index n - 1 takes a database from version n - 1 to n, and Migrate indexes the
  // list up to kSchemaVersion, so the two grow together. A database that has passed a version
  // doesn't run its entry again: a change to the tables is a new entry at the end, not an edit. A
  // NOT NULL column added to a filled table needs a default, as cradle has, for the rows already
  // there.
  static const std::vector<std::vector<const char*>> steps = {
      {
          "CREATE TABLE events ("
          " id {id},"
          " at_utc TEXT NOT NULL, desk TEXT NOT NULL, program_version TEXT NOT NULL,"
          " kind TEXT NOT NULL, result TEXT NOT NULL, reason TEXT NOT NULL,"
          " serial_before TEXT NOT NULL, serial TEXT NOT NULL,"
          " firmware TEXT NOT NULL, pager_number TEXT NOT NULL, backup_file TEXT NOT NULL,"
          " image_read {blob}, image_written {blob})",
          "CREATE INDEX events_by_serial ON events (serial, id)",
          "CREATE INDEX events_by_serial_before ON events (serial_before, id)",
          "CREATE TABLE event_addresses ("
          " event_id {int64} NOT NULL REFERENCES events (id),"
          " row INTEGER NOT NULL, address {int64} NOT NULL, enabled INTEGER NOT NULL,"
          " step INTEGER NOT NULL, message_type TEXT NOT NULL, name TEXT NOT NULL,"
          " PRIMARY KEY (event_id, row))",
          "CREATE INDEX event_addresses_by_address ON event_addresses (address)",
          "CREATE TABLE shared_addresses ("
          " address {int64} PRIMARY KEY, marked_at TEXT NOT NULL, desk TEXT NOT NULL)",
      },
      // What `registry import` took in from earlier versions' backups and
      // journals, so that importing again adds nothing.
      {
          "CREATE TABLE imported ("
          " source TEXT PRIMARY KEY, event_id {int64} NOT NULL REFERENCES events (id))",
          "CREATE INDEX events_by_backup_file ON events (backup_file)",
      },
      // Which cradle of the desk, once a series runs on several.
      {
          "ALTER TABLE events ADD COLUMN cradle TEXT NOT NULL DEFAULT ''",
      },
      // Addresses a running series handed out and has yet to write, so
      // that two desks never hand out the same.
      {
          "CREATE TABLE reservations ("
          " address {int64} PRIMARY KEY, series TEXT NOT NULL, desk TEXT NOT NULL,"
          " at_utc TEXT NOT NULL)",
      },
  };
  return steps;
}

// Reads the columns by position, in the order of kEntryColumns. A kind other than "write" becomes
// Read and a result other than "done" becomes Failed. The address rows are not part of the query
// row: EntriesOf adds them afterwards.
RegistryEntry EntryOf(const QSqlQuery& q)
{
  RegistryEntry e;
  e.id = q.value(0).toLongLong();
  e.kind = q.value(1).toString() == QLatin1String("write") ? RegistryEvent::Kind::Write
                                                           : RegistryEvent::Kind::Read;
  e.result = q.value(2).toString() == QLatin1String("done") ? RegistryEvent::Result::Done
                                                            : RegistryEvent::Result::Failed;
  e.at = QDateTime::fromString(q.value(3).toString(), Qt::ISODateWithMs);
  e.desk = q.value(4).toString();
  e.serialBefore = q.value(5).toString();
  e.serial = q.value(6).toString();
  e.pagerNumber = q.value(7).toString();
  e.reason = q.value(8).toString();
  e.backupFile = q.value(9).toString();
  e.cradle = q.value(10).toString();
  return e;
}

// The order is a contract with the indexes 0 to 10 in EntryOf, so a new column goes at the end and
// is read there as 11. The prefix requires the query to name the table "events e".
constexpr const char* kEntryColumns = "e.id, e.kind, e.result, e.at_utc, e.desk, e.serial_before,"
                                      " e.serial, e.pager_number, e.reason, e.backup_file,"
                                      " e.cradle";

} // namespace

// An unset variable and an empty one are treated alike: both lead to the file in the application's
// local data directory.
QString DefaultRegistryPath()
{
  if (QString set = qEnvironmentVariable("PAGERPROG_REGISTRY"); !set.isEmpty())
    return set;
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
         QStringLiteral("/registry.sqlite");
}

// Gives host and user joined by a slash, such as "front/anna". The account entry lives in storage
// owned by the C library, so its name is copied into a QString at once. If the account lookup
// finds nothing either, the text ends with the slash.
QString ThisDesk()
{
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty())
    user = qEnvironmentVariable("LOGNAME");
  // A service or a container may set neither: the account itself.
  if (user.isEmpty())
    if (const passwd* account = getpwuid(geteuid()))
      user = QString::fromLocal8Bit(account->pw_name);
  return QSysInfo::machineHostName() + QLatin1Char('/') + user;
}

// Takes the name of a connection that has already been added and owns it from then on: the
// destructor closes and removes it. The path is what messages show, so for a server it is the
// result of ShownUrl, not the URL as given.
Registry::Registry(Engine engine, QString connection, QString path, QString secret)
    : engine_(engine), connection_(std::move(connection)), path_(std::move(path)),
      secret_(std::move(secret))
{
}

// Builds the line a user sees for a database error, with the password masked wherever the driver
// repeats it. Both values go in through one arg call, so a "%2" inside a path is not taken for a
// placeholder. The test for an empty secret is needed because replacing an empty string would put
// the asterisks around every character.
QString Registry::Failed(const QString& what) const
{
  QString text = QStringLiteral("Pager registry %1: %2").arg(path_, what.trimmed());
  if (!secret_.isEmpty())
    text.replace(secret_, QLatin1String("***"));
  return text;
}

// Qt wants no handle or query left on a connection when it is removed. The temporary handle here
// ends with its own statement, and each method's queries are locals that are gone by then.
Registry::~Registry()
{
  Db(connection_).close();
  QSqlDatabase::removeDatabase(connection_);
}

namespace {

// Qt finds connections by name in one table for the whole process, and adding a name twice
// replaces the first connection. The counter gives 0, 1, 2 and so on, which lets several
// registries be open at once. Relaxed order is enough, as only the uniqueness of the number
// matters.
QString NextConnectionName()
{
  static QAtomicInt opened;
  return QStringLiteral("pagerprog-registry-%1").arg(opened.fetchAndAddRelaxed(1));
}

} // namespace

// A null result means failure, with the reason in *error. The openers write there without testing
// the pointer, so the caller has to pass a real string.
std::unique_ptr<Registry> Registry::Open(const QString& location, QString* error)
{
  return IsServerUrl(location) ? OpenServer(location, error) : OpenFile(location, error);
}

std::unique_ptr<Registry> Registry::OpenServer(const QString& url, QString* error)
{
  const std::optional<ServerUrl> server = ParseServerUrl(url, error);
  if (!server)
    return nullptr;
  const QString connection = NextConnectionName();
  // Tested before addDatabase, so that this exit leaves no connection behind to be removed.
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
    *error = QStringLiteral("Pager registry %1: this program was installed without the "
                            "PostgreSQL driver (libqt6sql6-psql).")
                 .arg(ShownUrl(url));
    return nullptr;
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(server->host);
    db.setPort(server->port);
    db.setDatabaseName(server->database);
    db.setUserName(server->user);
    // Only a password in the URL is passed on; without one libpq takes
    // ~/.pgpass or PGPASSWORD itself.
    db.setPassword(server->password);
    // A server that does not answer is given up after a few seconds, not
    // waited for as long as the network lets a connection hang.
    QStringList options = server->options;
    // A timeout given in the URL wins. With only "sslmode=require" given, the connection gets
    // "sslmode=require;connect_timeout=5".
    if (!std::any_of(options.begin(), options.end(), [](const QString& o) {
          return o.startsWith(QLatin1String("connect_timeout="));
        }))
      options << QStringLiteral("connect_timeout=5");
    db.setConnectOptions(options.join(QLatin1Char(';')));
  }
  // From here on the registry owns the connection, so each early return below removes it through
  // the destructor. The handle db is declared after the registry and is therefore destroyed before
  // it, as removeDatabase needs.
  std::unique_ptr<Registry> registry(
      new Registry(Engine::PostgreSQL, connection, ShownUrl(url), server->password));
  QSqlDatabase db = Db(connection);
  if (!db.open()) {
    *error = registry->Failed(db.lastError().text());
    return nullptr;
  }
  // The server's notices ("already exists, skipping") are no news to a user.
  QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
  if (const Outcome migrated = registry->Migrate(); !migrated) {
    *error = migrated.line;
    return nullptr;
  }
  return registry;
}

std::unique_ptr<Registry> Registry::OpenFile(const QString& path, QString* error)
{
  const QString connection = NextConnectionName();
  // SQLite creates a missing file but not a missing directory. If the directory can't be made, the
  // open below fails and reports it.
  QDir().mkpath(QFileInfo(path).absolutePath());
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // Waits for another writer (the window and a command-line series at
    // once) instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  }
  std::unique_ptr<Registry> registry(new Registry(Engine::SQLite, connection, path, QString()));
  QSqlDatabase db = Db(connection);
  if (!db.open()) {
    *error = registry->Failed(db.lastError().text());
    return nullptr;
  }
  // Readers never block the writer, and a kill leaves the last committed
  // state; the references between tables are enforced.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON"}) {
    QSqlQuery query(db);
    // Turning a new file to WAL needs it alone: when another program makes
    // the same file at this moment, SQLite says "locked" at once rather
    // than waiting. Tried again for up to the same 5 s as every wait.
    QElapsedTimer waited;
    waited.start();
    bool done = query.exec(QString::fromLatin1(pragma));
    // 5 and 6 are SQLite's codes for busy and locked, the two that can pass with time. Another
    // error, such as a file that is no database, ends the loop at once and is reported.
    while (!done && waited.elapsed() < 5000 &&
           (query.lastError().nativeErrorCode() == QLatin1String("5") ||
            query.lastError().nativeErrorCode() == QLatin1String("6"))) {
      QThread::msleep(20);
      done = query.exec(QString::fromLatin1(pragma));
    }
    if (!done) {
      *error = registry->Failed(query.lastError().text());
      return nullptr;
    }
  }
  if (const Outcome migrated = registry->Migrate(); !migrated) {
    *error = migrated.line;
    return nullptr;
  }
  return registry;
}

// Gives 0 when the table is missing, has no row or can't be read, so 0 does not by itself mean a
// new database.
int Registry::SchemaVersion() const
{
  QSqlQuery query(Db(connection_));
  if (query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next())
    return query.value(0).toInt();
  return 0;
}

// Runs the outstanding steps and stores the new version in one transaction. Both engines can roll
// back table changes, so a failure halfway leaves the database at its old version. Were
// kSchemaVersion 4, a database at version 2 would run the entries at index 2 and 3 and have its
// row updated; a new one, without a row, starts from 0, runs all four and gets a row inserted.
Outcome Registry::Migrate()
{
  QSqlDatabase db = Db(connection_);
  QSqlQuery query(db);
  // One writer at a time from here: two programs opening a new database at
  // once must not both make the tables.
  const bool server = engine_ == Engine::PostgreSQL;
  // BEGIN IMMEDIATE takes SQLite's write lock now. A plain BEGIN takes it at the first write,
  // which would let two programs both read version 0 before either made a table. Qt's
  // transaction() sends the plain form, hence the statement by hand.
  if (!query.exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
    return Outcome::Failure(Failed(query.lastError().text()));
  // The error was taken from the query before this call, so the outcome of the rollback can't
  // replace it in the message.
  auto fail = [&](const QSqlError& error) {
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return Outcome::Failure(Failed(error.text()));
  };
  // The server's own lock for the same, held until the transaction ends.
  if (server && !query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(2004000)")))
    return fail(query.lastError());
  if (!query.exec(
          QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")))
    return fail(query.lastError());
  int version = 0;
  if (!query.exec(QStringLiteral("SELECT version FROM schema_version")))
    return fail(query.lastError());
  // Kept apart from the version because it decides at the end between UPDATE and INSERT. The table
  // is meant to hold a single row, the only one read here.
  const bool hasRow = query.next();
  if (hasRow)
    version = query.value(0).toInt();
  if (version > kSchemaVersion) {
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return Outcome::Failure(
        QStringLiteral("Pager registry %1 is of a newer version (%2) than this program knows (%3): "
                       "it is left as it is.")
            .arg(path_)
            .arg(version)
            .arg(kSchemaVersion));
  }
  const auto& steps = Migrations();
  for (int next = version + 1; next <= kSchemaVersion; ++next)
    for (const char* statement : steps[next - 1]) {
      QString sql = QString::fromLatin1(statement);
      // The server's identity is BY DEFAULT, not ALWAYS, because Store gives imported events an id
      // of their own, which ALWAYS would refuse. In SQLite "INTEGER PRIMARY KEY" makes the column
      // the row id itself, with 64 bits.
      sql.replace(QLatin1String("{id}"),
                  server ? QLatin1String("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                         : QLatin1String("INTEGER PRIMARY KEY"))
          .replace(QLatin1String("{int64}"),
                   server ? QLatin1String("BIGINT") : QLatin1String("INTEGER"))
          .replace(QLatin1String("{blob}"),
                   server ? QLatin1String("BYTEA") : QLatin1String("BLOB"));
      if (!query.exec(sql))
        return fail(query.lastError());
    }
  // Stored in the same transaction as the steps, so the number and the tables change together. A
  // database that is already current writes nothing here.
  if (version != kSchemaVersion) {
    query.prepare(hasRow ? QStringLiteral("UPDATE schema_version SET version = :v")
                         : QStringLiteral("INSERT INTO schema_version (version) VALUES (:v)"));
    query.bindValue(QStringLiteral(":v"), kSchemaVersion);
    if (!query.exec())
      return fail(query.lastError());
  }
  if (!query.exec(QStringLiteral("COMMIT")))
    return fail(query.lastError());
  return Outcome::Success();
}

// Derives what the pager holds after the event. A finished write from OLD-1 to NEW-1 stores OLD-1
// as the serial before, NEW-1 as the serial and the rows of the written image. If that write
// fails, both serials are OLD-1 and the rows are those of the image read. Without a full image,
// the serials are empty and no rows are stored.
Outcome Registry::Record(const RegistryEvent& event, qint64* id)
{
  // SerialOf and AddressRowsOf take a bare pointer and know no length. The tests for 1024 bytes
  // here and below keep them from reading past the end of a short array.
  const bool written = event.kind == RegistryEvent::Kind::Write &&
                       event.result == RegistryEvent::Result::Done &&
                       event.imageWritten.size() >= 1024;
  const bool read = event.imageRead.size() >= 1024;
  const QString serialBefore = read ? SerialOf(Bytes(event.imageRead)) : QString();
  // A pager is known by the serial it holds after the event, and by the
  // rows of what it holds: as written, or as read.
  const QString serial = written ? SerialOf(Bytes(event.imageWritten)) : serialBefore;
  const QByteArray& held = written ? event.imageWritten : event.imageRead;
  const std::vector<AddressRow> rows =
      held.size() >= 1024 ? AddressRowsOf(Bytes(held), event.steps) : std::vector<AddressRow>();
  return Store(event, serialBefore, serial, rows, QString(), id, nullptr);
}

// The serials and rows come from the caller and are not derived from the images as in Record. The
// source must not be empty: Store tells an import by it, and would otherwise number the event as a
// new one and leave no mark.
Outcome Registry::RecordImported(const QString& source, const RegistryEvent& event,
                                 const QString& serialBefore, const QString& serial,
                                 const std::vector<AddressRow>& rows, bool* already)
{
  return Store(event, serialBefore, serial, rows, source, nullptr, already);
}

// A query that fails answers false, the same as an unknown file. An empty name matches the events
// that were stored without a backup file.
bool Registry::KnowsBackup(const QString& file) const
{
  QSqlQuery q =
      Prepared(connection_, QStringLiteral("SELECT 1 FROM events WHERE backup_file = :f LIMIT 1"));
  q.bindValue(QStringLiteral(":f"), Text(file));
  return q.exec() && q.next();
}

// Writes the event first, since its address rows and import mark refer to its id, and commits them
// together. Any failure rolls everything back, so no event stands in the history without its rows.
// Either output pointer may be null.
Outcome Registry::Store(const RegistryEvent& event, const QString& serialBefore,
                        const QString& serial, const std::vector<AddressRow>& rows,
                        const QString& source, qint64* id, bool* already)
{
  QSqlDatabase db = Db(connection_);
  if (!db.transaction())
    return Outcome::Failure(Failed(db.lastError().text()));
  auto fail = [&](const QSqlError& error) {
    db.rollback();
    return Outcome::Failure(Failed(error.text()));
  };
  // Taken in once: the same source imported again adds nothing.
  if (!source.isEmpty()) {
    QSqlQuery seen =
        Prepared(connection_, QStringLiteral("SELECT 1 FROM imported WHERE source = :s"));
    seen.bindValue(QStringLiteral(":s"), source);
    if (!seen.exec())
      return fail(seen.lastError());
    if (seen.next()) {
      // Nothing has been written yet; the rollback only ends the transaction. An import already
      // known counts as success and is told apart by the flag.
      db.rollback();
      if (already)
        *already = true;
      return Outcome::Success();
    }
  }
  // An event's number is its place in the history. What this program
  // records counts up from 1; what earlier versions kept comes before all
  // of it, in the order of its times: negative numbers from the time.
  QString idValue;
  qint64 importedId = 0;
  if (!source.isEmpty()) {
    // Each millisecond gets 16 numbers, shifted far below zero. An event at 1000 ms gets 16000 -
    // 2^62 = -4611686018427371904, and one at 1001 ms a number 16 higher, so ids sort as the times
    // do.
    importedId = event.at.toMSecsSinceEpoch() * 16 - (qint64(1) << 62);
    QSqlQuery taken = Prepared(connection_, QStringLiteral("SELECT 1 FROM events WHERE id = :id"));
    // Events of the same millisecond take the next free number. The seventeenth moves into the
    // range of the following millisecond: it stays unique, but its order against the events there
    // is no longer that of the times.
    for (;; ++importedId) {
      taken.bindValue(QStringLiteral(":id"), importedId);
      if (!taken.exec())
        return fail(taken.lastError());
      if (!taken.next())
        break;
    }
    idValue = QStringLiteral(":id");
  } else if (engine_ == Engine::SQLite) {
    // SQLite would count on from the largest number, an imported one when
    // there is no other.
    idValue = QStringLiteral("(SELECT MAX(COALESCE(MAX(id), 0), 0) + 1 FROM events)");
  }
  // The id column is named in two of three cases. An import binds its own number, and SQLite
  // computes one: a largest id of 7 gives 8, while an empty table or one with only negative ids
  // gives 1. On the server both parts stay empty, and the identity column counts by itself,
  // unmoved by the imported numbers.
  QSqlQuery insert = Prepared(
      connection_,
      QStringLiteral("INSERT INTO events (%1at_utc, desk, program_version, kind, result, reason,"
                     " serial_before, serial, firmware, pager_number, backup_file, image_read,"
                     " image_written, cradle) VALUES (%2:at, :desk, :version, :kind, :result,"
                     " :reason, :serial_before, :serial, :firmware, :number, :backup, :read,"
                     " :written, :cradle)"
                     " RETURNING id")
          .arg(idValue.isEmpty() ? QString() : QStringLiteral("id, "),
               idValue.isEmpty() ? QString() : idValue + QStringLiteral(", ")));
  if (!source.isEmpty())
    insert.bindValue(QStringLiteral(":id"), importedId);
  insert.bindValue(QStringLiteral(":at"), UtcText(event.at));
  insert.bindValue(QStringLiteral(":desk"), Text(event.desk));
  insert.bindValue(QStringLiteral(":version"), Text(event.programVersion));
  insert.bindValue(QStringLiteral(":kind"), KindText(event.kind));
  insert.bindValue(QStringLiteral(":result"), ResultText(event.result));
  insert.bindValue(QStringLiteral(":reason"), Text(event.reason));
  insert.bindValue(QStringLiteral(":serial_before"), Text(serialBefore));
  insert.bindValue(QStringLiteral(":serial"), Text(serial));
  insert.bindValue(QStringLiteral(":firmware"), Text(event.firmware));
  insert.bindValue(QStringLiteral(":number"), Text(event.pagerNumber));
  insert.bindValue(QStringLiteral(":backup"), Text(event.backupFile));
  // The images go in without the treatment of the texts, since both columns allow NULL: an event
  // need not have either.
  insert.bindValue(QStringLiteral(":read"), event.imageRead);
  insert.bindValue(QStringLiteral(":written"), event.imageWritten);
  insert.bindValue(QStringLiteral(":cradle"), Text(event.cradle));
  // RETURNING gives the number back in all three cases, so nothing has to be asked of the database
  // afterwards.
  if (!insert.exec() || !insert.next())
    return fail(insert.lastError());
  const qint64 eventId = insert.value(0).toLongLong();
  // Ends the statement that returned the id, so that no half-read result is open when the
  // transaction commits.
  insert.finish();

  QSqlQuery row = Prepared(
      connection_,
      QStringLiteral("INSERT INTO event_addresses (event_id, row, address, enabled, step,"
                     " message_type, name) VALUES (:event, :row, :address, :enabled, :step,"
                     " :type, :name)"));
  for (const AddressRow& r : rows) {
    row.bindValue(QStringLiteral(":event"), eventId);
    row.bindValue(QStringLiteral(":row"), r.row);
    // Addresses are unsigned 32-bit values, and one such as 4000000000 doesn't fit a signed 32-bit
    // integer. They therefore travel as 64-bit numbers in every statement.
    row.bindValue(QStringLiteral(":address"), qint64(r.address));
    row.bindValue(QStringLiteral(":enabled"), r.enabled ? 1 : 0);
    row.bindValue(QStringLiteral(":step"), r.step);
    row.bindValue(QStringLiteral(":type"), Text(r.messageType));
    row.bindValue(QStringLiteral(":name"), Text(r.name));
    if (!row.exec())
      return fail(row.lastError());
  }
  // source is the primary key of this table. If two programs take in the same source at once, one
  // mark goes in, and the other's insert fails and takes its event back with it.
  if (!source.isEmpty()) {
    QSqlQuery mark = Prepared(
        connection_, QStringLiteral("INSERT INTO imported (source, event_id) VALUES (:s, :e)"));
    mark.bindValue(QStringLiteral(":s"), source);
    mark.bindValue(QStringLiteral(":e"), eventId);
    if (!mark.exec())
      return fail(mark.lastError());
  }
  if (!db.commit())
    return fail(db.lastError());
  // The outputs are set after the commit, so a caller never gets the id of an event that was
  // rolled back.
  if (id)
    *id = eventId;
  if (already)
    *already = false;
  return Outcome::Success();
}

// Finds another serial whose latest finished write holds the address enabled. If event 5 wrote
// address 1234 to pager A and event 9 wrote A without it, the latest write is 9, which has no such
// row, so A no longer counts. Reads and failed writes play no part, and a shared address has no
// holder. An empty result can also mean a failed query: error is then set, and it is left alone
// otherwise, so the caller starts with an empty string.
std::optional<AddressHolder> Registry::HolderOf(uint32_t address, const QString& serial,
                                                QString* error) const
{
  QSqlQuery q = Prepared(
      connection_,
      QStringLiteral(
          "SELECT e.serial, e.at_utc, e.desk, e.id FROM events e"
          " JOIN event_addresses a ON a.event_id = e.id"
          " WHERE a.address = :address AND a.enabled = 1 AND e.serial <> :serial"
          " AND e.kind = 'write' AND e.result = 'done'"
          " AND e.id = (SELECT MAX(l.id) FROM events l"
          "             WHERE l.serial = e.serial AND l.kind = 'write' AND l.result = 'done')"
          " AND NOT EXISTS (SELECT 1 FROM shared_addresses s WHERE s.address = :shared)"
          " ORDER BY e.id DESC LIMIT 1"));
  q.bindValue(QStringLiteral(":address"), qint64(address));
  q.bindValue(QStringLiteral(":serial"), Text(serial));
  q.bindValue(QStringLiteral(":shared"), qint64(address));
  if (!q.exec()) {
    if (error)
      *error = Failed(q.lastError().text());
    return std::nullopt;
  }
  if (!q.next())
    return std::nullopt;
  return AddressHolder{q.value(0).toString(),
                       QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs),
                       q.value(2).toString(), q.value(3).toLongLong()};
}

// Can be repeated without harm: marking a marked address renews its time and desk, and unmarking
// one that has no mark deletes nothing and succeeds.
Outcome Registry::MarkShared(uint32_t address, const QString& desk, bool shared)
{
  QSqlQuery q = Prepared(
      connection_,
      shared ? QStringLiteral("INSERT INTO shared_addresses (address, marked_at, desk)"
                              " VALUES (:address, :at, :desk) ON CONFLICT (address)"
                              " DO UPDATE SET marked_at = excluded.marked_at, desk = excluded.desk")
             : QStringLiteral("DELETE FROM shared_addresses WHERE address = :address"));
  q.bindValue(QStringLiteral(":address"), qint64(address));
  if (shared) {
    q.bindValue(QStringLiteral(":at"), UtcText(QDateTime::currentDateTimeUtc()));
    q.bindValue(QStringLiteral(":desk"), Text(desk));
  }
  if (!q.exec())
    return Outcome::Failure(Failed(q.lastError().text()));
  return Outcome::Success();
}

// Takes all the addresses for the series or none. False has two meanings: with *error set the
// database failed, with *error untouched another series has one of them. Calling again for the
// same series succeeds, but addresses it already holds keep their first time and so lapse by that
// one.
bool Registry::Reserve(const std::vector<uint32_t>& addresses, const QString& series,
                       const QString& desk, QString* error)
{
  QSqlDatabase db = Db(connection_);
  if (!db.transaction()) {
    *error = Failed(db.lastError().text());
    return false;
  }
  auto fail = [&](const QSqlError& e) {
    db.rollback();
    *error = Failed(e.text());
    return false;
  };
  // A lapsed reservation is nobody's (the same text form sorts by time).
  QSqlQuery lapse =
      Prepared(connection_, QStringLiteral("DELETE FROM reservations WHERE at_utc < :before"));
  // The limit is the present time less kReservationHours in seconds. A reservation exactly at the
  // limit is kept, which agrees with the >= in ReservedElsewhere.
  lapse.bindValue(QStringLiteral(":before"),
                  UtcText(QDateTime::currentDateTimeUtc().addSecs(-3600 * kReservationHours)));
  if (!lapse.exec())
    return fail(lapse.lastError());
  // Each address taken unless someone has it; a second series waits here
  // for the first one's transaction, then finds its rows.
  QSqlQuery take = Prepared(
      connection_, QStringLiteral("INSERT INTO reservations (address, series, desk, at_utc)"
                                  " VALUES (:a, :s, :d, :at) ON CONFLICT (address) DO NOTHING"));
  QSqlQuery whose =
      Prepared(connection_, QStringLiteral("SELECT series FROM reservations WHERE address = :a"));
  const QString now = UtcText(QDateTime::currentDateTimeUtc());
  for (const uint32_t address : addresses) {
    take.bindValue(QStringLiteral(":a"), qint64(address));
    take.bindValue(QStringLiteral(":s"), series);
    take.bindValue(QStringLiteral(":d"), Text(desk));
    take.bindValue(QStringLiteral(":at"), now);
    if (!take.exec())
      return fail(take.lastError());
    whose.bindValue(QStringLiteral(":a"), qint64(address));
    if (!whose.exec() || !whose.next())
      return fail(whose.lastError());
    // After the insert the row exists in either case, and its series tells who has the address. If
    // 100 was free and 101 belongs to another series, the rollback gives 100 back too. It also
    // restores the lapsed rows deleted above, which the next call deletes again.
    if (whose.value(0).toString() != series) {
      db.rollback();
      return false;
    }
  }
  if (!db.commit())
    return fail(db.lastError());
  return true;
}

// Deletes the reservations of the whole series; having none is no error. The result isn't looked
// at, since rows left by a failure lapse by their time.
void Registry::Release(const QString& series)
{
  QSqlQuery q = Prepared(connection_, QStringLiteral("DELETE FROM reservations WHERE series = :s"));
  q.bindValue(QStringLiteral(":s"), series);
  q.exec();
}

// Only looks, and passes over lapsed rows by their time without deleting them. A failed query
// answers like a free address, so it is Reserve that settles who gets one. The holder has a desk
// and a time but no serial, because the pager is still to be written.
std::optional<AddressHolder> Registry::ReservedElsewhere(uint32_t address,
                                                         const QString& series) const
{
  QSqlQuery q = Prepared(connection_,
                         QStringLiteral("SELECT desk, at_utc FROM reservations WHERE address = :a"
                                        " AND series <> :s AND at_utc >= :since"));
  q.bindValue(QStringLiteral(":a"), qint64(address));
  q.bindValue(QStringLiteral(":s"), series);
  q.bindValue(QStringLiteral(":since"),
              UtcText(QDateTime::currentDateTimeUtc().addSecs(-3600 * kReservationHours)));
  if (!q.exec() || !q.next())
    return std::nullopt;
  AddressHolder holder;
  holder.desk = q.value(0).toString();
  holder.at = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
  holder.reserved = true;
  return holder;
}

// Changes nothing in the database. In SQLite the lock may be waited for up to the 5 s busy
// time-out before this fails. On the server it shows that the connection answers, not that the
// tables may be written. error has to point to a string.
bool Registry::CanRecord(QString* error) const
{
  QSqlDatabase db = Db(connection_);
  QSqlQuery q(db);
  // SQLite: take the write lock and give it back (a read-only file or a
  // lock held past the time-out fails here); the server: a round trip.
  const bool ok = engine_ == Engine::SQLite ? q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                                                  QSqlQuery(db).exec(QStringLiteral("ROLLBACK"))
                                            : q.exec(QStringLiteral("SELECT 1"));
  if (!ok)
    *error = Failed(q.lastError().text());
  return ok;
}

// A failed query reads as "not shared".
bool Registry::IsShared(uint32_t address) const
{
  QSqlQuery q =
      Prepared(connection_, QStringLiteral("SELECT 1 FROM shared_addresses WHERE address = :a"));
  q.bindValue(QStringLiteral(":a"), qint64(address));
  return q.exec() && q.next();
}

// A failed query gives an empty list, the same as having no shared addresses.
std::vector<uint32_t> Registry::SharedAddresses() const
{
  QSqlQuery q(Db(connection_));
  std::vector<uint32_t> addresses;
  if (q.exec(QStringLiteral("SELECT address FROM shared_addresses ORDER BY address")))
    while (q.next())
      addresses.push_back(uint32_t(q.value(0).toLongLong()));
  return addresses;
}

// The values in the braces follow the order of the fields in AddressRow, so a change to that
// struct has to be matched here and in the SELECT. A failed query gives no rows.
std::vector<AddressRow> Registry::RowsOf(qint64 event) const
{
  QSqlQuery q = Prepared(connection_,
                         QStringLiteral("SELECT row, address, enabled, step, message_type, name"
                                        " FROM event_addresses WHERE event_id = :e ORDER BY row"));
  q.bindValue(QStringLiteral(":e"), event);
  std::vector<AddressRow> rows;
  if (!q.exec())
    return rows;
  while (q.next())
    rows.push_back({q.value(0).toInt(), uint32_t(q.value(1).toLongLong()), q.value(2).toInt() != 0,
                    q.value(3).toInt(), q.value(4).toString(), q.value(5).toString()});
  return rows;
}

// Also matches the serial from before an event, so a write that turns OLD-1 into NEW-1 shows in
// the history of both. The newest event comes first.
std::vector<RegistryEntry> Registry::History(const QString& serial) const
{
  QSqlQuery q = Prepared(connection_, QStringLiteral("SELECT %1 FROM events e"
                                                     " WHERE e.serial = :s OR e.serial_before = :b"
                                                     " ORDER BY e.id DESC")
                                          .arg(QLatin1String(kEntryColumns)));
  q.bindValue(QStringLiteral(":s"), Text(serial));
  q.bindValue(QStringLiteral(":b"), Text(serial));
  return EntriesOf(q);
}

// Takes the latest finished event that names the serial on either side, reads included. If event 3
// wrote A and event 7 turned A into B, event 7 is found, and its serial B shows that A is free.
// The entry comes back without address rows, as it doesn't pass through EntriesOf.
std::optional<RegistryEntry> Registry::HolderOfSerial(const QString& serial) const
{
  QSqlQuery q =
      Prepared(connection_, QStringLiteral("SELECT %1 FROM events e"
                                           " WHERE (e.serial = :s OR e.serial_before = :b)"
                                           " AND e.result = 'done'"
                                           " ORDER BY e.id DESC LIMIT 1")
                                .arg(QLatin1String(kEntryColumns)));
  q.bindValue(QStringLiteral(":s"), Text(serial));
  q.bindValue(QStringLiteral(":b"), Text(serial));
  if (!q.exec() || !q.next())
    return std::nullopt;
  RegistryEntry latest = EntryOf(q);
  // Its latest event gave the pager another serial: nobody holds it now.
  if (latest.serial != serial)
    return std::nullopt;
  return latest;
}

// The CASE gives NULL where the serial did not change, and COUNT leaves NULL out. A serial written
// over A and over B counts 2 and is listed; one written over A and then over itself counts 1 and
// is not. An empty serial before counts as a value of its own.
std::vector<QString> Registry::SerialsOnSeveralPagers() const
{
  // Written onto pagers that held different serials before. A pager
  // written again with the serial it holds proves nothing either way.
  QSqlQuery q(Db(connection_));
  std::vector<QString> serials;
  if (q.exec(QStringLiteral(
          "SELECT serial FROM events WHERE kind = 'write' AND result = 'done'"
          " GROUP BY serial"
          " HAVING COUNT(DISTINCT CASE WHEN serial_before <> serial THEN serial_before END) > 1"
          " ORDER BY serial")))
    while (q.next())
      serials.push_back(q.value(0).toString());
  return serials;
}

// The rows are fetched in a second pass, once the query has been read to its end, with one more
// query for each entry. A failed query gives an empty list.
std::vector<RegistryEntry> Registry::EntriesOf(QSqlQuery& query) const
{
  std::vector<RegistryEntry> entries;
  if (!query.exec())
    return entries;
  while (query.next())
    entries.push_back(EntryOf(query));
  for (RegistryEntry& e : entries)
    e.rows = RowsOf(e.id);
  return entries;
}

// Searches the latest event of each serial, so a name or address that an earlier event held is not
// found. A limit of 0 or less means no limit, and an empty text matches every serial's latest
// event.
std::vector<RegistryEntry> Registry::Find(const QString& text, int limit) const
{
  // The text is matched as it stands: % and _ in it are no wildcards.
  QString pattern = text;
  // The backslash goes first: done later, it would double the ones just put before % and _. The
  // text "5%_a" becomes "%5\%\_a%".
  pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('%'), QLatin1String("\\%"))
      .replace(QLatin1Char('_'), QLatin1String("\\_"));
  pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
  // The address is compared as text, so a part of it is enough: 234 finds 1234567. The pattern is
  // bound and not put in through arg, so its percent signs can't be mistaken for the markers %1 to
  // %3.
  QSqlQuery q = Prepared(
      connection_,
      QStringLiteral("SELECT %1 FROM events e"
                     " WHERE e.id IN (SELECT MAX(id) FROM events GROUP BY serial)"
                     " AND (e.serial %2 :p ESCAPE '\\' OR e.serial_before %2 :p2 ESCAPE '\\'"
                     "  OR e.id IN (SELECT a.event_id FROM event_addresses a"
                     "   WHERE CAST(a.address AS TEXT) LIKE :p3 ESCAPE '\\'"
                     "   OR a.name %2 :p4 ESCAPE '\\'))"
                     " ORDER BY e.id DESC%3")
          .arg(QLatin1String(kEntryColumns),
               // Letters match in either case on both engines (SQLite's LIKE
               // ignores case; the server's does not).
               engine_ == Engine::PostgreSQL ? QLatin1String("ILIKE") : QLatin1String("LIKE"),
               limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString()));
  for (const char* name : {":p", ":p2", ":p3", ":p4"})
    q.bindValue(QString::fromLatin1(name), pattern);
  return EntriesOf(q);
}

// Nothing comes back for an unknown event or a failed query. An image that was not stored is an
// empty array in its place of the pair.
std::optional<std::pair<QByteArray, QByteArray>> Registry::Images(qint64 event) const
{
  QSqlQuery q = Prepared(
      connection_, QStringLiteral("SELECT image_read, image_written FROM events WHERE id = :e"));
  q.bindValue(QStringLiteral(":e"), event);
  if (!q.exec() || !q.next())
    return std::nullopt;
  return std::make_pair(q.value(0).toByteArray(), q.value(1).toByteArray());
}

// Chooses by size alone: a written image of exactly 1024 bytes comes first, then a read one of
// that size. Otherwise the result is empty, so a caller that gets bytes can decode them as a full
// image.
QByteArray Registry::HeldImage(qint64 event) const
{
  const auto images = Images(event);
  if (!images)
    return {};
  const QByteArray& held = images->second.size() == 1024 ? images->second : images->first;
  return held.size() == 1024 ? held : QByteArray();
}
