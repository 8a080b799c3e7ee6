// The registry's work on many rows at once: settling pagers, and taking in
// a journal of earlier records. A statement is one trip to a server and
// back; a large journal one line at a time takes hundreds of thousands.
#include "registry/registry.h"
#include "registry/registry_detail.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <unordered_map>

using namespace registry_detail;

namespace {

// Well within what either engine binds to one statement (SQLite 32766,
// PostgreSQL 65535).
constexpr size_t kValuesPerStatement = 4000;
// The journal lines stored together: a few statements for each such group.
constexpr size_t kRecordsTogether = 200;

QVariant Id(qint64 id)
{
  return id != 0 ? QVariant(id) : QVariant(QMetaType::fromType<qint64>());
}

} // namespace

bool Registry::Many(const QString& head, const QString& row, const QString& tail, int perRow,
                    const std::vector<QVariant>& values, QSqlError* failure,
                    const std::function<void(QSqlQuery&)>& each)
{
  const size_t rows = values.size() / size_t(perRow);
  const size_t rowsPerStatement = std::max<size_t>(1, kValuesPerStatement / size_t(perRow));
  for (size_t first = 0; first < rows; first += rowsPerStatement) {
    const size_t count = std::min(rowsPerStatement, rows - first);
    QStringList marks;
    marks.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
      marks << row;
    Statement q = Query(head + marks.join(QStringLiteral(", ")) + tail);
    for (size_t i = 0; i < count * size_t(perRow); ++i)
      q->bindValue(int(i), values[first * size_t(perRow) + i]);
    if (!q->exec()) {
      *failure = q->lastError();
      return false;
    }
    if (each)
      each(*q);
  }
  return true;
}

bool Registry::NewIds(const QString& table, size_t count, std::vector<qint64>* ids,
                      QSqlError* failure)
{
  ids->clear();
  if (count == 0)
    return true;
  QSqlQuery q(Db(connection_));
  // The table's own numbers: another desk may take some of them meanwhile.
  if (engine_ == Engine::PostgreSQL) {
    if (!q.exec(QStringLiteral("SELECT nextval(pg_get_serial_sequence('%1', 'id'))"
                               " FROM generate_series(1, %2)")
                    .arg(table)
                    .arg(count))) {
      *failure = q.lastError();
      return false;
    }
    while (q.next())
      ids->push_back(q.value(0).toLongLong());
    return ids->size() == count;
  }
  // SQLite: this transaction holds the write lock. It counts on from the
  // largest number, which in a registry of an earlier version may be an
  // imported (negative) one: the next number is never below 1.
  if (!q.exec(QStringLiteral("SELECT MAX(COALESCE(MAX(id), 0), 0) FROM %1").arg(table)) ||
      !q.next()) {
    *failure = q.lastError();
    return false;
  }
  const qint64 last = q.value(0).toLongLong();
  for (size_t i = 1; i <= count; ++i)
    ids->push_back(last + qint64(i));
  return true;
}

bool Registry::Settle(const std::vector<qint64>& pagers, QSqlError* failure)
{
  if (pagers.empty())
    return true;
  std::vector<QVariant> ids(pagers.begin(), pagers.end());
  std::unordered_map<qint64, Life> lives;
  if (!Many(QStringLiteral("SELECT e.pager_id, e.id, e.kind, e.result, e.serial FROM events e"
                           " WHERE e.pager_id IN ("),
            QStringLiteral("?"), QStringLiteral(") ORDER BY e.pager_id, %1").arg(LifeOrder(false)),
            1, ids, failure, [&](QSqlQuery& q) {
              while (q.next())
                lives[q.value(0).toLongLong()].Follow(
                    q.value(1).toLongLong(), q.value(2).toString() == QLatin1String("write"),
                    ResultOf(q.value(3).toString()), q.value(4).toString());
            }))
    return false;
  std::vector<QVariant> moved;
  std::vector<QVariant> carried;
  std::vector<QVariant> held;
  for (const qint64 pager : pagers) {
    const Life& life = lives[pager];
    // A pager no event named a serial for has none yet: an empty one, not
    // a missing one.
    moved.insert(moved.end(), {pager, Text(life.serial), life.latest});
    if (!life.serial.isEmpty())
      carried.insert(carried.end(), {pager, life.serial});
    if (life.settling != 0)
      held.insert(held.end(), {pager, life.settling});
  }
  // Its holdings afresh: a pager lost or retired holds nothing.
  return Many(QStringLiteral("UPDATE pagers SET serial = v.column2, last_event = v.column3"
                             " FROM (VALUES "),
              QStringLiteral("(CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS BIGINT))"),
              QStringLiteral(") AS v WHERE pagers.id = v.column1"), 3, moved, failure) &&
         Many(QStringLiteral("INSERT INTO pager_serials (pager_id, serial, how) VALUES "),
              QStringLiteral("(?, ?, 'written')"), QStringLiteral(" ON CONFLICT DO NOTHING"), 2,
              carried, failure) &&
         Many(QStringLiteral("DELETE FROM holdings WHERE pager_id IN ("), QStringLiteral("?"),
              QStringLiteral(")"), 1, ids, failure) &&
         Many(QStringLiteral("INSERT INTO holdings (pager_id, address, event_id)"
                             " SELECT DISTINCT v.column1, a.address, a.event_id FROM (VALUES "),
              QStringLiteral("(CAST(? AS BIGINT), CAST(? AS BIGINT))"),
              QStringLiteral(") AS v JOIN event_addresses a ON a.event_id = v.column2"
                             " JOIN pagers p ON p.id = v.column1"
                             " WHERE a.enabled = 1 AND p.state = 'in service'"),
              2, held, failure);
}

Outcome Registry::RecordImported(const std::vector<ImportedRecord>& records,
                                 std::vector<char>* already)
{
  if (!home_.Here())
    return home_.Call([&] { return RecordImported(records, already); });
  if (!batch_)
    return InOneTransaction([&] { return RecordImported(records, already); });
  already->assign(records.size(), 0);
  // Records that name a serial alike go in one after the other: which
  // pager a serial names depends on what the records before it did. Those
  // of serials all different go in together.
  size_t begin = 0;
  while (begin < records.size()) {
    QSet<QString> serials;
    size_t end = begin;
    for (; end < records.size() && end - begin < kRecordsTogether; ++end) {
      const ImportedRecord& r = records[end];
      if ((!r.serialBefore.isEmpty() && serials.contains(r.serialBefore)) ||
          (!r.serial.isEmpty() && serials.contains(r.serial)))
        break;
      for (const QString& s : {r.serialBefore, r.serial})
        if (!s.isEmpty())
          serials.insert(s);
    }
    if (QSqlError failure; !StoreImported(records, begin, end, already, &failure))
      return Outcome::Failure(Failed(failure.text()));
    begin = end;
  }
  return Outcome::Success();
}

bool Registry::StoreImported(const std::vector<ImportedRecord>& records, size_t begin, size_t end,
                             std::vector<char>* already, QSqlError* failure)
{
  // Taken in once: a source, or an event's key, the registry knows (or
  // that came before in this group) adds nothing.
  std::vector<QVariant> sources;
  std::vector<QVariant> keys;
  for (size_t i = begin; i < end; ++i) {
    if (!records[i].source.isEmpty())
      sources.emplace_back(records[i].source);
    if (!records[i].event.key.isEmpty())
      keys.emplace_back(records[i].event.key);
  }
  QSet<QString> knownSources;
  QSet<QString> knownKeys;
  auto into = [](QSet<QString>& known) {
    return [&known](QSqlQuery& q) {
      while (q.next())
        known.insert(q.value(0).toString());
    };
  };
  if (!Many(QStringLiteral("SELECT source FROM imported WHERE source IN ("), QStringLiteral("?"),
            QStringLiteral(")"), 1, sources, failure, into(knownSources)) ||
      !Many(QStringLiteral("SELECT event_key FROM events WHERE event_key IN ("),
            QStringLiteral("?"), QStringLiteral(")"), 1, keys, failure, into(knownKeys)))
    return false;
  std::vector<size_t> taken;
  for (size_t i = begin; i < end; ++i) {
    const ImportedRecord& r = records[i];
    const QString& key = r.event.key;
    if ((!r.source.isEmpty() && knownSources.contains(r.source)) ||
        (!key.isEmpty() && knownKeys.contains(key))) {
      (*already)[i] = 1;
      continue;
    }
    if (!r.source.isEmpty())
      knownSources.insert(r.source);
    if (!key.isEmpty())
      knownKeys.insert(key);
    taken.push_back(i);
  }
  if (taken.empty())
    return true;

  // The pager each serial read names, as the registry stands before this
  // group: no other record of it names that serial.
  std::vector<QVariant> serials;
  for (const size_t i : taken)
    if (!records[i].serialBefore.isEmpty())
      serials.emplace_back(records[i].serialBefore);
  QSet<QString> leftBehind;
  std::unordered_map<QString, std::vector<Carrier>> carriers;
  if (!Many(QStringLiteral("SELECT DISTINCT s.serial FROM pager_serials s JOIN pagers p"
                           " ON p.id = s.pager_id WHERE s.how = 'seen' AND p.serial <> s.serial"
                           " AND s.serial IN ("),
            QStringLiteral("?"), QStringLiteral(")"), 1, serials, failure,
            [&](QSqlQuery& q) {
              while (q.next())
                leftBehind.insert(q.value(0).toString());
            }) ||
      !Many(QStringLiteral("SELECT serial, id, state FROM pagers WHERE serial IN ("),
            QStringLiteral("?"), QStringLiteral(") ORDER BY id DESC"), 1, serials, failure,
            [&](QSqlQuery& q) {
              while (q.next())
                carriers[q.value(0).toString()].push_back(
                    {q.value(1).toLongLong(), StateOf(q.value(2).toString())});
            }))
    return false;
  std::vector<qint64> pagerOf(taken.size(), 0);
  std::vector<size_t> unmet; // positions in `taken` of records that make a pager
  for (size_t t = 0; t < taken.size(); ++t) {
    const ImportedRecord& r = records[taken[t]];
    bool factory = false;
    if (!r.serialBefore.isEmpty())
      ChoosePager(leftBehind.contains(r.serialBefore), carriers[r.serialBefore], &pagerOf[t],
                  &factory);
    // A read of a factory serial names nobody; a write makes the pager it
    // reached one of its own.
    if (pagerOf[t] == 0 &&
        !(r.event.kind == RegistryEvent::Kind::Read && (factory || r.serialBefore.isEmpty())))
      unmet.push_back(t);
  }
  std::vector<qint64> ids;
  if (!NewIds(QStringLiteral("pagers"), unmet.size(), &ids, failure))
    return false;
  const QString now = unmet.empty() ? QString() : MadeAt(failure);
  if (now.isEmpty() && !unmet.empty())
    return false;
  std::vector<QVariant> made;
  std::vector<QVariant> seen;
  for (size_t u = 0; u < unmet.size(); ++u) {
    const QString& serial = records[taken[unmet[u]]].serialBefore;
    pagerOf[unmet[u]] = ids[u];
    made.insert(made.end(), {ids[u], Text(serial), now});
    if (!serial.isEmpty())
      seen.insert(seen.end(), {ids[u], serial});
  }
  if (!Many(QStringLiteral("INSERT INTO pagers (id, serial, state, since_utc) VALUES "),
            QStringLiteral("(?, ?, 'in service', ?)"), QString(), 3, made, failure) ||
      !Many(QStringLiteral("INSERT INTO pager_serials (pager_id, serial, how) VALUES "),
            QStringLiteral("(?, ?, 'seen')"), QString(), 2, seen, failure))
    return false;

  if (!NewIds(QStringLiteral("events"), taken.size(), &ids, failure))
    return false;
  std::vector<QVariant> events;
  std::vector<QVariant> rows;
  std::vector<QVariant> marks;
  std::vector<qint64> settled;
  for (size_t t = 0; t < taken.size(); ++t) {
    const ImportedRecord& r = records[taken[t]];
    const RegistryEvent& e = r.event;
    events.insert(events.end(),
                  {ids[t], UtcText(e.at), Text(e.desk), Text(e.programVersion), KindText(e.kind),
                   ResultText(e.result), Text(e.reason), Text(r.serialBefore), Text(r.serial),
                   Text(e.firmware), Text(e.pagerNumber), Text(e.backupFile), e.imageRead,
                   e.imageWritten, Text(e.cradle), Id(pagerOf[t]), Text(e.key)});
    for (const AddressRow& a : r.rows)
      rows.insert(rows.end(), {ids[t], a.row, qint64(a.address), a.enabled ? 1 : 0, a.step,
                               Text(a.messageType), Text(a.name)});
    if (!r.source.isEmpty())
      marks.insert(marks.end(), {r.source, ids[t]});
    if (pagerOf[t] != 0)
      settled.push_back(pagerOf[t]);
  }
  return Many(QStringLiteral("INSERT INTO events (id, at_utc, desk, program_version, kind,"
                             " result, reason, serial_before, serial, firmware, pager_number,"
                             " backup_file, image_read, image_written, cradle, pager_id,"
                             " event_key) VALUES "),
              QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), QString(), 17,
              events, failure) &&
         Many(QStringLiteral("INSERT INTO event_addresses (event_id, row, address, enabled,"
                             " step, message_type, name) VALUES "),
              QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), QString(), 7, rows, failure) &&
         Many(QStringLiteral("INSERT INTO imported (source, event_id) VALUES "),
              QStringLiteral("(?, ?)"), QString(), 2, marks, failure) &&
         Settle(settled, failure);
}
