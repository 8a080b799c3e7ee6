/*
 * Records reads and writes of pagers in an SQLite file or on a PostgreSQL server, and answers
 * which pager holds a serial or an address. Opening makes a named connection, bounds its waits and
 * lets Migrate bring the schema up to date before a Registry is handed out. An event comes in
 * through Record or RecordOnce; Store files it to the pager its serial points to, adds its address
 * rows and settles that pager in one transaction. `batch_` stretches that transaction over a whole
 * import. Methods that test home_.Here() carry calls from other threads to the connection's own.
 */
#include "registry/registry.h"
#include "base/shown_text.h"
#include "registry/registry_detail.h"

#include "registry/server_url.h"

#include "base/append_file.h"
#include "base/visible_text.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

namespace registry_detail {

// Looked up by name at each use, without opening it when closed. Handles must be short-lived:
// Close removes the connection, and Qt expects none to be alive then.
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

// These words are stored in the events table; the readers take "write" as a write and other text
// as a read, so a new kind needs changes on both sides.
QString KindText(RegistryEvent::Kind kind)
{
  return kind == RegistryEvent::Kind::Write ? QStringLiteral("write") : QStringLiteral("read");
}

// A view into the array, good while the array lives unchanged. It carries no length, so callers
// check for 1024 bytes before they pass it to SerialOf or AddressRowsOf.
const uint8_t* Bytes(const QByteArray& image)
{
  return reinterpret_cast<const uint8_t*>(image.constData());
}

// Times are kept as UTC text of one form, which sorts as the times do.
QString UtcText(const QDateTime& at)
{
  // For example 14:30 at two hours east of UTC is kept as 12:30 with milliseconds and a closing Z.
  // The clock texts from NowSql have the same form, so the two compare as plain text.
  return at.toUTC().toString(Qt::ISODateWithMs);
}

// Text columns hold text, never NULL: an empty text stays an empty text.
QString Text(const QString& text)
{
  return text.isNull() ? QStringLiteral("") : text;
}

// Each schema version's statements, in order; a database at version N gets
// those of N+1 onwards. {id}, {int64} and {blob} name the types each
// engine spells its own way.
const std::vector<std::vector<const char*>>& Migrations()
{
  // Group N-1 leads to version N: steps[0] makes version 1, and steps[4], which adds the pagers,
  // makes version 5. New work goes in a group at the end, as a database already past a group does
  // not run it again. Migrate reads up to steps[kSchemaVersion - 1], so the constant and the
  // length of this list must move together.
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
      // A pager is one identity through every serial it carries; what it
      // may hold is kept per address for an indexed guard; serials are
      // reserved as addresses are; an event keeps the key it was made with.
      {
          "CREATE TABLE pagers ("
          " id {id}, serial TEXT NOT NULL, state TEXT NOT NULL, since_utc TEXT NOT NULL,"
          " state_desk TEXT NOT NULL DEFAULT '', last_event {int64})",
          "CREATE INDEX pagers_by_serial ON pagers (serial)",
          "CREATE INDEX pagers_by_last_event ON pagers (last_event)",
          // how: 'seen' on its first read, else 'written' by a write
          "CREATE TABLE pager_serials ("
          " pager_id {int64} NOT NULL REFERENCES pagers (id), serial TEXT NOT NULL,"
          " how TEXT NOT NULL, PRIMARY KEY (pager_id, serial))",
          "CREATE INDEX pager_serials_by_serial ON pager_serials (serial)",
          "ALTER TABLE events ADD COLUMN pager_id {int64} REFERENCES pagers (id)",
          "ALTER TABLE events ADD COLUMN event_key TEXT NOT NULL DEFAULT ''",
          "CREATE INDEX events_by_pager ON events (pager_id, id)",
          "CREATE INDEX events_by_key ON events (event_key)",
          "CREATE TABLE holdings ("
          " pager_id {int64} NOT NULL REFERENCES pagers (id), address {int64} NOT NULL,"
          " event_id {int64} NOT NULL REFERENCES events (id), PRIMARY KEY (pager_id, address))",
          "CREATE INDEX holdings_by_address ON holdings (address)",
          "CREATE INDEX event_addresses_by_name ON event_addresses (name)",
          "CREATE TABLE serial_reservations ("
          " serial TEXT PRIMARY KEY, series TEXT NOT NULL, desk TEXT NOT NULL,"
          " at_utc TEXT NOT NULL)",
      },
      // Each event's pager model; those before were all of the one family.
      {
          "ALTER TABLE events ADD COLUMN model TEXT NOT NULL DEFAULT 'M61QX/M62QX'",
      },
  };
  return steps;
}

// The way back from ResultText. A word it does not know becomes Failed, the result that claims
// nothing was stored.
RegistryEvent::Result ResultOf(const QString& text)
{
  if (text == QLatin1String("done"))
    return RegistryEvent::Result::Done;
  if (text == QLatin1String("started"))
    return RegistryEvent::Result::Started;
  if (text == QLatin1String("unsettled"))
    return RegistryEvent::Result::Unsettled;
  return RegistryEvent::Result::Failed;
}

// The way back from PagerStateText. Unknown text counts as in service, and so does the NULL that
// the left join gives for an event filed to no pager.
PagerState StateOf(const QString& text)
{
  if (text == QLatin1String("lost"))
    return PagerState::Lost;
  if (text == QLatin1String("retired"))
    return PagerState::Retired;
  return PagerState::InService;
}

// Reads by position, so the order here and in kEntryColumns must change together. A NULL pager_id
// comes out as pager 0. The address rows and the list of serials are left empty; FillEntry adds
// them.
RegistryEntry EntryOf(const QSqlQuery& q)
{
  RegistryEntry e;
  e.id = q.value(0).toLongLong();
  e.kind = q.value(1).toString() == QLatin1String("write") ? RegistryEvent::Kind::Write
                                                           : RegistryEvent::Kind::Read;
  e.result = ResultOf(q.value(2).toString());
  e.at = QDateTime::fromString(q.value(3).toString(), Qt::ISODateWithMs);
  e.desk = q.value(4).toString();
  e.serialBefore = q.value(5).toString();
  e.serial = q.value(6).toString();
  e.pagerNumber = q.value(7).toString();
  e.reason = q.value(8).toString();
  e.backupFile = q.value(9).toString();
  e.cradle = q.value(10).toString();
  e.pager = q.value(11).toLongLong();
  e.state = StateOf(q.value(12).toString());
  e.model = q.value(13).toString();
  return e;
}

// The columns EntryOf reads, of an event `e` left-joined to its pager `p`.
constexpr const char* kEntryColumns = "e.id, e.kind, e.result, e.at_utc, e.desk, e.serial_before,"
                                      " e.serial, e.pager_number, e.reason, e.backup_file,"
                                      " e.cradle, e.pager_id, p.state, e.model";
// A left join, because an event filed to no pager must still be listed; an inner join would drop
// it from History.
constexpr const char* kEntryFrom = "events e LEFT JOIN pagers p ON p.id = e.pager_id";
// The serials a pager carried: the one it showed first, then those written
// in their order.
constexpr const char* kSerialsInOrder =
    "SELECT s.serial FROM pager_serials s WHERE s.pager_id = :p"
    " ORDER BY CASE WHEN s.how = 'seen' THEN 0 ELSE 1 END,"
    " (SELECT MIN(e.id) FROM events e WHERE e.pager_id = s.pager_id AND e.serial = s.serial),"
    " s.serial";

} // namespace registry_detail

using namespace registry_detail;

// The stored spelling of a result, in the events table and in the outbox. ResultOf must know the
// same words, or what is written here reads back as failed.
QString ResultText(RegistryEvent::Result result)
{
  switch (result) {
  case RegistryEvent::Result::Done:
    return QStringLiteral("done");
  case RegistryEvent::Result::Started:
    return QStringLiteral("started");
  case RegistryEvent::Result::Unsettled:
    return QStringLiteral("unsettled");
  case RegistryEvent::Result::Failed:
    break;
  }
  return QStringLiteral("failed");
}

// SetState stores this text, and the queries compare the column with 'in service'.
// QT_TRANSLATE_NOOP marks the words for translators but returns them unchanged, so the stored
// state does not depend on the user's language.
QString PagerStateText(PagerState state)
{
  switch (state) {
  case PagerState::Lost:
    return QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "lost"));
  case PagerState::Retired:
    return QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "retired"));
  case PagerState::InService:
    break;
  }
  return QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "in service"));
}

QString DefaultRegistryPath()
{
  // As with the outbox, a variable that is set but empty falls through to the default place.
  if (QString set = qEnvironmentVariable("PAGERPROG_REGISTRY"); !set.isEmpty())
    return set;
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
         QStringLiteral("/registry.sqlite");
}

// Host and account joined by a slash, such as "bench3/shop". USER is tried first, then LOGNAME,
// then the account of the effective user id; if that has no entry either, the part after the slash
// is empty.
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

Registry::Registry(Engine engine, QString connection, QString path, QString secret)
    : engine_(engine), connection_(std::move(connection)), path_(std::move(path)),
      secret_(std::move(secret))
{
}

// Builds the one form of error text the registry reports: where it is, then what the engine said.
// The engine's text can quote connection settings, so the password is masked in the finished line.
// With no password the replacement is skipped, since an empty search text would match between
// characters.
QString Registry::Failed(const QString& what) const
{
  // The server's text is outside text: a line of its own, its newlines and
  // control characters shown, never acted on.
  QString text = Template(QT_TRANSLATE_NOOP("pagerprog", "Pager registry %1: %2"))
                     .arg(path_, VisibleText(what.trimmed()));
  if (!secret_.isEmpty())
    text.replace(secret_, QLatin1String("***"));
  return text;
}

// Kept statements go first, as they belong to the connection being closed. Then the connection is
// closed and its name removed. Must run on the home thread, which the destructor sees to.
void Registry::Close()
{
  kept_.clear();
  Db(connection_).close();
  QSqlDatabase::removeDatabase(connection_);
}

Registry::~Registry()
{
  // The connection is closed where it was made.
  home_.Call([this] { Close(); });
}

namespace {

// Each opened registry gets a name of its own, since Qt replaces a connection whose name is added
// twice. The counter is atomic because registries may be opened on different threads.
QString NextConnectionName()
{
  static QAtomicInt opened;
  return QStringLiteral("pagerprog-registry-%1").arg(opened.fetchAndAddRelaxed(1));
}

} // namespace

// Null means failure, with the reason in `error`, which the paths below write without a test, so
// it must not be null. The calling thread becomes the registry's home.
std::unique_ptr<Registry> Registry::Open(const QString& location, QString* error)
{
  return IsServerUrl(location) ? OpenServer(location, error) : OpenFile(location, error);
}

// The order matters: settings before the open, time limits before the first statement that could
// wait on a lock, and Migrate last, so that a Registry is handed out with its limits in force and
// its tables in place.
std::unique_ptr<Registry> Registry::OpenServer(const QString& url, QString* error)
{
  const std::optional<ServerUrl> server = ParseServerUrl(url, error);
  if (!server)
    return nullptr;
  const QString connection = NextConnectionName();
  // Checked before a connection is added, so this return leaves nothing to remove.
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
    *error = Template(QT_TRANSLATE_NOOP("pagerprog",
                                        "Pager registry %1: this program was installed without the "
                                        "PostgreSQL driver (libqt6sql6-psql)."))
                 .arg(ShownUrl(url));
    return nullptr;
  }
  {
    // This handle lives in a block of its own; later code fetches a new one by name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    db.setHostName(server->host);
    db.setPort(server->port);
    db.setDatabaseName(server->database);
    db.setUserName(server->user);
    // Only a password in the URL is passed on; without one libpq takes
    // ~/.pgpass or PGPASSWORD itself.
    db.setPassword(server->password);
    // A server that does not answer is given up after a few seconds, not
    // waited for as long as the network lets a connection hang; one that
    // stops answering later is noticed by the keep-alives and the bound on
    // unacknowledged data. What the URL sets itself stays.
    QStringList options = server->options;
    // Adds a setting unless the URL already has it. The `=` is part of the comparison: without it
    // a given keepalives_idle=9 would pass for keepalives, and that one would not be set.
    const auto setUnlessGiven = [&](const QString& key, const QString& value) {
      if (!std::any_of(options.begin(), options.end(),
                       [&](const QString& o) { return o.startsWith(key + QLatin1Char('=')); }))
        options << key + QLatin1Char('=') + value;
    };
    const int waitMs = Registry::StatementWaitMs();
    // libpq takes seconds here, and half the statement wait is used: 10000 ms gives 5. Short waits
    // are raised to 2, so 1000 ms gives 2 rather than 0, which libpq reads as no limit.
    setUnlessGiven(QStringLiteral("connect_timeout"), QString::number(std::max(2, waitMs / 2000)));
    // An empty host, or one starting with / or @, means a Unix socket, where the TCP settings
    // below have no use.
    if (const QString& host = server->host; !host.isEmpty() && !host.startsWith(QLatin1Char('/')) &&
                                            !host.startsWith(QLatin1Char('@'))) {
      // Together these notice a silent server after about 11 seconds: 5 idle, then three probes 2
      // seconds apart without an answer.
      setUnlessGiven(QStringLiteral("keepalives"), QStringLiteral("1"));
      setUnlessGiven(QStringLiteral("keepalives_idle"), QStringLiteral("5"));
      setUnlessGiven(QStringLiteral("keepalives_interval"), QStringLiteral("2"));
      setUnlessGiven(QStringLiteral("keepalives_count"), QStringLiteral("3"));
      // Unlike connect_timeout this one is in milliseconds, so the wait is passed as it is.
      setUnlessGiven(QStringLiteral("tcp_user_timeout"), QString::number(waitMs));
    }
    db.setConnectOptions(options.join(QLatin1Char(';')));
  }
  // Made before the open, so that Failed can word the error with the password masked, and so that
  // a return on failure runs the destructor, which closes and removes the connection.
  std::unique_ptr<Registry> registry(
      new Registry(Engine::PostgreSQL, connection, ShownUrl(url), server->password));
  QSqlDatabase db = Db(connection);
  if (!db.open()) {
    *error = registry->Failed(db.lastError().text());
    return nullptr;
  }
  // The server's notices ("already exists, skipping") are no news to a user.
  QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
  // Every statement and every lock wait bounded on the server: a table
  // another session holds locked, or a statement that runs on, ends as a
  // failure (the server away) instead of holding the write for ever.
  if (!registry->Bound()) {
    *error = registry->Failed(db.lastError().text());
    return nullptr;
  }
  // Across a network, a session in clear can be read and changed by
  // anyone between: said once (sslmode in the URL is libpq's to honour).
  if (!IsThisMachine(*server)) {
    // Asks the server about this very session. When the question itself fails nothing is said, and
    // opening goes on either way: the outcome is a warning, not a refusal.
    QSqlQuery ssl(db);
    if (ssl.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) &&
        ssl.next() && !ssl.value(0).toBool())
      registry->warnings_ << QStringLiteral(
                                 "Pager registry %1: the connection to the server is not "
                                 "encrypted, and anyone on the network between can read and "
                                 "change it. Give sslmode=verify-full (and sslrootcert=FILE) in "
                                 "the URL.")
                                 .arg(registry->path_);
  }
  if (const Outcome migrated = registry->Migrate(); !migrated) {
    *error = migrated.line;
    return nullptr;
  }
  return registry;
}

std::unique_ptr<Registry> Registry::OpenFile(const QString& path, QString* error)
{
  const QString connection = NextConnectionName();
  // The fleet's subscriber data: the owner's alone (SQLite gives its
  // journal files the database's own mode).
  MakeFolder(QFileInfo(path).absolutePath(), FileAccess::OwnerOnly);
  // Noted before the open makes the file. Permissions are narrowed below for a new file; one that
  // was there keeps the mode it has.
  const bool made = !QFileInfo::exists(path);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // Waits for another writer (the window and a command-line series at
    // once) instead of failing at once.
    db.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::min(Registry::StatementWaitMs(), 5000)));
  }
  // As for a server, the object comes before the open, so that its destructor cleans up the
  // connection on a failed return. A file has no password, hence the empty last argument.
  std::unique_ptr<Registry> registry(new Registry(Engine::SQLite, connection, path, QString()));
  QSqlDatabase db = Db(connection);
  if (!db.open()) {
    *error = registry->Failed(db.lastError().text());
    return nullptr;
  }
  if (made && QFileInfo::exists(path))
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Readers never block the writer, and a kill leaves the last committed
  // state; the references between tables are enforced.
  for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON"}) {
    // WAL mode stays with the file, but foreign key checks belong to the connection and are off by
    // default in SQLite, so both are run at each open.
    QSqlQuery query(db);
    // Turning a new file to WAL needs it alone: when another program makes
    // the same file at this moment, SQLite says "locked" at once rather
    // than waiting. Tried again for up to the same 5 s as every wait.
    QElapsedTimer waited;
    waited.start();
    bool done = query.exec(QString::fromLatin1(pragma));
    // 5 and 6 are SQLite's codes for busy and locked, the two that can pass by waiting. Another
    // error, such as a read-only file, ends the loop at once.
    while (!done && waited.elapsed() < 5000 &&
           (query.lastError().nativeErrorCode() == QLatin1String("5") ||
            query.lastError().nativeErrorCode() == QLatin1String("6"))) {
      // This sleeps on the calling thread without serving its events, in steps of 20 ms.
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

// The time limit in milliseconds from which the others are derived. Text that is no number, 0 and
// negative values fall back to 10000. The variable is read at each call, not once.
int Registry::StatementWaitMs()
{
  bool number = false;
  const int set = qEnvironmentVariableIntValue("PAGERPROG_REGISTRY_WAIT_MS", &number);
  return number && set > 0 ? set : 10000;
}

// Sets the session's limits. At the default 10000 a statement may take 10 s, a lock wait 5 s, and
// an idle open transaction 60 s before the server ends it. The lock limit is at least 1 because 0
// switches it off in PostgreSQL: a wait of 1 would otherwise halve to 0. The limits belong to the
// session, so Reachable sets them again after a reconnect.
bool Registry::Bound() const
{
  if (engine_ != Engine::PostgreSQL)
    return true;
  const int wait = StatementWaitMs();
  QSqlQuery q(Db(connection_));
  return q.exec(QStringLiteral("SET statement_timeout = %1").arg(wait)) &&
         q.exec(QStringLiteral("SET lock_timeout = %1").arg(std::max(1, wait / 2))) &&
         q.exec(QStringLiteral("SET idle_in_transaction_session_timeout = %1").arg(wait * 6));
}

// Gives 0 when there is no table, no row or no answer.
int Registry::SchemaVersion() const
{
  // The pattern of the methods below: on another thread the whole call is repeated at home. The
  // references it captures stay good because the caller waits until the work is done.
  if (!home_.Here())
    return home_.Call([&] { return SchemaVersion(); });
  QSqlQuery query(Db(connection_));
  if (query.exec(QStringLiteral("SELECT version FROM schema_version")) && query.next())
    return query.value(0).toInt();
  return 0;
}

// Brings the tables to kSchemaVersion in one transaction: lock, read the version, run the missing
// groups, link old events to pagers, store the new version. A failure at any step rolls all of it
// back, so a database is found either at its old version or at the new one.
Outcome Registry::Migrate()
{
  QSqlDatabase db = Db(connection_);
  QSqlQuery query(db);
  // One writer at a time from here: two programs opening a new database at
  // once must not both make the tables.
  const bool server = engine_ == Engine::PostgreSQL;
  // IMMEDIATE takes SQLite's write lock at once. A plain BEGIN would take it at the first write,
  // after the version had been read, and two programs could then decide from the same old number.
  if (!query.exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
    return Outcome::Failure(Failed(query.lastError().text()));
  // The error text is taken from the argument, and the rollback runs on a query of its own, so
  // undoing the work does not replace the message.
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
  // Stays 0 for a database whose version table has just been made, and then the groups run from
  // the first.
  int version = 0;
  if (!query.exec(QStringLiteral("SELECT version FROM schema_version")))
    return fail(query.lastError());
  const bool hasRow = query.next();
  if (hasRow)
    version = query.value(0).toInt();
  // Nothing is altered in a database that a later program has changed; even the version table made
  // above is rolled back.
  if (version > kSchemaVersion) {
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return Outcome::Failure(
        Template(QT_TRANSLATE_NOOP(
                     "pagerprog",
                     "Pager registry %1 is of a newer version (%2) than this program knows (%3): "
                     "it is left as it is."))
            .arg(path_)
            .arg(version)
            .arg(kSchemaVersion));
  }
  const auto& steps = Migrations();
  // A database at version 4 starts with next = 5 and so runs steps[4] first. At the current
  // version the loop does not run.
  for (int next = version + 1; next <= kSchemaVersion; ++next)
    for (const char* statement : steps[next - 1]) {
      QString sql = QString::fromLatin1(statement);
      // The type names are put in just before each statement runs, so that one list serves both
      // engines. The identity is BY DEFAULT so that a statement may also give an id itself.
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
  // Inside the migration's one transaction, its statements are kept as an
  // import's are: a large registry's events each meet the same few.
  if (version < 5 && version > 0) {
    // Pagers came with version 5. A database at 1 to 4 has events that belong to no pager yet; a
    // new one has no events and skips this. `batch_` makes Query keep its statements and MadeAt
    // its clock reading while the events are linked.
    batch_ = true;
    QSqlError linking;
    const bool linked = LinkEarlierEvents(&linking);
    batch_ = false;
    // The kept statements end before the transaction does, and before later calls run with
    // `batch_` off.
    kept_.clear();
    if (!linked)
      return fail(linking);
  }
  if (version != kSchemaVersion) {
    // The table holds one row: updated when it was there, inserted for a new database.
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

namespace registry_detail {

// Events in the order of a pager's life: what earlier versions kept (by
// its times) before everything recorded since, which is in the order it
// was recorded.
constexpr const char* kLifeOrder =
    "CASE WHEN e.program_version = 'imported' THEN 0 ELSE 1 END %1,"
    " CASE WHEN e.program_version = 'imported' THEN e.at_utc ELSE '' END %1, e.id %1";

// The same %1 stands after all three sort keys, so the direction turns as a whole. Oldest first,
// imported events (0) come before recorded ones (1), sorted among themselves by time; recorded
// ones share an empty time and fall through to their id. With DESC the list is exactly reversed.
QString LifeOrder(bool newestFirst)
{
  return QString::fromLatin1(kLifeOrder).arg(newestFirst ? QLatin1String("DESC") : QString());
}

// ASCII digits, compared directly, as QChar's own test also accepts the digits of other scripts,
// which are no address here. Empty text gives false.
bool AllDigits(const QString& text)
{
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
}

} // namespace registry_detail

// Gives the SQL to ask with, not the time; ClockText runs it. Both engines are made to answer in
// UtcText's form, milliseconds and Z included, because reservation times are compared as text.
// With 0 hours nothing is taken off.
QString Registry::NowSql(int hoursAgo) const
{
  // Run unprepared: the server's format has colons no placeholder means.
  if (engine_ == Engine::PostgreSQL)
    return QStringLiteral("SELECT to_char((now() - interval '%1 hours') AT TIME ZONE 'UTC',"
                          " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')")
        .arg(hoursAgo);
  return QStringLiteral("SELECT strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-%1 hours')").arg(hoursAgo);
}

namespace registry_detail {

// The registry's own clock as UTC text, `hoursAgo` back; empty (and
// `failure` set) when it cannot be asked.
QString ClockText(const QString& connection, const QString& sql, QSqlError* failure)
{
  QSqlQuery q(Db(connection));
  if (!q.exec(sql) || !q.next()) {
    *failure = q.lastError();
    return {};
  }
  return q.value(0).toString();
}

} // namespace registry_detail

// A kept statement outlives the Statement that lent it. Finishing ends its result, so that it can
// run again and no half-read rows stay open until the commit.
Registry::Statement::~Statement()
{
  query_->finish();
}

// Outside a batch the Statement owns a fresh query. Within one it borrows the query kept under the
// same SQL text.
Registry::Statement Registry::Query(const QString& sql) const
{
  // Within one transaction (an import) a statement is prepared once: each
  // of a large journal's lines meets the same dozen.
  if (!batch_)
    return Statement(std::make_unique<QSqlQuery>(Prepared(connection_, sql)));
  // Keyed by the text, so two live Statements of the same SQL in a batch are one query: running
  // the second ends the first one's rows. Finish reading one before asking for it again.
  std::unique_ptr<QSqlQuery>& kept = kept_[sql];
  if (!kept)
    kept = std::make_unique<QSqlQuery>(Prepared(connection_, sql));
  return Statement(kept.get());
}

// Starts a write transaction, or returns false with `failure` set and none started. The caller
// ends it with the connection's commit() or rollback(), which also end the SQLite one begun by
// hand.
bool Registry::BeginWriting(QSqlError* failure) const
{
  // A server connection that could not be made again is no connection.
  if (!Db(connection_).isOpen()) {
    *failure = QSqlError(
        QString(), QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "no connection to the server")),
        QSqlError::ConnectionError);
    return false;
  }
  // SQLite: the write lock from the start, so that a transaction that reads
  // before it writes waits for another writer instead of failing at once.
  if (engine_ == Engine::SQLite) {
    QSqlQuery begin(Db(connection_));
    if (begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
      return true;
    *failure = begin.lastError();
    return false;
  }
  if (Db(connection_).transaction())
    return true;
  *failure = Db(connection_).lastError();
  return false;
}

// Works out what the event says about the pager, then leaves the writing to Store. Images shorter
// than 1024 bytes are not parsed, so an event without images is stored with empty serials and no
// address rows.
Outcome Registry::Record(const RegistryEvent& event, qint64* id)
{
  if (!home_.Here())
    return home_.Call([&] { return Record(event, id); });
  // What the pager may hold after the event: what a write sent unless it
  // failed before the pager stored anything, else what was read.
  const bool written = event.kind == RegistryEvent::Kind::Write &&
                       event.result != RegistryEvent::Result::Failed &&
                       event.imageWritten.size() >= 1024;
  // Example: serial A is read and an image with serial B is written. Done, started or unsettled
  // gives before A and after B, since B may be in the pager. Failed gives A for both.
  const bool read = event.imageRead.size() >= 1024;
  const QString serialBefore = read ? SerialOf(Bytes(event.imageRead)) : QString();
  const QString serial = written ? SerialOf(Bytes(event.imageWritten)) : serialBefore;
  // The address rows follow the same choice as the serial, so that both describe the same image.
  const QByteArray& held = written ? event.imageWritten : event.imageRead;
  const std::vector<AddressRow> rows =
      held.size() >= 1024 ? AddressRowsOf(Bytes(held), event.steps) : std::vector<AddressRow>();
  return Store(event, serialBefore, serial, rows, id);
}

// True when an event names this backup file. A query that fails gives false, the same as not
// known.
bool Registry::KnowsBackup(const QString& file) const
{
  if (!home_.Here())
    return home_.Call([&] { return KnowsBackup(file); });
  QSqlQuery q =
      Prepared(connection_, QStringLiteral("SELECT 1 FROM events WHERE backup_file = :f LIMIT 1"));
  q.bindValue(QStringLiteral(":f"), Text(file));
  return q.exec() && q.next();
}

namespace registry_detail {

// Decides which pager a serial means. One carrier in service wins, even over a newer one that is
// lost or retired; with none in service the first in the list is taken, which is the newest as
// PagerBySerial sorts them. Two in service, or a serial left behind, name nobody and set
// `factory`. No carrier gives 0 with `factory` false: a serial not met before.
void ChoosePager(bool leftBehind, const std::vector<Carrier>& carriers, qint64* pager,
                 bool* factory)
{
  *pager = 0;
  *factory = false;
  // A serial a pager showed when first met and has since left, shown
  // again: another pager of the same factory serial.
  if (leftBehind) {
    *factory = true;
    return;
  }
  // For carriers 9 retired, 7 in service and 4 lost, inService becomes 7 and other 9, and 7 is
  // chosen. Were 7 retired too, it would be 9.
  qint64 inService = 0;
  qint64 other = 0;
  int inServiceCount = 0;
  for (const Carrier& c : carriers) {
    if (c.state == PagerState::InService) {
      ++inServiceCount;
      if (inService == 0)
        inService = c.id;
    } else if (other == 0) {
      other = c.id;
    }
  }
  if (inServiceCount > 1) {
    *factory = true;
    return;
  }
  *pager = inService != 0 ? inService : other;
}

// Takes a pager's events one at a time and must get them in the order of its life. Example: write
// 5 done sets settling to 5, read 7 moves it to 7, and failed write 9 leaves it at 7 while latest
// becomes 9. A read before the first write that did not fail leaves settling alone.
void Life::Follow(qint64 event, bool write, RegistryEvent::Result result, const QString& serial)
{
  latest = event;
  // An event without a serial, such as one with no image, does not wipe out the serial known so
  // far.
  if (!serial.isEmpty())
    this->serial = serial;
  // What a write may have left, until a read of the pager after it, or
  // the next write, says what it holds. A pager only ever read holds
  // nothing: the registry never gave it its addresses.
  if (write && result != RegistryEvent::Result::Failed) {
    settling = event;
    written_ = true;
  } else if (!write && written_) {
    settling = event;
  }
}

} // namespace registry_detail

// Gathers what ChoosePager decides from. False means the database failed, with `failure` set; true
// with pager 0 means that the serial names no single pager, and an empty serial gives this without
// a query.
bool Registry::PagerBySerial(const QString& serial, qint64* pager, bool* factory,
                             QSqlError* failure) const
{
  *pager = 0;
  *factory = false;
  if (serial.isEmpty())
    return true;
  // Looks for a pager that was first seen with this serial but carries another now. If there is
  // one, the serial in hand is taken to be another unit's.
  Statement shown = Query(QStringLiteral("SELECT 1 FROM pager_serials s JOIN pagers p"
                                         " ON p.id = s.pager_id WHERE s.serial = :s"
                                         " AND s.how = 'seen' AND p.serial <> :s2 LIMIT 1"));
  shown->bindValue(QStringLiteral(":s"), serial);
  shown->bindValue(QStringLiteral(":s2"), serial);
  if (!shown->exec()) {
    *failure = shown->lastError();
    return false;
  }
  const bool leftBehind = shown->next();
  std::vector<Carrier> carriers;
  if (!leftBehind) {
    // Matches the serial a pager carries now, not those it had before. Newest first is part of the
    // contract with ChoosePager.
    Statement holders =
        Query(QStringLiteral("SELECT id, state FROM pagers WHERE serial = :s ORDER BY id DESC"));
    holders->bindValue(QStringLiteral(":s"), serial);
    if (!holders->exec()) {
      *failure = holders->lastError();
      return false;
    }
    while (holders->next())
      carriers.push_back({holders->value(0).toLongLong(), StateOf(holders->value(1).toString())});
  }
  ChoosePager(leftBehind, carriers, pager, factory);
  return true;
}

// Nothing is returned both when the serial names no single pager and when the query fails; a
// caller that must tell them apart passes `error` and looks whether it was filled, as SetState
// does.
std::optional<qint64> Registry::PagerOf(const QString& serialRead, QString* error) const
{
  if (!home_.Here())
    return home_.Call([&] { return PagerOf(serialRead, error); });
  qint64 pager = 0;
  bool factory = false;
  if (QSqlError failure; !PagerBySerial(serialRead, &pager, &factory, &failure)) {
    if (error)
      *error = Failed(failure.text());
    return std::nullopt;
  }
  if (pager == 0)
    return std::nullopt;
  return pager;
}

// Finds the pager of an event or makes one. Returning true with pager 0 is a proper result: the
// event is kept, filed to nobody. Runs inside the caller's transaction, so a pager made here goes
// away again if the event cannot be stored.
bool Registry::AttachPager(RegistryEvent::Kind kind, const QString& serialBefore, qint64* pager,
                           QSqlError* failure)
{
  bool factory = false;
  if (!PagerBySerial(serialBefore, pager, &factory, failure))
    return false;
  // Known already. Past this point a write makes a new pager in every case, a read when its serial
  // is neither empty nor shared by several units.
  if (*pager != 0)
    return true;
  // A read of a factory serial names nobody; a write makes the pager it
  // reached one of its own, known from then on by the serial it wrote.
  if (kind == RegistryEvent::Kind::Read && (factory || serialBefore.isEmpty()))
    return true;
  const QString now = MadeAt(failure);
  if (now.isEmpty())
    return false;
  // The state is spelled as PagerStateText spells it, since queries compare that text. RETURNING
  // hands back the new id in the same statement.
  Statement made = Query(QStringLiteral("INSERT INTO pagers (serial, state, since_utc)"
                                        " VALUES (:s, 'in service', :at) RETURNING id"));
  made->bindValue(QStringLiteral(":s"), Text(serialBefore));
  made->bindValue(QStringLiteral(":at"), now);
  if (!made->exec() || !made->next()) {
    *failure = made->lastError();
    return false;
  }
  *pager = made->value(0).toLongLong();
  // Ended before the next statement, as the row returned would otherwise keep the insert open.
  made->finish();
  // A pager first met without a serial gets no 'seen' row, so no serial is noted as its first.
  if (!serialBefore.isEmpty()) {
    Statement seen = Query(QStringLiteral("INSERT INTO pager_serials (pager_id,"
                                          " serial, how) VALUES (:p, :s, 'seen')"));
    seen->bindValue(QStringLiteral(":p"), *pager);
    seen->bindValue(QStringLiteral(":s"), serialBefore);
    if (!seen->exec()) {
      *failure = seen->lastError();
      return false;
    }
  }
  return true;
}

// Files the events of older databases to pagers by replaying them in life order. It runs inside
// Migrate's transaction, after the pager tables are made and before the new version is stored.
bool Registry::LinkEarlierEvents(QSqlError* failure)
{
  QSqlQuery all(Db(connection_));
  if (!all.exec(QStringLiteral("SELECT e.id, e.kind, e.serial_before, e.serial FROM events e"
                               " ORDER BY %1")
                    .arg(LifeOrder(false)))) {
    *failure = all.lastError();
    return false;
  }
  struct Earlier {
    qint64 id;
    RegistryEvent::Kind kind;
    QString serialBefore;
    QString serial;
  };
  // Read into memory first: the loop below updates the same events table, so the reading query is
  // finished before it begins.
  std::vector<Earlier> events;
  while (all.next())
    events.push_back({all.value(0).toLongLong(),
                      all.value(1).toString() == QLatin1String("write") ? RegistryEvent::Kind::Write
                                                                        : RegistryEvent::Kind::Read,
                      all.value(2).toString(), all.value(3).toString()});
  all.finish();
  QSqlQuery file =
      Prepared(connection_, QStringLiteral("UPDATE events SET pager_id = :p WHERE id = :e"));
  QSqlQuery moved =
      Prepared(connection_, QStringLiteral("UPDATE pagers SET serial = :s WHERE id = :p"));
  // A serial the pager has already carried keeps its first row, so one marked 'seen' does not turn
  // into 'written'.
  QSqlQuery carried =
      Prepared(connection_, QStringLiteral("INSERT INTO pager_serials (pager_id, serial, how)"
                                           " VALUES (:p, :s, 'written') ON CONFLICT DO NOTHING"));
  std::vector<qint64> pagers;
  // Each event as it would have been filed: a write links the serial
  // before and the serial after into one pager.
  for (const Earlier& e : events) {
    // Example: event 1 writes B over A, event 2 reads B. Event 1 makes a pager with serial A, and
    // its serial is moved to B below; event 2 then finds that pager by B. In another order event 2
    // would make a pager of its own.
    qint64 pager = 0;
    if (!AttachPager(e.kind, e.serialBefore, &pager, failure))
      return false;
    // Reads that name nobody keep a NULL pager_id, which is how History finds them.
    if (pager == 0)
      continue;
    pagers.push_back(pager);
    file.bindValue(QStringLiteral(":p"), pager);
    file.bindValue(QStringLiteral(":e"), e.id);
    if (!file.exec()) {
      *failure = file.lastError();
      return false;
    }
    // The serial did not change, so the pager's serial and its list stay as they are.
    if (e.serial.isEmpty() || e.serial == e.serialBefore)
      continue;
    for (QSqlQuery* q : {&moved, &carried}) {
      q->bindValue(QStringLiteral(":s"), e.serial);
      q->bindValue(QStringLiteral(":p"), pager);
      if (!q->exec()) {
        *failure = q->lastError();
        return false;
      }
    }
  }
  // A pager comes up once per event; sorted and made unique, it is settled once.
  std::sort(pagers.begin(), pagers.end());
  pagers.erase(std::unique(pagers.begin(), pagers.end()), pagers.end());
  return Settle(pagers, failure);
}

// The one place where an event row is inserted. The key check, the pager, the event, its addresses
// and the settling share a transaction, so other sessions see the whole event or none of it.
Outcome Registry::Store(const RegistryEvent& event, const QString& serialBefore,
                        const QString& serial, const std::vector<AddressRow>& rows, qint64* id)
{
  QSqlDatabase db = Db(connection_);
  // Inside InOneTransaction the transaction is the caller's.
  const bool own = !batch_;
  if (QSqlError begun; own && !BeginWriting(&begun))
    return Outcome::Failure(Failed(begun.text()));
  // In a batch the rollback is left to InOneTransaction, which does it when the failure reaches
  // it; rolling back here would end a transaction that is still in use by the caller.
  auto fail = [&](const QSqlError& error) {
    if (own)
      db.rollback();
    return Outcome::Failure(Failed(error.text()));
  };
  // The same event by its key again adds nothing.
  if (!event.key.isEmpty()) {
    // Asked inside the transaction. On SQLite the write lock is already held, so no other program
    // can add the same key between this question and the insert.
    Statement seen = Query(QStringLiteral("SELECT 1 FROM events WHERE event_key = :k LIMIT 1"));
    seen->bindValue(QStringLiteral(":k"), event.key);
    if (!seen->exec())
      return fail(seen->lastError());
    // Reported as success, since the event is in the registry. `id` is left as the caller had it.
    if (seen->next()) {
      seen->finish();
      if (own)
        db.rollback();
      return Outcome::Success();
    }
  }
  qint64 pager = 0;
  if (QSqlError failure; !AttachPager(event.kind, serialBefore, &pager, &failure))
    return fail(failure);
  // SQLite would count on from the largest number, which in a registry of
  // an earlier version may be an imported (negative) one.
  const QString idColumn = engine_ == Engine::SQLite ? QStringLiteral("id, ") : QString();
  // Takes the next id from the largest, but not below 1: an empty table gives 1, a largest of 41
  // gives 42, and a largest of -3 gives 1 rather than -2. On the server the identity column
  // numbers the rows itself.
  const QString idValue =
      engine_ == Engine::SQLite
          ? QStringLiteral("(SELECT MAX(COALESCE(MAX(id), 0), 0) + 1 FROM events), ")
          : QString();
  // %1 and %2 are the id column and its value on SQLite and empty on the server. The event's own
  // values are bound by name, not put into the text.
  Statement insert = Query(
      QStringLiteral("INSERT INTO events (%1at_utc, desk, program_version, kind, result, reason,"
                     " serial_before, serial, firmware, pager_number, backup_file, image_read,"
                     " image_written, cradle, pager_id, event_key, model) VALUES (%2:at, :desk,"
                     " :version, :kind, :result, :reason, :serial_before, :serial, :firmware,"
                     " :number, :backup, :read, :written, :cradle, :pager, :key, :model)"
                     " RETURNING id")
          .arg(idColumn, idValue));
  insert->bindValue(QStringLiteral(":at"), UtcText(event.at));
  insert->bindValue(QStringLiteral(":desk"), Text(event.desk));
  insert->bindValue(QStringLiteral(":version"), Text(event.programVersion));
  insert->bindValue(QStringLiteral(":kind"), KindText(event.kind));
  insert->bindValue(QStringLiteral(":result"), ResultText(event.result));
  insert->bindValue(QStringLiteral(":reason"), Text(event.reason));
  insert->bindValue(QStringLiteral(":serial_before"), Text(serialBefore));
  insert->bindValue(QStringLiteral(":serial"), Text(serial));
  insert->bindValue(QStringLiteral(":firmware"), Text(event.firmware));
  insert->bindValue(QStringLiteral(":number"), Text(event.pagerNumber));
  insert->bindValue(QStringLiteral(":backup"), Text(event.backupFile));
  insert->bindValue(QStringLiteral(":read"), event.imageRead);
  insert->bindValue(QStringLiteral(":written"), event.imageWritten);
  insert->bindValue(QStringLiteral(":cradle"), Text(event.cradle));
  // Pager 0 is stored as NULL, since no pager has the id 0 and the foreign key would refuse it.
  insert->bindValue(QStringLiteral(":pager"),
                    pager != 0 ? QVariant(pager) : QVariant(QMetaType::fromType<qint64>()));
  insert->bindValue(QStringLiteral(":key"), Text(event.key));
  insert->bindValue(QStringLiteral(":model"), Text(event.model));
  if (!insert->exec() || !insert->next())
    return fail(insert->lastError());
  const qint64 eventId = insert->value(0).toLongLong();
  // The id has been read; the insert is ended before other statements and the commit follow.
  insert->finish();
  if (QSqlError failure; !StoreRows(eventId, rows, &failure))
    return fail(failure);
  // Settled after the event and its rows are in, so that they are counted. An event filed to
  // nobody has no pager to settle.
  if (QSqlError failure; pager != 0 && !Settle({pager}, &failure))
    return fail(failure);
  if (own && !db.commit())
    return fail(db.lastError());
  // Set after the commit when the transaction is Store's own. In a batch it is set earlier, and
  // the id holds only if the caller's transaction is committed.
  if (id)
    *id = eventId;
  return Outcome::Success();
}

QString Registry::MadeAt(QSqlError* failure)
{
  // One clock reading serves a whole import.
  if (batch_ && !batchNow_.isEmpty())
    return batchNow_;
  // If the clock cannot be asked, the empty text is stored in a batch as well, but as it is empty
  // the next call asks again.
  QString now = ClockText(connection_, NowSql(), failure);
  if (batch_)
    batchNow_ = now;
  return now;
}

// Runs `work` with `batch_` set, so that Store joins this transaction instead of starting one.
// Methods that call BeginWriting regardless of `batch_`, such as Reserve, SetState and
// FinishWrite, start their own and do not belong inside.
Outcome Registry::InOneTransaction(const std::function<Outcome()>& work)
{
  if (!home_.Here())
    return home_.Call([&] { return InOneTransaction(work); });
  QSqlDatabase db = Db(connection_);
  if (QSqlError begun; !BeginWriting(&begun))
    return Outcome::Failure(Failed(begun.text()));
  batch_ = true;
  QSqlError clock;
  // Read once before the work. A failure here is not reported, as MadeAt asks again when the text
  // is empty.
  batchNow_ = ClockText(connection_, NowSql(), &clock);
  Outcome done = work();
  batch_ = false;
  batchNow_.clear();
  // The statements kept for it end before its transaction does.
  kept_.clear();
  // One failed Outcome from the work undoes everything it recorded, earlier successes included.
  if (!done) {
    db.rollback();
    return done;
  }
  if (!db.commit()) {
    // Worded before the rollback, which may replace the connection's last error.
    const QString why = Failed(db.lastError().text());
    db.rollback();
    return Outcome::Failure(why);
  }
  return Outcome::Success();
}

// Replaces the address rows of an event. The delete finds nothing for a new event; FinishWrite
// needs it, because the started write already stored rows under the same id and (event_id, row) is
// the primary key.
bool Registry::StoreRows(qint64 event, const std::vector<AddressRow>& rows, QSqlError* failure)
{
  Statement clear = Query(QStringLiteral("DELETE FROM event_addresses WHERE event_id = :e"));
  clear->bindValue(QStringLiteral(":e"), event);
  if (!clear->exec()) {
    *failure = clear->lastError();
    return false;
  }
  // Prepared once for the loop; a new run needs nothing but new values.
  Statement row =
      Query(QStringLiteral("INSERT INTO event_addresses (event_id, row, address, enabled, step,"
                           " message_type, name) VALUES (:event, :row, :address, :enabled, :step,"
                           " :type, :name)"));
  for (const AddressRow& r : rows) {
    row->bindValue(QStringLiteral(":event"), event);
    row->bindValue(QStringLiteral(":row"), r.row);
    // Widened to 64 bits, since an address above 2147483647 does not fit a signed 32-bit number.
    row->bindValue(QStringLiteral(":address"), qint64(r.address));
    row->bindValue(QStringLiteral(":enabled"), r.enabled ? 1 : 0);
    row->bindValue(QStringLiteral(":step"), r.step);
    row->bindValue(QStringLiteral(":type"), Text(r.messageType));
    row->bindValue(QStringLiteral(":name"), Text(r.name));
    if (!row->exec()) {
      *failure = row->lastError();
      return false;
    }
  }
  return true;
}

// Makes sending an event twice harmless when it has a key. A new key is recorded; a known one
// whose row is still started is finished by an event that tells the end; a known one otherwise is
// a success without a change. An event without a key is recorded each time.
Outcome Registry::RecordOnce(const RegistryEvent& event)
{
  if (!home_.Here())
    return home_.Call([&] { return RecordOnce(event); });
  if (!event.key.isEmpty()) {
    QSqlQuery q =
        Prepared(connection_, QStringLiteral("SELECT id, result FROM events WHERE event_key = :k"));
    q.bindValue(QStringLiteral(":k"), event.key);
    if (!q.exec())
      return Outcome::Failure(Failed(q.lastError().text()));
    if (q.next()) {
      const qint64 id = q.value(0).toLongLong();
      // Example: the start of a write reached the registry and its end waited in the outbox. The
      // end has the same key and result done, so row `id` is completed. The start sent again
      // changes nothing.
      const bool started = ResultOf(q.value(1).toString()) == RegistryEvent::Result::Started;
      // Ended before FinishWrite begins its transaction on the same connection.
      q.finish();
      if (started && event.result != RegistryEvent::Result::Started)
        return FinishWrite(id, event);
      return Outcome::Success();
    }
  }
  return Record(event);
}

// Turns the row of a started write into its final result. The result, reason, serial and written
// image are replaced; time, desk, firmware and the image read stay as the start stored them.
// Addresses and pager are brought in line in the same transaction.
Outcome Registry::FinishWrite(qint64 event, const RegistryEvent& end)
{
  if (!home_.Here())
    return home_.Call([&] { return FinishWrite(event, end); });
  QSqlDatabase db = Db(connection_);
  if (QSqlError begun; !BeginWriting(&begun))
    return Outcome::Failure(Failed(begun.text()));
  auto fail = [&](const QSqlError& error) {
    db.rollback();
    return Outcome::Failure(Failed(error.text()));
  };
  QSqlQuery started = Prepared(
      connection_,
      QStringLiteral("SELECT pager_id, image_read, image_written FROM events WHERE id = :e"));
  started.bindValue(QStringLiteral(":e"), event);
  if (!started.exec())
    return fail(started.lastError());
  // An id without a row is an error with its number, not a quiet success.
  if (!started.next())
    return fail(QSqlError(QString(), QStringLiteral("no started write %1").arg(event)));
  // NULL becomes 0, meaning no pager, and the settling below is then skipped.
  const qint64 pager = started.value(0).toLongLong();
  const QByteArray read = started.value(1).toByteArray();
  // The end may come without the image; then the one stored at the start stands for what was sent.
  const QByteArray sent =
      end.imageWritten.size() >= 1024 ? end.imageWritten : started.value(2).toByteArray();
  started.finish();
  // Failed before the pager stored anything: it holds what was read, and
  // the set goes back.
  const bool stored = end.result != RegistryEvent::Result::Failed && sent.size() >= 1024;
  // Everything derived below, serial and address rows alike, comes from this one image.
  const QByteArray& held = stored ? sent : read;
  QSqlQuery update =
      Prepared(connection_, QStringLiteral("UPDATE events SET result = :result, reason = :reason,"
                                           " serial = :serial, image_written = :written"
                                           " WHERE id = :e"));
  update.bindValue(QStringLiteral(":result"), ResultText(end.result));
  update.bindValue(QStringLiteral(":reason"), Text(end.reason));
  update.bindValue(QStringLiteral(":serial"),
                   Text(held.size() >= 1024 ? SerialOf(Bytes(held)) : QString()));
  // A failed write keeps no written image, so the row does not show a set the pager did not take.
  update.bindValue(QStringLiteral(":written"), stored ? sent : QByteArray());
  update.bindValue(QStringLiteral(":e"), event);
  if (!update.exec())
    return fail(update.lastError());
  // `||` stops at the first failure, so the pager is settled after its new rows are stored and not
  // at all when storing them failed.
  if (QSqlError failure; !StoreRows(event,
                                    held.size() >= 1024 ? AddressRowsOf(Bytes(held), end.steps)
                                                        : std::vector<AddressRow>(),
                                    &failure) ||
                         (pager != 0 && !Settle({pager}, &failure)))
    return fail(failure);
  if (!db.commit())
    return fail(db.lastError());
  return Outcome::Success();
}

// Who else holds an address, seen from the pager that shows `serialRead`. A serial that names no
// pager leaves `self` empty, and then every holder counts as another.
std::optional<AddressHolder> Registry::HolderOf(uint32_t address, const QString& serialRead,
                                                QString* error) const
{
  if (!home_.Here())
    return home_.Call([&] { return HolderOf(address, serialRead, error); });
  // The test after this asks whether the text is empty, so `error` must be empty when the caller
  // passes it in; an old message would be taken for a failure here.
  const std::optional<qint64> self = PagerOf(serialRead, error);
  if (error && !error->isEmpty())
    return std::nullopt;
  return HolderOtherThan(address, self, error);
}

std::optional<AddressHolder> Registry::HolderOtherThan(uint32_t address, std::optional<qint64> self,
                                                       QString* error) const
{
  if (!home_.Here())
    return home_.Call([&] { return HolderOtherThan(address, self, error); });
  // Counts pagers in service, other than `self`, whose holdings include the address. An address
  // marked as shared has no holder for this purpose. Of several holders the one with the newest
  // event is given.
  QSqlQuery q = Prepared(
      connection_,
      QStringLiteral("SELECT p.serial, e.at_utc, e.desk, e.id, e.result FROM holdings h"
                     " JOIN pagers p ON p.id = h.pager_id JOIN events e ON e.id = h.event_id"
                     " WHERE h.address = :address AND h.pager_id <> :self"
                     " AND p.state = 'in service'"
                     " AND NOT EXISTS (SELECT 1 FROM shared_addresses s WHERE s.address = :shared)"
                     " ORDER BY e.id DESC LIMIT 1"));
  q.bindValue(QStringLiteral(":address"), qint64(address));
  // Ids are generated from 1 upwards, so -1 excludes no pager.
  q.bindValue(QStringLiteral(":self"), self.value_or(-1));
  q.bindValue(QStringLiteral(":shared"), qint64(address));
  if (!q.exec()) {
    if (error)
      *error = Failed(q.lastError().text());
    return std::nullopt;
  }
  if (!q.next())
    return std::nullopt;
  AddressHolder holder{q.value(0).toString(),
                       QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs),
                       q.value(2).toString(), q.value(3).toLongLong()};
  // Set when the event behind the holding is started or unsettled: the address was sent, but it is
  // not known whether the pager stored it.
  holder.possibly = ResultOf(q.value(4).toString()) != RegistryEvent::Result::Done &&
                    ResultOf(q.value(4).toString()) != RegistryEvent::Result::Failed;
  return holder;
}

// Marking an address again renews its time and desk instead of failing, and unmarking one that was
// not marked is a success as well.
Outcome Registry::MarkShared(uint32_t address, const QString& desk, bool shared)
{
  if (!home_.Here())
    return home_.Call([&] { return MarkShared(address, desk, shared); });
  QSqlQuery q = Prepared(
      connection_,
      shared ? QStringLiteral("INSERT INTO shared_addresses (address, marked_at, desk)"
                              " VALUES (:address, :at, :desk) ON CONFLICT (address)"
                              " DO UPDATE SET marked_at = excluded.marked_at, desk = excluded.desk")
             : QStringLiteral("DELETE FROM shared_addresses WHERE address = :address"));
  q.bindValue(QStringLiteral(":address"), qint64(address));
  // The delete has no :at or :desk, so these are bound for the insert alone.
  if (shared) {
    q.bindValue(QStringLiteral(":at"), UtcText(QDateTime::currentDateTimeUtc()));
    q.bindValue(QStringLiteral(":desk"), Text(desk));
  }
  if (!q.exec())
    return Outcome::Failure(Failed(q.lastError().text()));
  return Outcome::Success();
}

// Takes the addresses and the serial for a series, or nothing of them. Made means all are the
// series' own; Held and SerialHeld say which kind was refused and leave `error` alone; Failed sets
// it. Lapsed reservations are cleared on the way.
Registry::Reservation Registry::Reserve(const std::vector<uint32_t>& addresses,
                                        const QString& serial, const QString& series,
                                        const QString& desk, QString* error)
{
  if (!home_.Here())
    return home_.Call([&] { return Reserve(addresses, serial, series, desk, error); });
  QSqlDatabase db = Db(connection_);
  if (QSqlError begun; !BeginWriting(&begun)) {
    *error = Failed(begun.text());
    return Reservation::Failed;
  }
  auto fail = [&](const QSqlError& e) {
    db.rollback();
    *error = Failed(e.text());
    return Reservation::Failed;
  };
  // A refusal rolls back too. If the third of three addresses belongs to another series, the first
  // two are free again.
  auto held = [&](Reservation why) {
    db.rollback();
    return why;
  };
  // Ages by the registry's clock: a desk whose clock runs ahead never
  // lapses another desk's running series.
  QSqlError failure;
  const QString now = ClockText(connection_, NowSql(), &failure);
  // The border between living and lapsed, kReservationHours back on the same clock that stamps new
  // rows.
  const QString lapsed = ClockText(connection_, NowSql(kReservationHours), &failure);
  if (now.isEmpty() || lapsed.isEmpty())
    return fail(failure);
  // Cleared before anything is taken, because a lapsed row would still block the insert by its
  // primary key. Both tables go by the same border.
  for (const char* table : {"reservations", "serial_reservations"}) {
    QSqlQuery lapse =
        Prepared(connection_,
                 QStringLiteral("DELETE FROM %1 WHERE at_utc < :before").arg(QLatin1String(table)));
    lapse.bindValue(QStringLiteral(":before"), lapsed);
    if (!lapse.exec())
      return fail(lapse.lastError());
  }
  // Each taken unless someone has it; a second series waits here for the
  // first one's transaction, then finds its rows.
  const auto take = [&](const QString& table, const QString& column, const QVariant& value,
                        bool* mine) {
    // Inserts if free, then reads back whose row it is, so both cases end in the same question. A
    // series that asks again for what it has finds itself and succeeds; the row keeps its first
    // time.
    QSqlQuery insert =
        Prepared(connection_, QStringLiteral("INSERT INTO %1 (%2, series, desk, at_utc)"
                                             " VALUES (:v, :s, :d, :at) ON CONFLICT (%2)"
                                             " DO NOTHING")
                                  .arg(table, column));
    insert.bindValue(QStringLiteral(":v"), value);
    insert.bindValue(QStringLiteral(":s"), series);
    insert.bindValue(QStringLiteral(":d"), Text(desk));
    insert.bindValue(QStringLiteral(":at"), now);
    if (!insert.exec()) {
      // Handed out through the shared `failure`, which the callers below pass to fail().
      failure = insert.lastError();
      return false;
    }
    QSqlQuery whose = Prepared(
        connection_, QStringLiteral("SELECT series FROM %1 WHERE %2 = :v").arg(table, column));
    whose.bindValue(QStringLiteral(":v"), value);
    if (!whose.exec() || !whose.next()) {
      failure = whose.lastError();
      return false;
    }
    *mine = whose.value(0).toString() == series;
    return true;
  };
  for (const uint32_t address : addresses) {
    bool mine = false;
    if (!take(QStringLiteral("reservations"), QStringLiteral("address"), qint64(address), &mine))
      return fail(failure);
    if (!mine)
      return held(Reservation::Held);
  }
  // A series that sets no serial passes an empty one and reserves addresses alone.
  if (!serial.isEmpty()) {
    // A serial a pager in service carries is no new pager's.
    QSqlQuery carried = Prepared(
        connection_,
        QStringLiteral("SELECT 1 FROM pagers WHERE serial = :s AND state = 'in service' LIMIT 1"));
    // Looked up in the pagers, not in the reservations: this is a serial already in use, where
    // take() below finds one that a running series has yet to write.
    carried.bindValue(QStringLiteral(":s"), serial);
    if (!carried.exec())
      return fail(carried.lastError());
    if (carried.next())
      return held(Reservation::SerialHeld);
    bool mine = false;
    if (!take(QStringLiteral("serial_reservations"), QStringLiteral("serial"), serial, &mine))
      return fail(failure);
    if (!mine)
      return held(Reservation::SerialHeld);
  }
  if (!db.commit())
    return fail(db.lastError());
  return Reservation::Made;
}

// Works in two ways. With addresses it frees just those of the series and leaves its serials; with
// an empty list it frees everything the series has in both tables, so an empty list does not mean
// nothing.
void Registry::Release(const QString& series, const std::vector<uint32_t>& addresses)
{
  if (!home_.Here())
    return home_.Call([&] { return Release(series, addresses); });
  if (!addresses.empty()) {
    QSqlQuery q = Prepared(
        connection_, QStringLiteral("DELETE FROM reservations WHERE series = :s AND address = :a"));
    for (const uint32_t address : addresses) {
      q.bindValue(QStringLiteral(":s"), series);
      q.bindValue(QStringLiteral(":a"), qint64(address));
      // Errors are not reported. A reservation that stays behind lapses after kReservationHours
      // and is cleared by a later Reserve.
      q.exec();
    }
    return;
  }
  for (const char* table : {"reservations", "serial_reservations"}) {
    QSqlQuery q = Prepared(
        connection_, QStringLiteral("DELETE FROM %1 WHERE series = :s").arg(QLatin1String(table)));
    q.bindValue(QStringLiteral(":s"), series);
    q.exec();
  }
}

// Tells which desk has an address reserved for another series. Nothing is changed, and a failed
// query gives no holder, as a free address does; it is Reserve's insert that takes an address.
std::optional<AddressHolder> Registry::ReservedElsewhere(uint32_t address,
                                                         const QString& series) const
{
  if (!home_.Here())
    return home_.Call([&] { return ReservedElsewhere(address, series); });
  QSqlError failure;
  // Lapsed rows may still be in the table until the next Reserve, so they are left out here by the
  // same border: Reserve deletes what is before it, and this counts what is at or after it.
  const QString lapsed = ClockText(connection_, NowSql(kReservationHours), &failure);
  QSqlQuery q = Prepared(connection_,
                         QStringLiteral("SELECT desk, at_utc FROM reservations WHERE address = :a"
                                        " AND series <> :s AND at_utc >= :since"));
  q.bindValue(QStringLiteral(":a"), qint64(address));
  q.bindValue(QStringLiteral(":s"), series);
  q.bindValue(QStringLiteral(":since"), lapsed);
  if (lapsed.isEmpty() || !q.exec() || !q.next())
    return std::nullopt;
  // No serial is set, as the address is not in a pager yet; `reserved` tells this holder from one
  // found in the holdings.
  AddressHolder holder;
  holder.desk = q.value(0).toString();
  holder.at = QDateTime::fromString(q.value(1).toString(), Qt::ISODateWithMs);
  holder.reserved = true;
  return holder;
}

// Asks the database a trivial question and, for a server, tries one reconnect. An SQLite
// connection is not reopened.
bool Registry::Reachable(QString* error)
{
  if (!home_.Here())
    return home_.Call([&] { return Reachable(error); });
  QSqlDatabase db = Db(connection_);
  if (db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
    return true;
  if (engine_ == Engine::PostgreSQL) {
    // Closed first, so that the open makes a new session in place of the broken one, with the same
    // connection settings.
    db.close();
    if (db.open()) {
      // The new session has none of the settings made at opening, so the message level and the
      // time limits are set again. Without the limits it does not count as reachable.
      QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"));
      if (Bound())
        return true;
    }
  }
  if (error)
    *error = Failed(db.lastError().text().isEmpty()
                        ? QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "does not answer"))
                        : db.lastError().text());
  return false;
}

// Goes through a real insert, as a readable database may still refuse to be written. Unlike most
// methods here it writes `error` without a test, so it must not be null.
bool Registry::CanRecord(QString* error) const
{
  if (!home_.Here())
    return home_.Call([&] { return CanRecord(error); });
  QSqlDatabase db = Db(connection_);
  // A record tried and taken back: a read-only file or folder, a lock held
  // past the time-out, a server that does not answer or refuses the write
  // all fail here, before anything is sent.
  if (QSqlError begun; !BeginWriting(&begun)) {
    *error = Failed(begun.text());
    return false;
  }
  QSqlQuery q(db);
  // -1 cannot be an address, which is unsigned, so the trial row meets no real one.
  const bool ok = q.exec(QStringLiteral("INSERT INTO shared_addresses (address, marked_at, desk)"
                                        " VALUES (-1, '', '') ON CONFLICT (address) DO NOTHING"));
  if (!ok)
    *error = Failed(q.lastError().text());
  // Taken back whether or not the insert worked; on failure the error text has been copied by
  // then.
  db.rollback();
  return ok;
}

// False both for an address that is not marked and for a query that failed.
bool Registry::IsShared(uint32_t address) const
{
  if (!home_.Here())
    return home_.Call([&] { return IsShared(address); });
  QSqlQuery q =
      Prepared(connection_, QStringLiteral("SELECT 1 FROM shared_addresses WHERE address = :a"));
  q.bindValue(QStringLiteral(":a"), qint64(address));
  return q.exec() && q.next();
}

// In rising order; a failed query gives an empty list. Rows below 0 are left out, as they are no
// addresses.
std::vector<uint32_t> Registry::SharedAddresses() const
{
  if (!home_.Here())
    return home_.Call([&] { return SharedAddresses(); });
  QSqlQuery q(Db(connection_));
  std::vector<uint32_t> addresses;
  if (q.exec(QStringLiteral("SELECT address FROM shared_addresses WHERE address >= 0"
                            " ORDER BY address")))
    while (q.next())
      addresses.push_back(uint32_t(q.value(0).toLongLong()));
  return addresses;
}

// Does not carry itself home, so it has to be called on the home thread. A failure gives an empty
// list, the same as an event without addresses.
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

// Newest first. Three steps: the pager the serial names now, else one that carried it at some
// time, else the events filed to nobody that show it.
std::vector<RegistryEntry> Registry::History(const QString& serial) const
{
  if (!home_.Here())
    return home_.Call([&] { return History(serial); });
  // The pager that holds it, else the last one that carried it.
  qint64 pager = PagerOf(serial).value_or(0);
  if (pager == 0) {
    // Reached when a serial has been written over: a pager that went from A to B is still found by
    // A, and its whole history is given, the time as B included. Of several carriers the one with
    // the highest id is taken.
    QSqlQuery carried = Prepared(
        connection_,
        QStringLiteral("SELECT pager_id FROM pager_serials WHERE serial = :s ORDER BY pager_id DESC"
                       " LIMIT 1"));
    carried.bindValue(QStringLiteral(":s"), Text(serial));
    if (carried.exec() && carried.next())
      pager = carried.value(0).toLongLong();
  }
  if (pager == 0) {
    // Reads of a serial no pager can be told by.
    QSqlQuery q =
        Prepared(connection_, QStringLiteral("SELECT %1 FROM %2 WHERE e.pager_id IS NULL"
                                             " AND (e.serial = :s OR e.serial_before = :b)"
                                             " ORDER BY %3")
                                  .arg(QLatin1String(kEntryColumns), QLatin1String(kEntryFrom),
                                       LifeOrder(true)));
    // Two names for one value: a serial counts whether it was found before the event or left after
    // it.
    q.bindValue(QStringLiteral(":s"), Text(serial));
    q.bindValue(QStringLiteral(":b"), Text(serial));
    return EntriesOf(q);
  }
  QSqlQuery q = Prepared(connection_, QStringLiteral("SELECT %1 FROM %2 WHERE e.pager_id = :p"
                                                     " ORDER BY %3")
                                          .arg(QLatin1String(kEntryColumns),
                                               QLatin1String(kEntryFrom), LifeOrder(true)));
  q.bindValue(QStringLiteral(":p"), pager);
  return EntriesOf(q);
}

// The latest event of the pager in service that carries this serial now. The entry comes straight
// from EntryOf, so its address rows and earlier serials are empty.
std::optional<RegistryEntry> Registry::HolderOfSerial(const QString& serial, QString* error) const
{
  if (!home_.Here())
    return home_.Call([&] { return HolderOfSerial(serial, error); });
  QSqlQuery q = Prepared(
      connection_,
      QStringLiteral("SELECT %1 FROM pagers p JOIN events e ON e.id = p.last_event"
                     " WHERE p.serial = :s AND p.state = 'in service' ORDER BY e.id DESC LIMIT 1")
          .arg(QLatin1String(kEntryColumns)));
  q.bindValue(QStringLiteral(":s"), Text(serial));
  if (!q.exec()) {
    if (error)
      *error = Failed(q.lastError().text());
    return std::nullopt;
  }
  if (!q.next())
    return std::nullopt;
  return EntryOf(q);
}

// Serials carried now by two or more pagers in service, without the empty one. These are the ones
// for which ChoosePager names nobody.
std::vector<QString> Registry::SerialsOnSeveralPagers() const
{
  if (!home_.Here())
    return home_.Call([&] { return SerialsOnSeveralPagers(); });
  QSqlQuery q(Db(connection_));
  std::vector<QString> serials;
  if (q.exec(QStringLiteral("SELECT serial FROM pagers WHERE state = 'in service'"
                            " AND serial <> '' GROUP BY serial HAVING COUNT(*) > 1"
                            " ORDER BY serial")))
    while (q.next())
      serials.push_back(q.value(0).toString());
  return serials;
}

// Hands over the pagers one by one, latest event first, without building a list of them. A limit
// of 0 or less means no limit. It does not carry itself home, so it belongs on the home thread,
// and `each` runs there between two rows of an open query.
bool Registry::EachPager(int limit, const std::function<void(const RegistryEntry&)>& each,
                         QString* error) const
{
  QSqlQuery q(Db(connection_));
  // SQLite hands the rows over as they are read; the server's driver reads
  // a result whole before the statements each pager needs can run.
  q.setForwardOnly(engine_ == Engine::SQLite);
  q.prepare(QStringLiteral("SELECT %1 FROM pagers p JOIN events e ON e.id = p.last_event"
                           " ORDER BY p.last_event DESC%2")
                .arg(QLatin1String(kEntryColumns),
                     limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString()));
  if (!q.exec()) {
    if (error)
      *error = Failed(q.lastError().text());
    return false;
  }
  // Prepared once and run again for each pager with its id.
  QSqlQuery serials = Prepared(connection_, QString::fromLatin1(kSerialsInOrder));
  while (q.next()) {
    RegistryEntry e = EntryOf(q);
    FillEntry(e, serials);
    each(e);
  }
  return true;
}

// Adds what EntryOf leaves out. `serials` must be prepared from kSerialsInOrder, whose one value
// is :p. An entry without a pager gets its rows but no serials.
void Registry::FillEntry(RegistryEntry& e, QSqlQuery& serials) const
{
  e.rows = RowsOf(e.id);
  if (e.pager == 0)
    return;
  serials.bindValue(QStringLiteral(":p"), e.pager);
  if (serials.exec())
    while (serials.next())
      e.serials.push_back(serials.value(0).toString());
}

// Expects a query that is prepared and bound but not yet run. The entries are all read before
// FillEntry starts its own statements. A failure gives an empty list.
std::vector<RegistryEntry> Registry::EntriesOf(QSqlQuery& query) const
{
  std::vector<RegistryEntry> entries;
  if (!query.exec())
    return entries;
  while (query.next())
    entries.push_back(EntryOf(query));
  QSqlQuery serials = Prepared(connection_, QString::fromLatin1(kSerialsInOrder));
  for (RegistryEntry& e : entries)
    FillEntry(e, serials);
  return entries;
}

// Finds pagers by their latest event, newest first. Empty text adds no condition and so lists
// pagers up to the limit.
std::vector<RegistryEntry> Registry::Find(const QString& text, int limit) const
{
  if (!home_.Here())
    return home_.Call([&] { return Find(text, limit); });
  // Digits are an address, matched exactly (or a serial of digits); other
  // text is matched as it stands within serials and address names: % and
  // _ in it are no wildcards.
  QString pattern = text;
  // The backslash is doubled first; done last, it would double the ones just put before % and _.
  // "a_5%" becomes "a\_5\%" and, with the outer signs, "%a\_5\%%".
  pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('%'), QLatin1String("\\%"))
      .replace(QLatin1Char('_'), QLatin1String("\\_"));
  pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
  const QString like =
      // Letters match in either case on both engines (SQLite's LIKE
      // ignores case; the server's does not).
      engine_ == Engine::PostgreSQL ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
  // Ten digits are the most an unsigned 32-bit address has (4294967295). Longer runs of digits are
  // searched as text.
  QString where;
  if (AllDigits(text) && text.size() <= 10)
    // The few pagers that carried the serial or ever had the address, by
    // the indexes; of those, the ones whose latest event has it.
    where = QStringLiteral(
        " WHERE p.id IN (SELECT s.pager_id FROM pager_serials s WHERE s.serial = :t"
        "  UNION SELECT v.pager_id FROM event_addresses a JOIN events v ON v.id = a.event_id"
        "  WHERE a.address = :a AND a.enabled = 1 AND v.pager_id IS NOT NULL)"
        " AND (EXISTS (SELECT 1 FROM pager_serials s2 WHERE s2.pager_id = p.id"
        "  AND s2.serial = :t2) OR EXISTS (SELECT 1 FROM event_addresses a2"
        "  WHERE a2.event_id = p.last_event AND a2.address = :a2 AND a2.enabled = 1))");
  else if (!text.isEmpty())
    where = QStringLiteral(" WHERE p.id IN (SELECT s.pager_id FROM pager_serials s"
                           "  WHERE s.serial %1 :p ESCAPE '\\')"
                           " OR e.id IN (SELECT a.event_id FROM event_addresses a"
                           "  WHERE a.name %1 :p2 ESCAPE '\\')")
                .arg(like);
  QSqlQuery q = Prepared(
      connection_, QStringLiteral("SELECT %1 FROM pagers p JOIN events e ON e.id = p.last_event"
                                  "%2 ORDER BY p.last_event DESC%3")
                       .arg(QLatin1String(kEntryColumns), where,
                            limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString()));
  // Must be the same test as the one that chose the WHERE above, because the two forms have
  // different placeholders.
  if (AllDigits(text) && text.size() <= 10) {
    q.bindValue(QStringLiteral(":t"), text);
    q.bindValue(QStringLiteral(":t2"), text);
    // As 64 bits, since ten digits can exceed 32 bits; such a number matches no address.
    q.bindValue(QStringLiteral(":a"), text.toLongLong());
    q.bindValue(QStringLiteral(":a2"), text.toLongLong());
  } else if (!text.isEmpty()) {
    q.bindValue(QStringLiteral(":p"), pattern);
    q.bindValue(QStringLiteral(":p2"), pattern);
  }
  return EntriesOf(q);
}

// Changes the state of the pager a serial names. Lookup, change and settling share one
// transaction, and the pager is settled because whether it is in service decides whether its
// serial and addresses count as taken.
Outcome Registry::SetState(const QString& serial, PagerState state, const QString& desk)
{
  if (!home_.Here())
    return home_.Call([&] { return SetState(serial, state, desk); });
  QSqlDatabase db = Db(connection_);
  if (QSqlError begun; !BeginWriting(&begun))
    return Outcome::Failure(Failed(begun.text()));
  auto fail = [&](const QSqlError& error) {
    db.rollback();
    return Outcome::Failure(Failed(error.text()));
  };
  // Stays empty when the lookup worked but named no pager; that gives the "No pager" message,
  // while a failed query gives its own.
  QString why;
  const std::optional<qint64> pager = PagerOf(serial, &why);
  if (!pager) {
    db.rollback();
    return Outcome::Failure(
        why.isEmpty()
            ? Template(QT_TRANSLATE_NOOP("pagerprog", "No pager of serial %1 in the pager "
                                                      "registry %2."))
                  .arg(serial, path_)
            : why);
  }
  QSqlError failure;
  // The registry's clock, so that states set from several desks are stamped by one clock.
  const QString now = ClockText(connection_, NowSql(), &failure);
  if (now.isEmpty())
    return fail(failure);
  QSqlQuery q = Prepared(connection_, QStringLiteral("UPDATE pagers SET state = :state,"
                                                     " since_utc = :at, state_desk = :desk"
                                                     " WHERE id = :p"));
  q.bindValue(QStringLiteral(":state"), PagerStateText(state));
  q.bindValue(QStringLiteral(":at"), now);
  q.bindValue(QStringLiteral(":desk"), Text(desk));
  q.bindValue(QStringLiteral(":p"), *pager);
  if (!q.exec())
    return fail(q.lastError());
  if (!Settle({*pager}, &failure))
    return fail(failure);
  if (!db.commit())
    return fail(db.lastError());
  return Outcome::Success();
}

// The image read and the image written, in that order; either may be empty. Nothing is returned
// when the event does not exist or the query fails.
std::optional<std::pair<QByteArray, QByteArray>> Registry::Images(qint64 event) const
{
  if (!home_.Here())
    return home_.Call([&] { return Images(event); });
  QSqlQuery q = Prepared(
      connection_, QStringLiteral("SELECT image_read, image_written FROM events WHERE id = :e"));
  q.bindValue(QStringLiteral(":e"), event);
  if (!q.exec() || !q.next())
    return std::nullopt;
  return std::make_pair(q.value(0).toByteArray(), q.value(1).toByteArray());
}

// The written image if it is exactly 1024 bytes, else the one read under the same condition, else
// empty. A plain read has no written image and so gives what was read.
QByteArray Registry::HeldImage(qint64 event) const
{
  if (!home_.Here())
    return home_.Call([&] { return HeldImage(event); });
  const auto images = Images(event);
  if (!images)
    return {};
  const QByteArray& held = images->second.size() == 1024 ? images->second : images->first;
  return held.size() == 1024 ? held : QByteArray();
}
