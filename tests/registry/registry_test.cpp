// The pager registry on a real SQLite file and on a real PostgreSQL server
// of the test's own: the schema and its refusals, what a record keeps, the
// address guard, history and search; the server's URL and its password.
#include "image/address_record.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "registry/outbox.h"
#include "registry/registry.h"
#include "registry/registry_import.h"
#include "registry/server_url.h"
#include "system_helpers.h"
#include "throwaway_postgres.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

namespace {

struct Row {
  int row;
  uint32_t address;
  bool enabled;
  const char* name = "";
};

// A pager image made from the documented layout: serial, address records
// and names; everything else zero.
QByteArray Image(const char* serial, std::initializer_list<Row> rows)
{
  QByteArray image(imagemap::kImageSize, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(image.data());
  StoreText(bytes, imagemap::Serial, QString::fromLatin1(serial));
  for (const Row& r : rows) {
    const auto record = EncodeAddressRecord(r.row - 1, {r.enabled, r.address});
    std::memcpy(bytes + imagemap::AddressRecordAt(r.row - 1).offset, record.data(), record.size());
    StoreText(bytes, imagemap::CapcodeName(r.row), QString::fromLatin1(r.name));
  }
  return image;
}

RegistryEvent Write(const QByteArray& before, const QByteArray& after,
                    RegistryEvent::Result result = RegistryEvent::Result::Done)
{
  RegistryEvent e;
  e.kind = RegistryEvent::Kind::Write;
  e.result = result;
  e.at = QDateTime::currentDateTimeUtc();
  e.desk = QStringLiteral("desk-2/tech");
  e.programVersion = QStringLiteral("4.0");
  e.firmware = QStringLiteral("3.0");
  e.pagerNumber = QStringLiteral("00000042");
  e.imageRead = before;
  e.imageWritten = after;
  return e;
}

RegistryEvent Read(const QByteArray& image)
{
  RegistryEvent e = Write(image, QByteArray());
  e.kind = RegistryEvent::Kind::Read;
  return e;
}

::testing::AssertionResult Recorded(Registry& registry, const RegistryEvent& event,
                                    qint64* id = nullptr)
{
  const Outcome recorded = registry.Record(event, id);
  if (recorded)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << recorded.line.toStdString();
}

enum class Engine { SQLite, PostgreSQL };

// The server, started the first time a test needs it and stopped by main
// (its connections must go before the application object).
std::unique_ptr<ThrowawayPostgres> server;

ThrowawayPostgres& Server()
{
  if (!server)
    server = std::make_unique<ThrowawayPostgres>();
  return *server;
}

// Each test on each engine: a new file, or a new database on the server.
class RegistryTest : public ::testing::TestWithParam<Engine> {
protected:
  void SetUp() override
  {
    static int made = 0;
    if (GetParam() == Engine::SQLite) {
      path = dir.filePath(QStringLiteral("data/registry.sqlite"));
    } else {
      if (!Server().Started()) {
        // CI installs the server: there a missing one is a failure.
        if (qEnvironmentVariableIsSet("CI"))
          FAIL() << Server().Problem().toStdString();
        GTEST_SKIP() << Server().Problem().toStdString();
      }
      database = QStringLiteral("registry_%1_%2").arg(getpid()).arg(++made);
      path = Server().NewDatabase(database);
      ASSERT_FALSE(path.isEmpty()) << Server().Problem().toStdString();
    }
    registry = Registry::Open(path, &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
  }

  // A statement run past the registry, on a connection of the test's own:
  // the first value it selects, true for one that selects nothing, invalid
  // when it failed.
  QVariant Raw(const QString& sql)
  {
    const QString name = QStringLiteral("raw");
    QVariant result;
    {
      QSqlDatabase db = Connection(name);
      if (QSqlQuery q(db); db.open() && q.exec(sql))
        result = q.next() ? q.value(0) : QVariant(true);
      db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
  }

  // A connection of the test's own to the registry's database, not yet
  // open; the caller removes it by `name`.
  QSqlDatabase Connection(const QString& name)
  {
    QSqlDatabase db;
    if (GetParam() == Engine::SQLite) {
      db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(path);
    } else {
      db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
      db.setHostName(Server().SocketFolder());
      db.setPort(5432);
      db.setDatabaseName(database);
      db.setUserName(QStringLiteral("pagerprog"));
    }
    return db;
  }

  QTemporaryDir dir;
  QString path; // the file, or the server's URL
  QString database;
  QString error;
  std::unique_ptr<Registry> registry;
};

INSTANTIATE_TEST_SUITE_P(Engines, RegistryTest,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) {
                           return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
                         });

TEST_P(RegistryTest, MadeAtTheCurrentSchemaAndOpenedAgain)
{
  EXPECT_EQ(registry->SchemaVersion(), Registry::kSchemaVersion);
  ASSERT_TRUE(Recorded(*registry, Write(Image("OLD", {}), Image("NEW", {{1, 2004000, true}}))));
  registry.reset();
  registry = Registry::Open(path, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  EXPECT_EQ(registry->History(QStringLiteral("NEW")).size(), 1u) << "kept over a reopening";
}

// A registry of the schema before pagers had an identity is brought up
// with its records: each serial's events joined into one pager where a
// write links them, a factory serial shown again a pager of its own.
TEST_P(RegistryTest, AnEarlierSchemaIsBroughtUpWithItsPagersLinked)
{
  registry.reset();
  const bool server = GetParam() == Engine::PostgreSQL;
  const QString id =
      server ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY";
  const QString blob = server ? "BYTEA" : "BLOB";
  // That schema as it was written, and four events of it.
  const QStringList earlier = {
      "DROP TABLE IF EXISTS holdings",
      "DROP TABLE IF EXISTS serial_reservations",
      "DROP TABLE IF EXISTS pager_serials",
      "DROP TABLE IF EXISTS reservations",
      "DROP TABLE IF EXISTS imported",
      "DROP TABLE IF EXISTS event_addresses",
      "DROP TABLE IF EXISTS events",
      "DROP TABLE IF EXISTS pagers",
      "DROP TABLE IF EXISTS shared_addresses",
      "CREATE TABLE events (id " + id +
          ", at_utc TEXT NOT NULL, desk TEXT NOT NULL, program_version TEXT NOT NULL,"
          " kind TEXT NOT NULL, result TEXT NOT NULL, reason TEXT NOT NULL,"
          " serial_before TEXT NOT NULL, serial TEXT NOT NULL, firmware TEXT NOT NULL,"
          " pager_number TEXT NOT NULL, backup_file TEXT NOT NULL, image_read " +
          blob + ", image_written " + blob + ", cradle TEXT NOT NULL DEFAULT '')",
      "CREATE TABLE event_addresses (event_id BIGINT NOT NULL REFERENCES events (id),"
      " row INTEGER NOT NULL, address BIGINT NOT NULL, enabled INTEGER NOT NULL,"
      " step INTEGER NOT NULL, message_type TEXT NOT NULL, name TEXT NOT NULL,"
      " PRIMARY KEY (event_id, row))",
      "CREATE TABLE shared_addresses (address BIGINT PRIMARY KEY, marked_at TEXT NOT NULL,"
      " desk TEXT NOT NULL)",
      "CREATE TABLE imported (source TEXT PRIMARY KEY, event_id BIGINT NOT NULL)",
      "CREATE TABLE reservations (address BIGINT PRIMARY KEY, series TEXT NOT NULL,"
      " desk TEXT NOT NULL, at_utc TEXT NOT NULL)",
      "UPDATE schema_version SET version = 4",
      "INSERT INTO events (id, at_utc, desk, program_version, kind, result, reason,"
      " serial_before, serial, firmware, pager_number, backup_file) VALUES"
      " (1, '2026-12-01T10:00:00.000Z', 'd', '4.0', 'read', 'done', '', 'SIM1', 'SIM1', '3.0',"
      " '1', ''),"
      " (2, '2026-12-01T10:01:00.000Z', 'd', '4.0', 'write', 'done', '', 'SIM1', '10000001',"
      " '3.0', '1', ''),"
      " (3, '2026-12-01T10:02:00.000Z', 'd', '4.0', 'write', 'done', '', '00000000',"
      " '10000002', '3.0', '2', ''),"
      " (4, '2026-12-01T10:03:00.000Z', 'd', '4.0', 'write', 'done', '', '00000000',"
      " '10000003', '3.0', '3', '')",
      "INSERT INTO event_addresses VALUES (2, 1, 2004000, 1, 8, 'Private', ''),"
      " (3, 1, 2004008, 1, 8, 'Private', ''), (4, 1, 2004016, 1, 8, 'Private', '')",
  };
  for (const QString& statement : earlier)
    ASSERT_TRUE(Raw(statement).isValid()) << statement.toStdString();
  registry = Registry::Open(path, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  EXPECT_EQ(registry->SchemaVersion(), Registry::kSchemaVersion);
  const auto history = registry->History(QStringLiteral("10000001"));
  ASSERT_EQ(history.size(), 2u) << "the read and the write of one pager";
  EXPECT_EQ(history[0].serials, (std::vector<QString>{"SIM1", "10000001"}));
  for (const RegistryEntry& e : history)
    EXPECT_EQ(e.model, QStringLiteral("M61QX/M62QX")) << "every earlier event was the family's";
  EXPECT_EQ(registry->Find(QString()).size(), 3u);
  for (const auto& [address, serial] :
       {std::pair{2004000u, "10000001"}, std::pair{2004008u, "10000002"},
        std::pair{2004016u, "10000003"}}) {
    const auto holder = registry->HolderOf(address, QStringLiteral("X"));
    ASSERT_TRUE(holder.has_value()) << address;
    EXPECT_EQ(holder->serial, serial);
  }
}

// A database of a newer schema is never written: refused, named, and left
// at its version.
TEST_P(RegistryTest, ANewerSchemaIsRefusedAndLeftAsItIs)
{
  registry.reset();
  ASSERT_TRUE(Raw(QStringLiteral("UPDATE schema_version SET version = 99")).isValid());
  EXPECT_EQ(Registry::Open(path, &error), nullptr);
  EXPECT_TRUE(error.contains(ShownUrl(path)) && error.contains(QLatin1String("newer version (99)")))
      << error.toStdString();
  EXPECT_EQ(Raw(QStringLiteral("SELECT version FROM schema_version")).toInt(), 99);
  EXPECT_TRUE(Raw(QStringLiteral("SELECT COUNT(*) FROM events")).isValid()) << "tables kept";
}

// Files the program cannot write as it should are never touched: one of a
// newer schema, and a file that is no database at all.
TEST(RegistryFile, ANewerSchemaAndADamagedFileAreLeftAsTheyAre)
{
  QTemporaryDir dir;
  QString error;
  const QString path = dir.filePath(QStringLiteral("registry.sqlite"));
  ASSERT_NE(Registry::Open(path, &error), nullptr) << error.toStdString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    db.setDatabaseName(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("UPDATE schema_version SET version = 99")));
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("raw"));
  const QString damaged = dir.filePath(QStringLiteral("damaged.sqlite"));
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  const std::pair<QString, const char*> cases[] = {{path, "newer version (99)"},
                                                   {damaged, "not a database"}};
  for (const auto& [file, says] : cases) {
    SCOPED_TRACE(file.toStdString());
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    error.clear();
    EXPECT_EQ(Registry::Open(file, &error), nullptr);
    EXPECT_TRUE(error.contains(file) && error.contains(QLatin1String(says))) << error.toStdString();
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes) << "left as it was";
  }
}

// A registry an ordinary user may read but not write: the check a required
// registry makes before a write fails, as recording would, and says why.
TEST(RegistryFile, AFileTheUserCannotWriteCannotRecord)
{
  QTemporaryDir dir;
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                        QFileDevice::WriteOther | QFileDevice::ExeOther);
  const QString path = dir.filePath(QStringLiteral("registry.sqlite"));
  QString error;
  ASSERT_NE(Registry::Open(path, &error), nullptr) << error.toStdString();
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadOther));
  const std::string said = AsNobody([&] {
    QString why;
    auto registry = Registry::Open(path, &why);
    if (!registry)
      return "not opened: " + why.toStdString();
    if (registry->CanRecord(&why))
      return std::string("can record");
    return "cannot: " + why.toStdString();
  });
  EXPECT_EQ(said.rfind("cannot: Pager registry ", 0), 0u) << said;
}

TEST_P(RegistryTest, ARecordKeepsBothImagesTheRowsAndBothSerials)
{
  const QByteArray read = Image("SN12AB34", {{1, 2004000, true, "Old name"}});
  const QByteArray written =
      Image("SN99ZZ00", {{1, 2004000, true, "x'); DROP TABLE-"}, {2, 2004008, false, "Spare"}});
  RegistryEvent e = Write(read, written);
  e.steps = {8, 8, 0, 0, 0, 0, 0, 0};
  e.backupFile = QStringLiteral("/home/tech/backups/x.bin");
  qint64 id = 0;
  ASSERT_TRUE(Recorded(*registry, e, &id));

  // Found by the serial it holds now and by the one it held.
  for (const char* serial : {"SN99ZZ00", "SN12AB34"}) {
    SCOPED_TRACE(serial);
    const auto history = registry->History(QString::fromLatin1(serial));
    ASSERT_EQ(history.size(), 1u);
    const RegistryEntry& entry = history.front();
    EXPECT_EQ(entry.serialBefore, "SN12AB34");
    EXPECT_EQ(entry.serial, "SN99ZZ00");
    EXPECT_EQ(entry.backupFile, e.backupFile);
    ASSERT_EQ(entry.rows.size(), 8u);
    EXPECT_EQ(entry.rows[0].name, "x'); DROP TABLE-") << "a value, never SQL";
    EXPECT_EQ(entry.rows[0].step, 8);
    EXPECT_EQ(entry.rows[1].address, 2004008u);
    EXPECT_FALSE(entry.rows[1].enabled);
    EXPECT_EQ(entry.rows[0].messageType, "Private");
  }
  const auto images = registry->Images(id);
  ASSERT_TRUE(images.has_value());
  EXPECT_EQ(images->first, read);
  EXPECT_EQ(images->second, written);
}

// Who holds an address now: the last write of each other pager, or a read
// of it after one; the pager in the cradle is known by the serial read.
TEST_P(RegistryTest, TheGuardFindsTheOtherPagerHoldingAnAddressNow)
{
  const QByteArray blank = Image("00000000", {});
  struct Step {
    const char* what;
    RegistryEvent event;
    uint32_t address;
    const char* asking; // the serial read from the pager about to be written
    const char* holder; // nullptr: nobody else holds it
  };
  const Step steps[] = {
      {"written to A", Write(blank, Image("A", {{1, 2004000, true}, {2, 2004008, false}})), 2004000,
       "B", "A"},
      {"the same pager again is no conflict",
       Write(Image("A", {}), Image("A", {{1, 2004000, true}})), 2004000, "A", nullptr},
      {"a disabled row holds nothing", Write(Image("A", {}), Image("A", {{1, 2004000, true}})),
       2004008, "B", nullptr},
      {"a write to B that failed before storing changes nothing",
       Write(Image("B", {}), Image("B", {{1, 2004000, true}}), RegistryEvent::Result::Failed),
       2004000, "C", "A"},
      {"A rewritten with new addresses frees the old one",
       Write(Image("A", {}), Image("A", {{1, 2005000, true}})), 2004000, "B", nullptr},
      {"the new one is held", Read(Image("C", {})), 2005000, "B", "A"},
      {"a pager only read holds nothing", Read(Image("D", {{1, 2007000, true}})), 2007000, "B",
       nullptr},
      {"a write that failed after storing holds its set",
       Write(Image("C", {}), Image("C", {{1, 2006000, true}}), RegistryEvent::Result::Unsettled),
       2006000, "B", "C"},
      {"a read of that pager settles what it holds", Read(Image("C", {{1, 2006800, true}})),
       2006000, "B", nullptr},
      {"as it holds it", Read(Image("X", {})), 2006800, "B", "C"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(Recorded(*registry, s.event));
    const auto holder = registry->HolderOf(s.address, QString::fromLatin1(s.asking));
    if (s.holder == nullptr) {
      EXPECT_FALSE(holder.has_value()) << holder->serial.toStdString();
    } else {
      ASSERT_TRUE(holder.has_value());
      EXPECT_EQ(holder->serial, s.holder);
      EXPECT_EQ(holder->desk, "desk-2/tech");
    }
  }

  // An address marked shared (a group on every pager) is nobody's alone.
  ASSERT_TRUE(registry->MarkShared(2005000, QStringLiteral("desk-2/tech")));
  EXPECT_TRUE(registry->IsShared(2005000));
  EXPECT_FALSE(registry->HolderOf(2005000, QStringLiteral("B")).has_value());
  ASSERT_TRUE(registry->MarkShared(2005000, QString(), false));
  EXPECT_TRUE(registry->HolderOf(2005000, QStringLiteral("B")).has_value());

  // A pager retired or lost holds nothing from then on.
  ASSERT_TRUE(registry->SetState(QStringLiteral("A"), PagerState::Retired, QStringLiteral("d")));
  EXPECT_FALSE(registry->HolderOf(2005000, QStringLiteral("B")).has_value());
  EXPECT_FALSE(registry->HolderOfSerial(QStringLiteral("A")).has_value());
  EXPECT_EQ(registry->History(QStringLiteral("A")).front().state, PagerState::Retired);
}

// A write holds its set from the moment it starts, before its first block
// goes out: what ends it decides whether the set goes back.
TEST_P(RegistryTest, AWriteHoldsItsSetFromItsStart)
{
  struct Case {
    const char* what;
    std::optional<RegistryEvent::Result> end; // none: killed before it ended
    bool heldAfter;
  };
  const Case cases[] = {
      {"written and verified", RegistryEvent::Result::Done, true},
      {"failed after the pager stored it", RegistryEvent::Result::Unsettled, true},
      {"killed between storing and verifying", std::nullopt, true},
      {"failed before the pager stored anything", RegistryEvent::Result::Failed, false},
  };
  uint32_t address = 1500000;
  int pager = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    address += 8;
    const QString serial = QStringLiteral("P%1").arg(++pager);
    const QByteArray before = Image(serial.toLatin1().constData(), {});
    const QByteArray after = Image(serial.toLatin1().constData(), {{1, address, true}});
    qint64 id = 0;
    ASSERT_TRUE(Recorded(*registry, Write(before, after, RegistryEvent::Result::Started), &id));
    auto holder = registry->HolderOf(address, QStringLiteral("OTHER"));
    ASSERT_TRUE(holder.has_value()) << "held while it runs";
    EXPECT_TRUE(holder->possibly);
    if (c.end) {
      RegistryEvent end =
          Write(before, *c.end == RegistryEvent::Result::Failed ? QByteArray() : after, *c.end);
      end.reason = QStringLiteral("Verify failed");
      ASSERT_TRUE(registry->FinishWrite(id, end));
    } else {
      // What a kill leaves: the registry as it was, opened again.
      registry.reset();
      registry = Registry::Open(path, &error);
      ASSERT_NE(registry, nullptr) << error.toStdString();
    }
    holder = registry->HolderOf(address, QStringLiteral("OTHER"));
    EXPECT_EQ(holder.has_value(), c.heldAfter);
    if (holder) {
      EXPECT_EQ(holder->possibly, c.end != RegistryEvent::Result::Done);
    }
    const auto history = registry->History(serial);
    ASSERT_EQ(history.size(), 1u) << "one event for the whole write";
    EXPECT_EQ(history[0].result, c.end.value_or(RegistryEvent::Result::Started));
  }
}

// A write whose read ahead failed (the cradle pulled) knows no serial and
// holds nothing; it is recorded all the same, and the records after it too.
TEST_P(RegistryTest, AWriteThatReadNothingIsRecorded)
{
  RegistryEvent failed = Write(QByteArray(), QByteArray(), RegistryEvent::Result::Failed);
  failed.reason = QStringLiteral("Read eeprom failed.");
  ASSERT_TRUE(Recorded(*registry, failed));
  const QByteArray image = Image("P1", {{1, 1500008, true}});
  ASSERT_TRUE(Recorded(*registry, Write(image, image)));
  EXPECT_TRUE(registry->HolderOf(1500008, QStringLiteral("OTHER")).has_value());
}

// A physical pager is one pager through every serial it carries; a factory
// serial shown by several pagers names none of them.
TEST_P(RegistryTest, OnePagerThroughEverySerialItCarries)
{
  struct Step {
    const char* what;
    RegistryEvent event;
    const char* historyOf;
    size_t events; // in the history of `historyOf`
    size_t pagers; // in the list
  };
  const Step steps[] = {
      {"written a new serial", Write(Image("SIM1", {}), Image("10000001", {})), "SIM1", 1, 1},
      {"read again by its new serial", Read(Image("10000001", {})), "10000001", 2, 1},
      {"given another", Write(Image("10000001", {}), Image("10000002", {})), "10000002", 3, 1},
      {"a factory serial's first pager", Write(Image("00000000", {}), Image("20000001", {})),
       "20000001", 1, 2},
      {"another pager shows it: nobody known", Read(Image("00000000", {})), "20000001", 1, 2},
      {"until a write names it", Write(Image("00000000", {}), Image("20000002", {})), "20000002", 1,
       3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(Recorded(*registry, s.event));
    EXPECT_EQ(registry->History(QString::fromLatin1(s.historyOf)).size(), s.events);
    EXPECT_EQ(registry->Find(QString()).size(), s.pagers);
  }
  const auto first = registry->History(QStringLiteral("SIM1"));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].serials, (std::vector<QString>{"SIM1", "10000001", "10000002"}));
  EXPECT_FALSE(registry->HolderOfSerial(QStringLiteral("10000001")).has_value());
  EXPECT_EQ(registry->HolderOfSerial(QStringLiteral("10000002"))->pager, first[0].pager);
  EXPECT_EQ(registry->PagerOf(QStringLiteral("10000002")), first[0].pager);
  EXPECT_FALSE(registry->PagerOf(QStringLiteral("00000000")).has_value());
  EXPECT_TRUE(registry->SerialsOnSeveralPagers().empty());
}

// A series reserves a set, addresses and serial, all or none; another
// series sees it reserved (the guard too) until it is released, and a
// serial a pager carries is no new pager's.
TEST_P(RegistryTest, ReservationsKeepASetToOneSeries)
{
  using R = Registry::Reservation;
  ASSERT_TRUE(Recorded(*registry, Write(Image("SIM1", {}), Image("10000009", {}))));
  const QString a = QStringLiteral("A");
  const QString b = QStringLiteral("B");
  struct Step {
    const char* what;
    std::vector<uint32_t> addresses;
    const char* serial;
    const QString& series;
    R expected;
  };
  const Step steps[] = {
      {"taken", {100, 108}, "10000001", a, R::Made},
      {"its own again", {100, 108}, "10000001", a, R::Made},
      {"an address another series holds", {116, 108}, "10000002", b, R::Held},
      {"a serial another series holds", {124}, "10000001", b, R::SerialHeld},
      {"a serial a pager carries", {132}, "10000009", b, R::SerialHeld},
      {"the next set", {140}, "10000003", b, R::Made},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    QString failure;
    EXPECT_EQ(registry->Reserve(s.addresses, QString::fromLatin1(s.serial), s.series,
                                QStringLiteral("desk"), &failure),
              s.expected);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
  }
  for (const uint32_t address : {116u, 124u, 132u})
    EXPECT_FALSE(registry->ReservedElsewhere(address, a).has_value())
        << address << ": all or none, nothing kept for B";
  const auto seen = registry->ReservedElsewhere(108, b);
  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(seen->reserved);
  EXPECT_EQ(seen->desk, "desk");
  EXPECT_FALSE(registry->ReservedElsewhere(108, a).has_value());
  registry->Release(a);
  QString failure;
  EXPECT_EQ(registry->Reserve({116, 108}, QStringLiteral("10000001"), b, QStringLiteral("desk"),
                              &failure),
            R::Made);
}

TEST_P(RegistryTest, FindMatchesSerialAddressAndNameAsTyped)
{
  ASSERT_TRUE(Recorded(*registry,
                       Write(Image("1", {}), Image("SN-ONE", {{1, 2004000, true, "Fire 100%"}}))));
  ASSERT_TRUE(
      Recorded(*registry, Write(Image("2", {}), Image("SN-TWO", {{1, 1301000, true, "Ward B"}}))));
  ASSERT_TRUE(Recorded(
      *registry, Write(Image("SN-TWO", {}), Image("SN-TWO", {{1, 1301008, true, "Ward C"}}))));
  ASSERT_TRUE(Recorded(*registry, Write(Image("3", {}), Image("12004000", {}))));
  struct Case {
    const char* text;
    std::vector<const char*> serials; // newest first
  };
  const Case cases[] = {
      {"", {"12004000", "SN-TWO", "SN-ONE"}},
      {"SN-", {"SN-TWO", "SN-ONE"}},
      {"ONE", {"SN-ONE"}},
      {"2004000", {"SN-ONE"}},
      {"2004", {}},
      {"12004000", {"12004000"}},
      {"1301000", {}},
      {"1301008", {"SN-TWO"}},
      {"ward c", {"SN-TWO"}},
      {"100%", {"SN-ONE"}},
      {"%", {"SN-ONE"}},
      {"_", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<QString> found;
    for (const RegistryEntry& e : registry->Find(QString::fromLatin1(c.text)))
      found.push_back(e.serial);
    std::vector<QString> expected(c.serials.begin(), c.serials.end());
    EXPECT_EQ(found, expected);
  }
}

// Two writers at once (the window and a command-line series) each wait for
// the other and lose nothing.
TEST_P(RegistryTest, TwoWritersAtOnceLoseNothing)
{
  constexpr int kEach = 40;
  auto writer = [&](const char* serial, QString* failure) {
    QString error;
    auto own = Registry::Open(path, &error);
    if (!own) {
      *failure = error;
      return;
    }
    for (int i = 0; i < kEach; ++i)
      if (const Outcome recorded =
              own->Record(Write(Image(serial, {}), Image(serial, {{1, 100u + i, true}})));
          !recorded) {
        *failure = recorded.line;
        return;
      }
  };
  QString failedA;
  QString failedB;
  std::thread a(writer, "WRITER-A", &failedA);
  std::thread b(writer, "WRITER-B", &failedB);
  a.join();
  b.join();
  EXPECT_TRUE(failedA.isEmpty()) << failedA.toStdString();
  EXPECT_TRUE(failedB.isEmpty()) << failedB.toStdString();
  EXPECT_EQ(registry->History(QStringLiteral("WRITER-A")).size(), size_t(kEach));
  EXPECT_EQ(registry->History(QStringLiteral("WRITER-B")).size(), size_t(kEach));
}

// What could not be recorded while the registry was away waits in the
// outbox and is recorded once the registry answers: in order, each once,
// the end of a write ending the start the registry already has.
TEST_P(RegistryTest, TheOutboxDeliversEachEventOnceInOrder)
{
  QString failure;
  const std::unique_ptr<Outbox> outbox =
      Outbox::Open(dir.filePath(QStringLiteral("outbox.sqlite")), &failure);
  ASSERT_NE(outbox, nullptr) << failure.toStdString();
  // A write whose start reached the registry before it went away, and
  // its end, which did not.
  RegistryEvent started = Write(Image("SIM1", {}), Image("10000001", {{1, 1600000, true}}),
                                RegistryEvent::Result::Started);
  started.key = QStringLiteral("key-started");
  ASSERT_TRUE(Recorded(*registry, started));
  RegistryEvent ended = started;
  ended.result = RegistryEvent::Result::Done;
  // A later read of it and a write that never reached the registry at all.
  RegistryEvent read = Read(Image("10000001", {{1, 1600000, true}}));
  read.key = QStringLiteral("key-read");
  RegistryEvent unseen = Write(Image("SIM2", {}), Image("10000002", {{1, 1600008, true}}));
  unseen.key = QStringLiteral("key-unseen");
  for (const RegistryEvent* e : {&ended, &read, &unseen})
    ASSERT_TRUE(outbox->Add(registry->Path(), *e));
  ASSERT_TRUE(outbox->Add(QStringLiteral("another registry"), unseen));
  EXPECT_EQ(outbox->Waiting(registry->Path()), 3);

  int delivered = 0;
  ASSERT_TRUE(outbox->Deliver(*registry, &delivered));
  EXPECT_EQ(delivered, 3);
  EXPECT_EQ(outbox->Waiting(registry->Path()), 0);
  EXPECT_EQ(outbox->Waiting(QStringLiteral("another registry")), 1) << "not this registry's";
  const auto first = registry->History(QStringLiteral("10000001"));
  ASSERT_EQ(first.size(), 2u) << "the write once, then the read";
  EXPECT_EQ(first[1].result, RegistryEvent::Result::Done);
  EXPECT_EQ(first[0].kind, RegistryEvent::Kind::Read);
  EXPECT_EQ(registry->HolderOf(1600008, QStringLiteral("X"))->serial, "10000002");

  // Delivered again (a copy of the outbox, a second desk): nothing twice.
  for (const RegistryEvent* e : {&ended, &read, &unseen})
    ASSERT_TRUE(outbox->Add(registry->Path(), *e));
  ASSERT_TRUE(outbox->Deliver(*registry, &delivered));
  EXPECT_EQ(registry->History(QStringLiteral("10000001")).size(), 2u);
  EXPECT_EQ(registry->History(QStringLiteral("10000002")).size(), 1u);
}

// An outbox an earlier version left, which kept no model, is brought up:
// what waited there is delivered as the family's, and a new event keeps
// its own model through the outbox.
TEST_P(RegistryTest, AnEarlierOutboxDeliversItsEventsAsTheFamilysAndKeepsModels)
{
  const QString file = dir.filePath(QStringLiteral("outbox.sqlite"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "earlier outbox");
    db.setDatabaseName(file);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TABLE waiting (n INTEGER PRIMARY KEY, registry TEXT NOT NULL,"
        " event_key TEXT NOT NULL, kind TEXT NOT NULL, result TEXT NOT NULL,"
        " at_utc TEXT NOT NULL, desk TEXT NOT NULL, cradle TEXT NOT NULL,"
        " program_version TEXT NOT NULL, firmware TEXT NOT NULL, pager_number TEXT NOT NULL,"
        " reason TEXT NOT NULL, backup_file TEXT NOT NULL, steps TEXT NOT NULL,"
        " image_read BLOB, image_written BLOB)")));
    q.prepare(QStringLiteral(
        "INSERT INTO waiting VALUES (1, :registry, 'key-earlier', 'read', 'done',"
        " '2026-12-01T10:00:00.000Z', 'd', '', '5.0', '3.0', '1', '', '', '8,8,8,8,8,8,8,8',"
        " :image, NULL)"));
    q.bindValue(QStringLiteral(":registry"), registry->Path());
    q.bindValue(QStringLiteral(":image"), Image("EARLIER", {{1, 1700000, true}}));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("earlier outbox"));
  QString failure;
  const std::unique_ptr<Outbox> outbox = Outbox::Open(file, &failure);
  ASSERT_NE(outbox, nullptr) << failure.toStdString();
  RegistryEvent other = Read(Image("OTHER", {{1, 1700008, true}}));
  other.key = QStringLiteral("key-other");
  other.model = QStringLiteral("T7 test pager");
  ASSERT_TRUE(outbox->Add(registry->Path(), other));
  int delivered = 0;
  ASSERT_TRUE(outbox->Deliver(*registry, &delivered));
  EXPECT_EQ(delivered, 2);
  const auto earlier = registry->History(QStringLiteral("EARLIER"));
  ASSERT_EQ(earlier.size(), 1u);
  EXPECT_EQ(earlier[0].model, QStringLiteral("M61QX/M62QX"));
  const auto kept = registry->History(QStringLiteral("OTHER"));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].model, QStringLiteral("T7 test pager"));
}

// A table another session holds locked never holds a record for ever: the
// wait is bounded, and the record fails with the reason (the registry is
// away for as long as the lock lasts); once the lock goes it records again.
TEST_P(RegistryTest, ALockHeldElsewhereEndsTheWaitInBoundedTime)
{
  registry.reset();
  qputenv("PAGERPROG_REGISTRY_WAIT_MS", "400");
  registry = Registry::Open(path, &error);
  qunsetenv("PAGERPROG_REGISTRY_WAIT_MS");
  ASSERT_NE(registry, nullptr) << error.toStdString();
  const QString name = QStringLiteral("holder");
  {
    QSqlDatabase db = Connection(name);
    ASSERT_TRUE(db.open());
    QSqlQuery hold(db);
    const bool server = GetParam() == Engine::PostgreSQL;
    ASSERT_TRUE(hold.exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
        << hold.lastError().text().toStdString();
    ASSERT_TRUE(!server || hold.exec(QStringLiteral("LOCK TABLE events IN ACCESS EXCLUSIVE MODE")));
    const Outcome recorded = registry->Record(Write(Image("L1", {}), Image("L1", {})));
    EXPECT_FALSE(recorded.ok);
    EXPECT_TRUE(recorded.line.startsWith(QStringLiteral("Pager registry ")))
        << recorded.line.toStdString();
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  EXPECT_TRUE(Recorded(*registry, Write(Image("L1", {}), Image("L1", {}))));
}

// What earlier versions kept (backups, series journals) is taken in once,
// before everything the registry recorded itself.
TEST_P(RegistryTest, EarlierBackupsAndJournalsAreTakenInOnce)
{
  const QString folder = dir.filePath(QStringLiteral("earlier"));
  ASSERT_TRUE(QDir().mkpath(folder));
  auto put = [&](const QString& name, const QByteArray& bytes) {
    QFile file(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  put(QStringLiteral("20250101T120000.000Z_SN-OLD_7.bin"),
      Image("SN-OLD", {{1, 2004000, true, "Old"}}));
  put(QStringLiteral("journal.csv"),
      "time,pager number,serial number,address 1,address 2,address 3,address 4,address 5,"
      "address 6,address 7,address 8,outcome\r\n"
      "2025-03-01T10:00:00Z,1,SIM00001,1001000,1001008,,,,,,,ok\r\n"
      "01/03/2025 10:00,9,SIM00009,1001100,,,,,,,,ok\r\n"
      "2025-03-01T10:01:00Z,2,'=evil,1001016,,,,,,,,\"Write failed, verify\"\r\n");
  put(QStringLiteral("notes.csv"), "shopping,list\r\n");
  put(QStringLiteral("short.bin"), "0123456789");

  // Recorded by this program before the import: stays the newest.
  ASSERT_TRUE(
      Recorded(*registry, Write(Image("SIM00001", {}), Image("SIM00001", {{1, 1001800, true}}))));
  struct Pass {
    ImportCounts expected;
  };
  const Pass passes[] = {{{1, 2, 0, 2, {}}}, {{0, 0, 3, 2, {}}}};
  for (const Pass& pass : passes) {
    ImportCounts counts;
    ASSERT_TRUE(ImportEarlierRecords(*registry, folder, QStringLiteral("desk-1/old"), &counts));
    EXPECT_EQ(counts.backups, pass.expected.backups);
    EXPECT_EQ(counts.journalLines, pass.expected.journalLines);
    EXPECT_EQ(counts.already, pass.expected.already);
    EXPECT_EQ(counts.skipped, pass.expected.skipped);
    // A time by hand is said with its line, and the lines after it count.
    ASSERT_EQ(counts.passedOver.size(), 1);
    EXPECT_TRUE(counts.passedOver[0].contains("journal.csv, line 3: \"01/03/2025 10:00\""))
        << counts.passedOver[0].toStdString();
  }
  EXPECT_TRUE(registry->History(QStringLiteral("SIM00009")).empty());
  const auto history = registry->History(QStringLiteral("SIM00001"));
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].pagerNumber, "00000042") << "the program's own record first";
  EXPECT_EQ(history[1].pagerNumber, "1");
  EXPECT_EQ(history[1].at, QDateTime(QDate(2025, 3, 1), QTime(10, 0), QTimeZone::utc()));
  // The journal's addresses were the pager's then; its later write freed them.
  EXPECT_FALSE(registry->HolderOf(1001000, QStringLiteral("X")).has_value());
  EXPECT_EQ(registry->HolderOf(1001800, QStringLiteral("X"))->serial, "SIM00001");
  const auto evil = registry->History(QStringLiteral("=evil"));
  ASSERT_EQ(evil.size(), 1u);
  EXPECT_EQ(evil[0].result, RegistryEvent::Result::Failed);
  EXPECT_EQ(evil[0].reason, "Write failed, verify");
  const auto old = registry->History(QStringLiteral("SN-OLD"));
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].kind, RegistryEvent::Kind::Read);
  EXPECT_TRUE(old[0].backupFile.endsWith(QLatin1String("_SN-OLD_7.bin")));
  EXPECT_EQ(old[0].rows.at(0).name, "Old");
}

// An imported record is known by what it says, not by its file: a copy of
// a journal under another name adds nothing, and a line naming the key of
// a record the registry took live is that record. A line that names the
// serial written is filed under it.
TEST_P(RegistryTest, AnImportKnowsARecordByWhatItSays)
{
  RegistryEvent live = Write(Image("SIM00005", {}), Image("10000005", {{1, 1001300, true}}));
  live.key = QStringLiteral("KEY-LIVE");
  ASSERT_TRUE(Recorded(*registry, live));
  const QByteArray journal =
      "time,pager number,serial number,address 1,address 2,address 3,address 4,address 5,"
      "address 6,address 7,address 8,outcome,serial written,record\r\n"
      "2025-03-02T10:00:00Z,4,SIM00004,1001200,,,,,,,,ok,10000004,\r\n"
      "2025-03-02T10:01:00Z,5,SIM00005,1001300,,,,,,,,ok,10000005,KEY-LIVE\r\n";
  struct Pass {
    const char* file;
    int lines;
    int already;
  };
  const Pass passes[] = {{"a/journal.csv", 1, 1}, {"b/copy of journal.csv", 0, 2}};
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.file);
    const QString path = dir.filePath(QString::fromLatin1(pass.file));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(journal);
    file.close();
    ImportCounts counts;
    ASSERT_TRUE(ImportEarlierRecords(*registry, path, QStringLiteral("desk-1/old"), &counts));
    EXPECT_EQ(counts.journalLines, pass.lines);
    EXPECT_EQ(counts.already, pass.already);
  }
  const auto imported = registry->History(QStringLiteral("10000004"));
  ASSERT_EQ(imported.size(), 1u) << "filed under the serial written";
  EXPECT_EQ(imported[0].serialBefore, "SIM00004");
  EXPECT_GT(imported[0].id, 0) << "an ordinary number";
  EXPECT_EQ(registry->History(QStringLiteral("10000005")).size(), 1u) << "the live record once";
}

// A large journal goes in many lines at a time; what it leaves must be
// what its lines leave taken in one by one (each a file of its own), in
// their order: serials that pass from line to line, pagers out of the box
// that all read one serial, failed lines, a line given twice, and a line
// for a pager the registry recorded live.
TEST_P(RegistryTest, AJournalInBulkLeavesWhatItsLinesDoOneByOne)
{
  ASSERT_TRUE(
      Recorded(*registry, Write(Image("SIM00003", {}), Image("SIM00003", {{1, 1009000, true}}))));
  QStringList lines;
  for (int i = 0; i < 450; ++i) {
    const QString time = QStringLiteral("2025-04-01T10:%1:%2Z")
                             .arg(i / 60, 2, 10, QLatin1Char('0'))
                             .arg(i % 60, 2, 10, QLatin1Char('0'));
    const int a = 1100000 + i * 8;
    QString read = QStringLiteral("SIM%1").arg(i, 5, 10, QLatin1Char('0'));
    QString written = QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0'));
    QString outcome = QStringLiteral("ok");
    if (i % 7 == 3) // out of the box: one serial read on many
      read = QStringLiteral("00000000");
    if (i % 11 == 5 && i > 20) // the pager of an earlier line, written again
      read = QStringLiteral("1%1").arg(i - 13, 7, 10, QLatin1Char('0'));
    if (i % 13 == 4)
      outcome = QStringLiteral("\"Write failed, verify\"");
    if (i % 17 == 9) // the serial is kept
      written = read;
    lines << QStringLiteral("%1,%2,%3,%4,%5,,,,,,,%6,%7,")
                 .arg(time)
                 .arg(i)
                 .arg(read)
                 .arg(a)
                 .arg(a + 1)
                 .arg(outcome, written);
  }
  lines << lines[200];
  lines << QStringLiteral("2025-04-01T12:00:00Z,3,SIM00003,1009008,,,,,,,,ok,SIM00003,");
  const QByteArray header = "time,pager number,serial number,address 1,address 2,address 3,"
                            "address 4,address 5,address 6,address 7,address 8,outcome,"
                            "serial written,record\r\n";
  // The whole journal in this registry; each line as a file of its own,
  // in its order, in another.
  const QString whole = dir.filePath(QStringLiteral("journal.csv"));
  const QString oneByOne = dir.filePath(QStringLiteral("lines"));
  ASSERT_TRUE(QDir().mkpath(oneByOne));
  {
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header + lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
  }
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QFile file(oneByOne + QStringLiteral("/%1.csv").arg(i, 4, 10, QLatin1Char('0')));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header + lines[i].toLatin1() + "\r\n");
  }
  QString otherPath = dir.filePath(QStringLiteral("data/other.sqlite"));
  if (GetParam() == Engine::PostgreSQL)
    otherPath = Server().NewDatabase(database + QStringLiteral("_lines"));
  std::unique_ptr<Registry> other = Registry::Open(otherPath, &error);
  ASSERT_NE(other, nullptr) << error.toStdString();
  ASSERT_TRUE(
      Recorded(*other, Write(Image("SIM00003", {}), Image("SIM00003", {{1, 1009000, true}}))));

  struct Taken {
    Registry* registry;
    QString path;
    std::string state;
  };
  Taken takes[] = {{registry.get(), whole, {}}, {other.get(), oneByOne, {}}};
  for (Taken& take : takes) {
    ImportCounts counts;
    ASSERT_TRUE(
        ImportEarlierRecords(*take.registry, take.path, QStringLiteral("desk-1/old"), &counts));
    EXPECT_EQ(counts.journalLines, 451);
    EXPECT_EQ(counts.already, 1) << "the line given twice";
    // What a technician can see of it: each pager, its serials, what it
    // holds, and who holds each address.
    QStringList state;
    ASSERT_TRUE(take.registry->EachPager(
        -1,
        [&](const RegistryEntry& e) {
          QStringList serials(e.serials.begin(), e.serials.end());
          state << QStringLiteral("%1 %2 %3 [%4] %5")
                       .arg(e.serial, e.pagerNumber, ResultText(e.result),
                            serials.join(QLatin1Char(' ')))
                       .arg(e.rows.empty() ? 0 : e.rows.front().address);
        },
        &error))
        << error.toStdString();
    for (uint32_t a = 1100000; a < 1100000 + 450 * 8; a += 8) {
      const auto holder = take.registry->HolderOf(a, QStringLiteral("X"));
      state << QStringLiteral("%1 %2").arg(a).arg(holder ? holder->serial : QStringLiteral("-"));
    }
    for (const char* serial : {"SIM00003", "00000000", "10000024", "10000037"})
      state << QStringLiteral("%1: %2")
                   .arg(QLatin1String(serial))
                   .arg(take.registry->History(QLatin1String(serial)).size());
    state.sort();
    take.state = state.join(QLatin1Char('\n')).toStdString();
  }
  EXPECT_EQ(takes[0].state, takes[1].state);
}

// A server's URL as libpq reads it, taken apart for the driver; a password
// in it never reaches a message.
TEST(ServerUrlTest, TakenApartAsLibpqReadsIt)
{
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* password;
    const char* options; // joined by ' '
    const char* shown;
  };
  const Case cases[] = {
      {"postgresql://tech@db.example/fleet?sslmode=require", "db.example", -1, "fleet", "tech", "",
       "sslmode='require'", "postgresql://tech@db.example/fleet?sslmode=require"},
      {"postgres://tech:pa%3Ass@10.0.0.5:6432/fleet", "10.0.0.5", 6432, "fleet", "tech", "pa:ss",
       "", "postgres://tech@10.0.0.5:6432/fleet"},
      {"postgresql://%2Fvar%2Frun%2Fpostgresql/fleet", "/var/run/postgresql", -1, "fleet", "", "",
       "", "postgresql://%2Fvar%2Frun%2Fpostgresql/fleet"},
      {"postgresql:///fleet?host=/tmp/s&port=5433&password=x y", "/tmp/s", 5433, "fleet", "", "x y",
       "", "postgresql:///fleet?host=/tmp/s&port=5433&password=***"},
      {"postgresql://[::1]:5432/f?application_name=a' b", "::1", 5432, "f", "", "",
       "application_name='a\\' b'", "postgresql://[::1]:5432/f?application_name=a' b"},
      {"postgresql://tech@db/fleet?%70assword=secret", "db", -1, "fleet", "tech", "secret", "",
       "postgresql://tech@db/fleet?%70assword=***"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    QString error;
    const QString url = QString::fromUtf8(c.url);
    EXPECT_TRUE(IsServerUrl(url));
    const auto parsed = ParseServerUrl(url, &error);
    ASSERT_TRUE(parsed.has_value()) << error.toStdString();
    EXPECT_EQ(parsed->host, c.host);
    EXPECT_EQ(parsed->port, c.port);
    EXPECT_EQ(parsed->database, c.database);
    EXPECT_EQ(parsed->user, c.user);
    EXPECT_EQ(parsed->password, c.password);
    EXPECT_EQ(parsed->options.join(QLatin1Char(' ')), c.options);
    EXPECT_EQ(ShownUrl(url), c.shown);
  }
  // Passwords not encoded, with a '/' or a '?' in them, never shown back.
  for (const char* bad :
       {"postgresql://h:99999/d", "postgresql://h/d?sslmode=a;host=x", "postgresql://h/d?bad key=1",
        "postgresql://u:secret@[::1/d", "postgresql://tech:secret/pass-999@db/fleet",
        "postgresql://tech:ab?secret-999@db/fleet"}) {
    SCOPED_TRACE(bad);
    QString error;
    EXPECT_FALSE(ParseServerUrl(QString::fromUtf8(bad), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QLatin1String("secret")));
  }
  EXPECT_FALSE(IsServerUrl(QStringLiteral("/home/tech/registry.sqlite")));
  // Only a connection to another machine is said when not encrypted.
  for (const auto& [host, here] :
       {std::pair{"", true}, std::pair{"/run/postgresql", true}, std::pair{"localhost", true},
        std::pair{"127.0.0.1", true}, std::pair{"::1", true}, std::pair{"db.example", false},
        std::pair{"10.0.0.5", false}}) {
    ServerUrl server;
    server.host = QString::fromLatin1(host);
    EXPECT_EQ(IsThisMachine(server), here) << host;
  }
}

// A server that is not there, or a database that does not exist: the
// message names the URL, never the password given in it.
TEST(ServerUrlTest, AFailedConnectionNeverShowsThePassword)
{
  QTemporaryDir nowhere;
  std::vector<QString> urls = {
      QStringLiteral("postgresql://tech:Sesame-4711@/fleet?host=%1").arg(nowhere.path())};
  if (Server().Started())
    urls.push_back(QStringLiteral("postgresql://pagerprog:Sesame-4711@/no_such_db?host=%1")
                       .arg(Server().SocketFolder()));
  for (const QString& url : urls) {
    SCOPED_TRACE(url.toStdString());
    QString error;
    EXPECT_EQ(Registry::Open(url, &error), nullptr);
    EXPECT_TRUE(error.contains(ShownUrl(url))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("Sesame"))) << error.toStdString();
  }
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int failed = RUN_ALL_TESTS();
  server.reset();
  return failed;
}
