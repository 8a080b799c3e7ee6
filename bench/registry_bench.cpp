// The pager registry at the size of a large fleet: fills a registry with N
// pagers, each written once (8 address rows each), then times the address
// guard's lookup, the exact search for an address, the newest page of the
// list, a write's whole registry cost (guard, reservation, its start and
// its end recorded), and the import of a journal of J lines.
// Usage: registry_bench LOCATION [N] [J]   (an SQLite file, or a postgresql:// URL)
#include "image/address_record.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "registry/registry.h"
#include "registry/registry_import.h"
#include "registry/server_url.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Pager i of the fill holds the eight addresses from kFirstAddress + i * 8, so no two pagers share
// one: pager 1 has 100008 to 100015, pager 2 has 100016 to 100023.
constexpr uint32_t kFirstAddress = 100000;

// Builds a pager image that is zero except for the serial and eight enabled address records with
// consecutive addresses from firstAddress. Rows count from 0 here but from 1 in event_addresses,
// so table row r matches record r - 1.
QByteArray Image(const QString& serial, uint32_t firstAddress)
{
  QByteArray image(imagemap::kImageSize, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(image.data());
  StoreText(bytes, imagemap::Serial, serial);
  for (int row = 0; row < 8; ++row) {
    const auto record = EncodeAddressRecord(row, {true, firstAddress + uint32_t(row)});
    std::memcpy(bytes + imagemap::AddressRecordAt(row).offset, record.data(), record.size());
  }
  return image;
}

// The fill goes in as one transaction on a connection of its own: the
// registry records one write per transaction, as a desk does.
bool Fill(const QString& location, int count)
{
  const QString name = QStringLiteral("fill");
  // The inner block ends the life of db and its queries before removeDatabase below, since Qt
  // warns about a connection removed while handles to it still exist.
  bool ok = false;
  {
    QSqlDatabase db;
    if (IsServerUrl(location)) {
      QString error;
      const auto server = ParseServerUrl(location, &error);
      db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
      db.setHostName(server->host);
      db.setPort(server->port);
      db.setDatabaseName(server->database);
      db.setUserName(server->user);
      db.setPassword(server->password);
    } else {
      db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(location);
    }
    if (!db.open() || !db.transaction()) {
      std::fprintf(stderr, "fill: %s\n", qPrintable(db.lastError().text()));
      return false;
    }
    // Each pager as the registry files it: the pager, the serial it was
    // given, its write, the write's rows, and what it holds.
    QSqlQuery pager(db);
    // Pager i, its serial and its event all use the number i, given here and not by the database.
    // That lets last_event, pager_id and event_id be bound without reading a generated id back
    // after each insert.
    pager.prepare(QStringLiteral("INSERT INTO pagers (id, serial, state, since_utc, last_event)"
                                 " VALUES (:id, :serial, 'in service', :at, :event)"));
    QSqlQuery carried(db);
    carried.prepare(QStringLiteral(
        "INSERT INTO pager_serials (pager_id, serial, how) VALUES (:p, :serial, 'written')"));
    QSqlQuery event(db);
    event.prepare(QStringLiteral(
        "INSERT INTO events (id, at_utc, desk, program_version, kind, result, reason,"
        " serial_before, serial, firmware, pager_number, backup_file, image_read, image_written,"
        " pager_id) VALUES (:id, :at, 'bench', 'bench', 'write', 'done', '', :before, :serial,"
        " '3.0', :number, '', :read, :written, :pager)"));
    QSqlQuery row(db);
    row.prepare(
        QStringLiteral("INSERT INTO event_addresses (event_id, row, address, enabled,"
                       " step, message_type, name) VALUES (:e, :r, :a, 1, 8, 'Private', '')"));
    QSqlQuery holds(db);
    holds.prepare(
        QStringLiteral("INSERT INTO holdings (pager_id, address, event_id) VALUES (:p, :a, :e)"));
    const QByteArray blank(imagemap::kImageSize, '\0');
    const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    for (int i = 1; i <= count; ++i) {
      // The number is padded with zeros to seven digits, so pager 42 gets B0000042. Its
      // serial_before is F42, so each event records a change of serial.
      const QString serial = QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0'));
      pager.bindValue(QStringLiteral(":id"), i);
      pager.bindValue(QStringLiteral(":serial"), serial);
      pager.bindValue(QStringLiteral(":at"), at);
      pager.bindValue(QStringLiteral(":event"), i);
      carried.bindValue(QStringLiteral(":p"), i);
      carried.bindValue(QStringLiteral(":serial"), serial);
      if (!pager.exec() || !carried.exec()) {
        std::fprintf(stderr, "fill: %s\n", qPrintable(pager.lastError().text()));
        return false;
      }
      event.bindValue(QStringLiteral(":id"), i);
      event.bindValue(QStringLiteral(":before"), QStringLiteral("F%1").arg(i));
      event.bindValue(QStringLiteral(":pager"), i);
      event.bindValue(QStringLiteral(":at"), at);
      event.bindValue(QStringLiteral(":serial"), serial);
      event.bindValue(QStringLiteral(":number"), QString::number(i));
      event.bindValue(QStringLiteral(":read"), blank);
      // The image must carry the same addresses as the rows inserted below: for i = 2 both run
      // from 100016 to 100023.
      event.bindValue(QStringLiteral(":written"), Image(serial, kFirstAddress + uint32_t(i) * 8));
      if (!event.exec()) {
        std::fprintf(stderr, "fill: %s\n", qPrintable(event.lastError().text()));
        return false;
      }
      for (int r = 1; r <= 8; ++r) {
        row.bindValue(QStringLiteral(":e"), i);
        row.bindValue(QStringLiteral(":r"), r);
        row.bindValue(QStringLiteral(":a"), qint64(kFirstAddress) + i * 8 + r - 1);
        holds.bindValue(QStringLiteral(":p"), i);
        holds.bindValue(QStringLiteral(":a"), qint64(kFirstAddress) + i * 8 + r - 1);
        holds.bindValue(QStringLiteral(":e"), i);
        if (!row.exec() || !holds.exec()) {
          std::fprintf(stderr, "fill: %s\n", qPrintable(row.lastError().text()));
          return false;
        }
      }
    }
    // The prepared statements go before their connection does.
    for (QSqlQuery* q : {&pager, &carried, &event, &row, &holds})
      *q = QSqlQuery();
    ok = db.commit();
    // Rows inserted with explicit ids do not advance a PostgreSQL sequence. After a fill of
    // 100000, setval puts it at 100000 and the next generated id is 100001; without it the
    // sequence would hand out ids the fill has used.
    if (ok && IsServerUrl(location)) {
      // The numbers were given here: the server's own count goes on after
      // them. Its planner's figures are brought up to date now, not later.
      for (const char* table : {"events", "pagers"})
        QSqlQuery(db).exec(
            QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), MAX(id)) FROM %1")
                .arg(QLatin1String(table)));
      QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

// Takes its own copy to sort, so the caller's samples keep their order. For an even count it
// returns the upper of the two middle values: the 26th smallest of 50, the sixth of 10. The vector
// must not be empty.
double Median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: registry_bench LOCATION [N] [J]\n");
    return 2;
  }
  const QString location = QString::fromLocal8Bit(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int journalLines = argc > 3 ? std::atoi(argv[3]) : 0;
  QString error;
  {
    // Made (with its schema) by the program itself first.
    auto made = Registry::Open(location, &error);
    // Fill inserts into tables it does not create, so this open has to come first. The handle goes
    // at the end of the block, before Fill opens its own connection.
    if (!made) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
  }
  QElapsedTimer clock;
  clock.start();
  if (!Fill(location, count))
    return 1;
  std::printf("filled %d writes in %.1f s\n", count, clock.elapsed() / 1000.0);
  auto registry = Registry::Open(location, &error);
  if (!registry) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  // Samples are in milliseconds, one per round of the loop below, except for pages, which gets
  // ten.
  std::vector<double> lookups;
  std::vector<double> finds;
  std::vector<double> pages;
  std::vector<double> writes;
  for (int i = 0; i < 50; ++i) {
    // An address of a pager somewhere in the fleet, asked for by another.
    const int pager = 1 + (i * 7919) % count;
    // The multiplier in the line above scatters the samples over the fleet instead of walking
    // through neighbours. With 100000 pagers, round 1 picks pager 7920 and asks for its fourth
    // address, 163363.
    const uint32_t address = kFirstAddress + uint32_t(pager) * 8 + 3;
    clock.restart();
    // The fill gives no pager the serial SOMEONE, so the address must come back as held by
    // another. An empty answer would mean a miss was timed, and ends the run.
    const auto holder = registry->HolderOf(address, QStringLiteral("SOMEONE"));
    lookups.push_back(clock.nsecsElapsed() / 1e6);
    if (!holder) {
      std::fprintf(stderr, "address %u not found\n", address);
      return 1;
    }
    clock.restart();
    // Address blocks do not overlap, so exactly one pager must match; another count means this was
    // not the exact search meant to be timed.
    const auto found = registry->Find(QString::number(address));
    finds.push_back(clock.nsecsElapsed() / 1e6);
    if (found.size() != 1) {
      std::fprintf(stderr, "find %u: %zu pagers\n", address, found.size());
      return 1;
    }
    if (i < 10) {
      clock.restart();
      registry->Find(QString(), 100);
      pages.push_back(clock.nsecsElapsed() / 1e6);
    }
    // A write's whole registry cost, as a series' pager meets it.
    const QString serial = QStringLiteral("N%1").arg(i, 7, 10, QLatin1Char('0'));
    // Starts past the fill's last block so that the reservation meets no holder. With 100000
    // pagers the fill ends at 900007, round 0 takes 900008 to 900015, and round 1 starts at
    // 900016.
    const uint32_t first = kFirstAddress + uint32_t(count + 1 + i) * 8;
    RegistryEvent e;
    e.kind = RegistryEvent::Kind::Write;
    e.result = RegistryEvent::Result::Started;
    e.at = QDateTime::currentDateTimeUtc();
    e.desk = QStringLiteral("bench");
    e.key = QStringLiteral("bench-%1").arg(i);
    // The pager arrives under one serial and leaves under another: in round 0, F-N0 is read and
    // N0000000 is written. The lookups below ask with the serial that was read.
    e.imageRead = Image(QStringLiteral("F-N%1").arg(i), 1);
    e.imageWritten = Image(serial, first);
    std::vector<uint32_t> set;
    for (uint32_t r = 0; r < 8; ++r)
      set.push_back(first + r);
    // The event, its images and the address set are built before the clock restarts, so the sample
    // covers the registry calls and not the preparation.
    clock.restart();
    registry->Reachable();
    QString why;
    if (registry->Reserve(set, serial, QStringLiteral("bench"), QStringLiteral("bench"), &why) !=
        Registry::Reservation::Made) {
      std::fprintf(stderr, "reserve: %s\n", qPrintable(why));
      return 1;
    }
    registry->PagerOf(QStringLiteral("F-N%1").arg(i));
    // Two lookups for each of eight addresses make 16 calls per write, so the cost of a single
    // call weighs heavily in this figure.
    for (const uint32_t a : set) {
      registry->HolderOf(a, QStringLiteral("F-N%1").arg(i));
      registry->ReservedElsewhere(a, QStringLiteral("bench"));
    }
    registry->HolderOfSerial(serial);
    qint64 id = 0;
    // Record files the event as Started and supplies the id that FinishWrite needs to close it as
    // Done. FinishWrite is skipped when Record fails, so recorded keeps the first failure and its
    // line is the one printed.
    Outcome recorded = registry->Record(e, &id);
    e.result = RegistryEvent::Result::Done;
    if (recorded)
      recorded = registry->FinishWrite(id, e);
    writes.push_back(clock.nsecsElapsed() / 1e6);
    if (!recorded) {
      std::fprintf(stderr, "%s\n", qPrintable(recorded.line));
      return 1;
    }
  }
  // Called once after the loop, outside the timed spans, with the desk name given to Reserve.
  registry->Release(QStringLiteral("bench"));
  const QString engine =
      registry->OnServer() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
  // The pager count printed is the fill's; the 50 pagers written by the loop come on top of it.
  std::printf("%s, %d pagers: address lookup median %.2f ms (max %.2f), find ADDRESS median "
              "%.2f ms (max %.2f), list's newest 100 median %.1f ms, a write's registry cost "
              "median %.2f ms (max %.2f)\n",
              qPrintable(engine), count, Median(lookups),
              *std::max_element(lookups.begin(), lookups.end()), Median(finds),
              *std::max_element(finds.begin(), finds.end()), Median(pages), Median(writes),
              *std::max_element(writes.begin(), writes.end()));
  if (journalLines > 0) {
    // A journal of an earlier version, each line a pager of its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.csv"));
    QFile journal(path);
    if (!journal.open(QIODevice::WriteOnly))
      return 1;
    journal.write("time,pager number,serial number,address 1,address 2,address 3,address 4,"
                  "address 5,address 6,address 7,address 8,outcome\r\n");
    for (int i = 1; i <= journalLines; ++i) {
      const qint64 a = 1 + qint64(i) * 8;
      journal.write(QStringLiteral("2025-03-01T10:00:00Z,%1,J%2,%3,%4,,,,,,,ok\r\n")
                        .arg(i)
                        .arg(i, 7, 10, QLatin1Char('0'))
                        .arg(a % 2000000)
                        .arg((a + 1) % 2000000)
                        .toLatin1());
    }
    // Closing flushes the buffered lines, so the import reads the whole journal from disk.
    journal.close();
    ImportCounts counts;
    clock.restart();
    // The import goes into the registry already filled above, so its time is that of adding to a
    // fleet of that size, not to an empty registry.
    const Outcome imported =
        ImportEarlierRecords(*registry, path, QStringLiteral("bench"), &counts);
    const double seconds = clock.elapsed() / 1000.0;
    if (!imported) {
      std::fprintf(stderr, "%s\n", qPrintable(imported.line));
      return 1;
    }
    // The number taken in is printed beside the number written, so a shortfall shows in the
    // result.
    std::printf("%s: import of %d journal lines %.1f s (%d taken in)\n", qPrintable(engine),
                journalLines, seconds, counts.journalLines);
  }
  return 0;
}
