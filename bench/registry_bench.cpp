// The pager registry at the size of a large fleet: fills a registry with N
// recorded writes (8 address rows each), then times the address guard's
// lookup, the search, and recording one more write.
// Usage: registry_bench LOCATION [N]   (an SQLite file, or a postgresql:// URL)
#include "image/address_record.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "registry/registry.h"
#include "registry/server_url.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Base of the numbering shared by the fill and the timing loop. Pager i holds the eight addresses
// from kFirstAddress + 8 * i, so pager 1 has 100008 to 100015 and no two pagers overlap.
constexpr uint32_t kFirstAddress = 100000;

// Builds an image that is zero except for the serial and eight address records with consecutive
// addresses. The caller keeps the ranges apart by passing first addresses at least eight apart.
QByteArray Image(const QString& serial, uint32_t firstAddress)
{
  QByteArray image(imagemap::kImageSize, '\0');
  // The pointer goes straight into the array's own buffer, so the array must not be resized or
  // reassigned while the pointer is in use.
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
  // Declared outside the inner block because the result must outlive it. The database handle and
  // both queries have to be destroyed before removeDatabase, or Qt warns that the connection is
  // still in use.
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
    // Both statements are prepared once and only rebound in the loop, so the SQL is not prepared
    // again for each row.
    QSqlQuery event(db);
    event.prepare(QStringLiteral(
        "INSERT INTO events (id, at_utc, desk, program_version, kind, result, reason,"
        " serial_before, serial, firmware, pager_number, backup_file, image_read, image_written)"
        " VALUES (:id, :at, 'bench', 'bench', 'write', 'done', '', '00000000', :serial, '3.0',"
        " :number, '', :read, :written)"));
    QSqlQuery row(db);
    row.prepare(
        QStringLiteral("INSERT INTO event_addresses (event_id, row, address, enabled,"
                       " step, message_type, name) VALUES (:e, :r, :a, 1, 8, 'Private', '')"));
    const QByteArray blank(imagemap::kImageSize, '\0');
    const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    for (int i = 1; i <= count; ++i) {
      // Padded to seven digits after the letter: i = 42 gives B0000042.
      const QString serial = QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0'));
      // The id is set here, not by the database, so the address rows below can name their event
      // without querying for it.
      event.bindValue(QStringLiteral(":id"), i);
      event.bindValue(QStringLiteral(":at"), at);
      event.bindValue(QStringLiteral(":serial"), serial);
      event.bindValue(QStringLiteral(":number"), QString::number(i));
      event.bindValue(QStringLiteral(":read"), blank);
      event.bindValue(QStringLiteral(":written"), Image(serial, kFirstAddress + uint32_t(i) * 8));
      if (!event.exec()) {
        std::fprintf(stderr, "fill: %s\n", qPrintable(event.lastError().text()));
        return false;
      }
      for (int r = 1; r <= 8; ++r) {
        row.bindValue(QStringLiteral(":e"), i);
        row.bindValue(QStringLiteral(":r"), r);
        // Rows count from 1 in the table but from 0 in the image, hence the - 1. For i = 2 and r =
        // 3 this gives 100000 + 16 + 2 = 100018, the address Image() put in its third record.
        row.bindValue(QStringLiteral(":a"), qint64(kFirstAddress) + i * 8 + r - 1);
        if (!row.exec()) {
          std::fprintf(stderr, "fill: %s\n", qPrintable(row.lastError().text()));
          return false;
        }
      }
    }
    ok = db.commit();
    if (ok && IsServerUrl(location)) {
      // The numbers were given here: the server's own count goes on after
      // them. Its planner's figures are brought up to date now, not later.
      QSqlQuery(db).exec(QStringLiteral(
          "SELECT setval(pg_get_serial_sequence('events', 'id'), MAX(id)) FROM events"));
      QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

// Takes a copy, so the caller's order is kept. The vector must not be empty. An even count yields
// the upper of the two middle values: index 25 of 50 lookups, index 5 of 10 searches.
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
    std::fprintf(stderr, "usage: registry_bench LOCATION [N]\n");
    return 2;
  }
  const QString location = QString::fromLocal8Bit(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 100000;
  QString error;
  {
    // Made (with its schema) by the program itself first.
    auto made = Registry::Open(location, &error);
    // This registry is released at the end of the block, before Fill opens its own connection to
    // the tables it created.
    if (!made) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return 1;
    }
  }
  // The fill time includes the commit and, on a server, the ANALYZE, but not the making of the
  // schema.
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
  std::vector<double> lookups;
  std::vector<double> searches;
  std::vector<double> records;
  for (int i = 0; i < 50; ++i) {
    // An address of a pager somewhere in the fleet, asked for by another.
    const int pager = 1 + (i * 7919) % count;
    // The multiplier scatters the lookups over the fleet. With N = 100000, i = 1 picks pager 7920
    // and its fourth address, 100000 + 63360 + 3 = 163363.
    const uint32_t address = kFirstAddress + uint32_t(pager) * 8 + 3;
    clock.restart();
    // Serials made here start with B or N, so this one matches no recorded pager and the holder
    // found is a different one.
    const auto holder = registry->HolderOf(address, QStringLiteral("SOMEONE"));
    lookups.push_back(clock.nsecsElapsed() / 1e6);
    // The address was filled in above, so a miss means the timing is not of a successful lookup,
    // and the run ends.
    if (!holder) {
      std::fprintf(stderr, "address %u not found\n", address);
      return 1;
    }
    // Searches are timed in the first ten rounds only, and their matches are discarded.
    if (i < 10) {
      clock.restart();
      registry->Find(QString::number(address));
      searches.push_back(clock.nsecsElapsed() / 1e6);
    }
    RegistryEvent e;
    e.kind = RegistryEvent::Kind::Write;
    e.at = QDateTime::currentDateTimeUtc();
    e.desk = QStringLiteral("bench");
    e.imageRead = QByteArray(imagemap::kImageSize, '\0');
    // New writes continue after the filled range. With N = 100000 the last filled address is
    // 900007 and round 0 starts at 900008, so a recorded write shares no address with the fill or
    // with another round.
    e.imageWritten = Image(QStringLiteral("N%1").arg(i, 7, 10, QLatin1Char('0')),
                           kFirstAddress + uint32_t(count + 1 + i) * 8);
    // Restarted after the event is built, so only Record itself is timed.
    clock.restart();
    if (const Outcome recorded = registry->Record(e); !recorded) {
      std::fprintf(stderr, "%s\n", qPrintable(recorded.line));
      return 1;
    }
    records.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf(
      "%s: address lookup median %.2f ms (max %.2f), search median %.1f ms, "
      "record median %.2f ms (max %.2f)\n",
      qPrintable(registry->OnServer() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")),
      Median(lookups), *std::max_element(lookups.begin(), lookups.end()), Median(searches),
      Median(records), *std::max_element(records.begin(), records.end()));
  return 0;
}
