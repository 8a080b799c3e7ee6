/*
 * Keeps registry events in a local SQLite table and moves them into a registry later. Add writes
 * an event as one row tagged with the registry's path; Deliver reads that path's rows back in
 * number order, hands each to RecordOnce and deletes the row once it is recorded. DeliverWaiting
 * wraps that with a count for the user. Open prepares the file, the connection and the table
 * before an Outbox is handed out, and later calls look the connection up by its name. Work on the
 * database is carried to the thread that made the Outbox, since a Qt connection belongs to its
 * thread.
 */
#include "registry/outbox.h"

#include "base/append_file.h"
#include "base/shown_text.h"
#include "base/visible_text.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

namespace {

// The handle is looked up by name for each use rather than kept as a member, so none is left over
// when the connection is removed. The `false` keeps the lookup from opening a closed connection by
// itself.
QSqlDatabase Db(const QString& connection)
{
  return QSqlDatabase::database(connection, false);
}

// Eight numbers joined by commas, as in "3,0,0,0,0,0,0,0"; StepsOf reads the same form back by
// position.
QString StepsText(const std::array<int, 8>& steps)
{
  QStringList cells;
  for (const int step : steps)
    cells << QString::number(step);
  return cells.join(QLatin1Char(','));
}

// Missing cells stay 0, cells past the eighth are ignored, and a cell that is no number becomes 0.
// So "3,x,5" gives 3, 0, 5 and five zeros.
std::array<int, 8> StepsOf(const QString& text)
{
  std::array<int, 8> steps{};
  const QStringList cells = text.split(QLatin1Char(','));
  for (size_t i = 0; i < steps.size() && i < size_t(cells.size()); ++i)
    steps[i] = cells[qsizetype(i)].toInt();
  return steps;
}

// Compares with ResultText's own words, so the spelling is kept in one place. Text that matches
// none of the three is taken as Failed.
RegistryEvent::Result ResultFrom(const QString& text)
{
  for (const RegistryEvent::Result r : {RegistryEvent::Result::Done, RegistryEvent::Result::Started,
                                        RegistryEvent::Result::Unsettled})
    if (text == ResultText(r))
      return r;
  return RegistryEvent::Result::Failed;
}

} // namespace

QString Outbox::DefaultPath()
{
  // A variable that is set but empty counts as not set.
  if (QString set = qEnvironmentVariable("PAGERPROG_OUTBOX"); !set.isEmpty())
    return set;
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
         QStringLiteral("/outbox.sqlite");
}

Outbox::Outbox(QString connection, QString path)
    : connection_(std::move(connection)), path_(std::move(path))
{
}

Outbox::~Outbox()
{
  // The connection is closed where it was made.
  home_.Call([this] {
    // Closed before it is removed, and through a temporary handle that is gone by the next
    // statement: Qt complains when a connection is removed while a handle to it is alive.
    Db(connection_).close();
    QSqlDatabase::removeDatabase(connection_);
  });
}

std::unique_ptr<Outbox> Outbox::Open(const QString& path, QString* error)
{
  // Numbers the connections of this process: "pagerprog-outbox-0", then 1, and so on. Qt replaces
  // a connection when its name is added again, so two outboxes must not share one.
  static QAtomicInt opened;
  const QString connection =
      QStringLiteral("pagerprog-outbox-%1").arg(opened.fetchAndAddRelaxed(1));
  // Subscriber data, as the registry's: the owner's alone.
  MakeFolder(QFileInfo(path).absolutePath(), FileAccess::OwnerOnly);
  // Asked before the open, because SQLite makes the file itself and afterwards a new one could not
  // be told from an old one.
  const bool made = !QFileInfo::exists(path);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  }
  // Made before the database is opened, so that a failed return below runs the destructor, which
  // removes the connection. `db` is declared later and therefore goes first.
  std::unique_ptr<Outbox> outbox(new Outbox(connection, path));
  QSqlDatabase db = Db(connection);
  const auto fail = [&](const QSqlError& e) {
    *error = Template(QT_TRANSLATE_NOOP("pagerprog", "Outbox %1: %2"))
                 .arg(path, VisibleText(e.text().trimmed()));
    return nullptr;
  };
  if (!db.open())
    return fail(db.lastError());
  if (made && QFileInfo::exists(path))
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QSqlQuery q(db);
  // `n` is SQLite's own row number, given in rising order while rows wait, and Deliver sorts by
  // it. The images may be NULL; the text columns may not.
  if (!q.exec(QStringLiteral(
          "CREATE TABLE IF NOT EXISTS waiting (n INTEGER PRIMARY KEY, registry TEXT NOT NULL,"
          " event_key TEXT NOT NULL, kind TEXT NOT NULL, result TEXT NOT NULL,"
          " at_utc TEXT NOT NULL, desk TEXT NOT NULL, cradle TEXT NOT NULL,"
          " program_version TEXT NOT NULL, firmware TEXT NOT NULL, pager_number TEXT NOT NULL,"
          " reason TEXT NOT NULL, backup_file TEXT NOT NULL, steps TEXT NOT NULL,"
          " image_read BLOB, image_written BLOB)")))
    return fail(q.lastError());
  // An outbox of an earlier version keeps events of the one family.
  bool hasModel = false;
  // Column 1 of each row of table_info is a column's name. A table made just above goes through
  // this too, since its CREATE has no model column.
  if (!q.exec(QStringLiteral("PRAGMA table_info(waiting)")))
    return fail(q.lastError());
  while (q.next())
    hasModel = hasModel || q.value(1).toString() == QLatin1String("model");
  if (!hasModel && !q.exec(QStringLiteral(
                       "ALTER TABLE waiting ADD COLUMN model TEXT NOT NULL DEFAULT 'M61QX/M62QX'")))
    return fail(q.lastError());
  return outbox;
}

Outcome Outbox::Add(const QString& registry, const RegistryEvent& e)
{
  if (!home_.Here())
    return home_.Call([&] { return Add(registry, e); });
  QSqlQuery q(Db(connection_));
  q.prepare(QStringLiteral(
      "INSERT INTO waiting (registry, event_key, kind, result, at_utc, desk, cradle,"
      " program_version, firmware, pager_number, reason, backup_file, steps, image_read,"
      " image_written, model) VALUES (:registry, :key, :kind, :result, :at, :desk, :cradle,"
      " :version, :firmware, :number, :reason, :backup, :steps, :read, :written, :model)"));
  // A null QString would be bound as SQL NULL, which the NOT NULL columns refuse.
  const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
  q.bindValue(QStringLiteral(":registry"), registry);
  q.bindValue(QStringLiteral(":key"), text(e.key));
  q.bindValue(QStringLiteral(":kind"), e.kind == RegistryEvent::Kind::Write
                                           ? QStringLiteral("write")
                                           : QStringLiteral("read"));
  q.bindValue(QStringLiteral(":result"), ResultText(e.result));
  q.bindValue(QStringLiteral(":at"), e.at.toUTC().toString(Qt::ISODateWithMs));
  q.bindValue(QStringLiteral(":desk"), text(e.desk));
  q.bindValue(QStringLiteral(":cradle"), text(e.cradle));
  q.bindValue(QStringLiteral(":version"), text(e.programVersion));
  q.bindValue(QStringLiteral(":firmware"), text(e.firmware));
  q.bindValue(QStringLiteral(":number"), text(e.pagerNumber));
  q.bindValue(QStringLiteral(":reason"), text(e.reason));
  q.bindValue(QStringLiteral(":backup"), text(e.backupFile));
  q.bindValue(QStringLiteral(":steps"), StepsText(e.steps));
  q.bindValue(QStringLiteral(":read"), e.imageRead);
  q.bindValue(QStringLiteral(":written"), e.imageWritten);
  q.bindValue(QStringLiteral(":model"), text(e.model));
  if (!q.exec())
    return Outcome::Failure(Template(QT_TRANSLATE_NOOP("pagerprog", "Outbox %1: %2"))
                                .arg(path_, VisibleText(q.lastError().text().trimmed())));
  return Outcome::Success();
}

// A query that fails counts as 0, which DeliverWaiting takes as nothing to do.
int Outbox::Waiting(const QString& registry) const
{
  if (!home_.Here())
    return home_.Call([&] { return Waiting(registry); });
  QSqlQuery q(Db(connection_));
  q.prepare(QStringLiteral("SELECT COUNT(*) FROM waiting WHERE registry = :r"));
  q.bindValue(QStringLiteral(":r"), registry);
  return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

Outcome Outbox::DeliverWaiting(Registry& registry, const std::function<void(const QString&)>& say)
{
  if (Waiting(registry.Path()) == 0)
    return Outcome::Success();
  // The count is told even when delivery stops part way: with five waiting and the third refused,
  // `say` hears 2 and the caller gets the failure.
  int delivered = 0;
  Outcome done = Deliver(registry, &delivered);
  if (delivered > 0)
    say(QStringLiteral("%1 records that waited in the outbox are in the pager registry now.")
            .arg(delivered));
  return done;
}

Outcome Outbox::Deliver(Registry& registry, int* delivered)
{
  if (!home_.Here())
    return home_.Call([&] { return Deliver(registry, delivered); });
  if (delivered)
    *delivered = 0;
  QSqlQuery q(Db(connection_));
  q.prepare(QStringLiteral(
      "SELECT n, event_key, kind, result, at_utc, desk, cradle, program_version, firmware,"
      " pager_number, reason, backup_file, steps, image_read, image_written, model FROM waiting"
      " WHERE registry = :r ORDER BY n"));
  q.bindValue(QStringLiteral(":r"), registry.Path());
  if (!q.exec())
    return Outcome::Failure(Template(QT_TRANSLATE_NOOP("pagerprog", "Outbox %1: %2"))
                                .arg(path_, VisibleText(q.lastError().text().trimmed())));
  // Read whole and finished before the first delete, so that no open result on the table runs
  // alongside the deletes.
  std::vector<std::pair<qint64, RegistryEvent>> waiting;
  while (q.next()) {
    RegistryEvent e;
    e.key = q.value(1).toString();
    e.kind = q.value(2).toString() == QLatin1String("write") ? RegistryEvent::Kind::Write
                                                             : RegistryEvent::Kind::Read;
    e.result = ResultFrom(q.value(3).toString());
    e.at = QDateTime::fromString(q.value(4).toString(), Qt::ISODateWithMs);
    e.desk = q.value(5).toString();
    e.cradle = q.value(6).toString();
    e.programVersion = q.value(7).toString();
    e.firmware = q.value(8).toString();
    e.pagerNumber = q.value(9).toString();
    e.reason = q.value(10).toString();
    e.backupFile = q.value(11).toString();
    e.steps = StepsOf(q.value(12).toString());
    e.imageRead = q.value(13).toByteArray();
    e.imageWritten = q.value(14).toByteArray();
    e.model = q.value(15).toString();
    waiting.emplace_back(q.value(0).toLongLong(), std::move(e));
  }
  q.finish();
  QSqlQuery done(Db(connection_));
  done.prepare(QStringLiteral("DELETE FROM waiting WHERE n = :n"));
  // Recorded first, deleted after. If the program ends between the two, the row is sent again and
  // RecordOnce knows it by its key. Stopping at the first refusal keeps later events from
  // overtaking it.
  for (const auto& [n, event] : waiting) {
    if (Outcome recorded = registry.RecordOnce(event); !recorded)
      return recorded;
    done.bindValue(QStringLiteral(":n"), n);
    done.exec();
    if (delivered)
      ++*delivered;
  }
  return Outcome::Success();
}
