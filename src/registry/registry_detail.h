#pragma once
// What the registry's two halves (one event at a time, and a journal's
// many at once) share: the texts its columns hold, and the rules that tell
// a pager by its serial and what its life leaves it holding. Inside the
// registry only.
#include "registry/registry.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <vector>

namespace registry_detail {

QSqlDatabase Db(const QString& connection);
QString KindText(RegistryEvent::Kind kind);
QString UtcText(const QDateTime& at);
// Text columns hold text, never NULL.
QString Text(const QString& text);
RegistryEvent::Result ResultOf(const QString& text);
PagerState StateOf(const QString& text);
// The registry's clock as UTC text, by `sql` (Registry::NowSql); empty,
// and `failure` set, when it cannot be asked.
QString ClockText(const QString& connection, const QString& sql, QSqlError* failure);
// An ORDER BY of events `e` in the order of a pager's life.
QString LifeOrder(bool newestFirst);

// A pager that carries a serial now.
struct Carrier {
  qint64 id = 0;
  PagerState state = PagerState::InService;
};
// The pager a serial names: `leftBehind`, a pager that showed it when
// first met carries another now; `carriers`, newest first. `factory`:
// several pagers showed it, so it names none.
void ChoosePager(bool leftBehind, const std::vector<Carrier>& carriers, qint64* pager,
                 bool* factory);

// A pager's events taken in the order of its life: its serial now, its
// latest event, and the one whose addresses it holds (0: none).
class Life {
public:
  void Follow(qint64 event, bool write, RegistryEvent::Result result, const QString& serial);
  qint64 latest = 0;
  qint64 settling = 0;
  QString serial;

private:
  bool written_ = false;
};

} // namespace registry_detail
