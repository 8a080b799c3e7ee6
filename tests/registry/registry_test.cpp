// The pager registry on a real SQLite file: the schema and its refusals,
// what a record keeps, the address guard, history and search.
#include "image/address_record.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "registry/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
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

::testing::AssertionResult Recorded(Registry& registry, const RegistryEvent& event,
                                    qint64* id = nullptr)
{
  const Outcome recorded = registry.Record(event, id);
  if (recorded)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << recorded.line.toStdString();
}

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    path = dir.filePath(QStringLiteral("data/registry.sqlite"));
    registry = Registry::Open(path, &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
  }

  QTemporaryDir dir;
  QString path;
  QString error;
  std::unique_ptr<Registry> registry;
};

TEST_F(RegistryTest, MadeWithItsFolderAtTheCurrentSchemaAndOpenedAgain)
{
  EXPECT_EQ(registry->SchemaVersion(), Registry::kSchemaVersion);
  ASSERT_TRUE(Recorded(*registry, Write(Image("OLD", {}), Image("NEW", {{1, 2004000, true}}))));
  registry.reset();
  registry = Registry::Open(path, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  EXPECT_EQ(registry->History(QStringLiteral("NEW")).size(), 1u) << "kept over a reopening";
}

// A database the program cannot write as it should is never touched: one
// of a newer schema, and a file that is no database at all.
TEST_F(RegistryTest, ANewerSchemaAndADamagedFileAreRefusedAndLeftAsTheyAre)
{
  registry.reset();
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

TEST_F(RegistryTest, ARecordKeepsBothImagesTheRowsAndBothSerials)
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

// Who holds an address now: the latest done write of each other pager.
TEST_F(RegistryTest, TheGuardFindsTheOtherPagerHoldingAnAddressNow)
{
  const QByteArray blank = Image("00000000", {});
  struct Step {
    const char* what;
    RegistryEvent event;
    uint32_t address;
    const char* asking; // the pager about to be written
    const char* holder; // nullptr: nobody else holds it
  };
  const Step steps[] = {
      {"written to A", Write(blank, Image("A", {{1, 2004000, true}, {2, 2004008, false}})), 2004000,
       "B", "A"},
      {"the same pager again is no conflict", Write(blank, Image("A", {{1, 2004000, true}})),
       2004000, "A", nullptr},
      {"a disabled row holds nothing", Write(blank, Image("A", {{1, 2004000, true}})), 2004008, "B",
       nullptr},
      {"a failed write to B changes nothing",
       Write(blank, Image("B", {{1, 2004000, true}}), RegistryEvent::Result::Failed), 2004000, "C",
       "A"},
      {"A rewritten with new addresses frees the old one",
       Write(Image("A", {}), Image("A", {{1, 2005000, true}})), 2004000, "B", nullptr},
      {"the new one is held", Write(blank, Image("C", {})), 2005000, "B", "A"},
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
}

TEST_F(RegistryTest, FindMatchesSerialAddressAndNameAsTyped)
{
  const QByteArray blank = Image("00000000", {});
  ASSERT_TRUE(
      Recorded(*registry, Write(blank, Image("SN-ONE", {{1, 2004000, true, "Fire 100%"}}))));
  ASSERT_TRUE(Recorded(*registry, Write(blank, Image("SN-TWO", {{1, 3001000, true, "Ward B"}}))));
  ASSERT_TRUE(Recorded(*registry, Write(blank, Image("SN-TWO", {{1, 3001008, true, "Ward C"}}))));
  struct Case {
    const char* text;
    std::vector<const char*> serials; // newest first
  };
  const Case cases[] = {
      {"", {"SN-TWO", "SN-ONE"}},
      {"SN-", {"SN-TWO", "SN-ONE"}},
      {"ONE", {"SN-ONE"}},
      {"2004", {"SN-ONE"}},
      {"3001000", {}},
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
TEST_F(RegistryTest, TwoWritersAtOnceLoseNothing)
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
              own->Record(Write(Image("0", {}), Image(serial, {{1, 100u + i, true}})));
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

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
