#include "cli/gang_series.h"

#include "base/toolkit.h"
#include "cli/cradle_session.h"
#include "cli/series_allocator.h"
#include "cli/series_journal.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "link/port_discovery.h"
#include "registry/registry.h"
#include "settings/field_names.h"
#include "settings/settings_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kNoCradle = 3;

// One cradle of the series and where its pager stands.
struct Station {
  enum class State {
    WaitPager,   // prompted; a pager is put in
    Writing,     // its set handed out, the write running
    WaitRemoval, // done or refused; the pager is taken out
    Gone,        // the port hung up; a pause before asking again
    Probing,     // asking the port for its cradle
    Idle,        // the series has all it needs
  };
  int index = 0;
  QString port;
  QString label; // "[2 ttyUSB1]"
  std::unique_ptr<SettingsForm> form;
  std::unique_ptr<CradleSession> cradle;
  State state = State::WaitPager;
  bool prompted = false;
  bool known = false; // has answered once: a cradle, not just a port
  int pauseTicks = 0;
  std::optional<PagerSet> set;
};

class Gang {
public:
  Gang(const GangOptions& options, const GangHooks& hooks) : o_(options), h_(hooks) {}

  int Run();

private:
  bool AddStation(const QString& port, bool probeNow);
  void Step(Station& s);
  void Waiting(Station& s);
  void Written(Station& s);
  void SayAt(const Station& s, const QString& text, QJsonObject fields);
  void Relist();
  bool Finished() const;
  bool AnyWriting() const;

  const GangOptions& o_;
  const GangHooks& h_;
  std::vector<std::unique_ptr<Station>> stations_;
  std::optional<SeriesAllocator> allocator_;
  // The serials written in this series, on any cradle.
  std::shared_ptr<std::set<QString>> seriesSerials_ = std::make_shared<std::set<QString>>();
  // The registry's server did not answer: no set is handed out until it
  // does, asked again when the count runs out.
  bool registryAway_ = false;
  int registryRetryTicks_ = 0;
  SeriesJournal journal_;
  int handled_ = 0; // pagers programmed or failed
  int writing_ = 0; // sets out in running writes
  int programmed_ = 0;
  int failed_ = 0;
  bool ending_ = false; // no new pager is taken; the running ones finish
  int relistTicks_ = 0;
  // Names this series' reservations in a shared registry.
  QString seriesId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

void Gang::SayAt(const Station& s, const QString& text, QJsonObject fields)
{
  fields.insert(QStringLiteral("cradle"), s.index);
  fields.insert(QStringLiteral("port"), s.port);
  h_.say(s.label + QLatin1Char(' ') + text, fields);
}

bool Gang::AddStation(const QString& port, bool probeNow)
{
  auto s = std::make_unique<Station>();
  s->index = int(stations_.size()) + 1;
  s->port = port;
  s->label = QStringLiteral("[%1 %2]").arg(s->index).arg(QFileInfo(port).fileName());
  s->form = std::make_unique<SettingsForm>(FormUse::Unseen);
  if (!h_.prepare(*s->form))
    return false;
  Fields& f = s->form->fields();
  for (int n = 1; n <= names::kRows; ++n)
    tk::SelectItem(f.list(names::AutoInc(n)), o_.step);
  s->cradle = std::make_unique<CradleSession>(*s->form, o_.tickMs);
  CradleSession& cradle = *s->cradle;
  h_.configure(cradle);
  cradle.SetPort(port);
  // The allocator moves the serial on; the session keeps the pager's own
  // when told to.
  cradle.session().SerialStep = 0;
  cradle.session().SeriesId = seriesId_;
  cradle.session().SeriesSerials = seriesSerials_;
  cradle.session().Cradle = s->label.mid(1, s->label.size() - 2);
  const QString label = s->label;
  cradle.echo = [this, label](const QString& line) { h_.logLine(label + QLatin1Char(' ') + line); };
  if (probeNow) {
    QString reason;
    if (cradle.Connect(port, &reason)) {
      s->known = true;
      s->state = Station::State::WaitPager;
    } else {
      // A cradle that does not answer stops nothing else: it is asked
      // again now and then.
      h_.err(s->label + QLatin1Char(' ') + reason);
      s->state = Station::State::Gone;
    }
  } else {
    cradle.BeginProbe();
    s->state = Station::State::Probing;
  }
  stations_.push_back(std::move(s));
  return true;
}

bool Gang::AnyWriting() const
{
  return writing_ > 0;
}

bool Gang::Finished() const
{
  const bool enough = o_.count > 0 && handled_ >= o_.count;
  return (enough || ending_) && !AnyWriting();
}

void Gang::Waiting(Station& s)
{
  CradleSession& cradle = *s.cradle;
  if (!s.prompted) {
    s.prompted = true;
    cradle.AskForPager();
    SayAt(s, QStringLiteral("Put a pager in this cradle."), {{"event", "put in"}});
  }
  if (cradle.PagerRefused()) {
    const PagerSession::Identity& id = cradle.LastIdentity();
    SayAt(s,
          QStringLiteral("This is no pager for this program: pager not supported (identity %1, "
                         "firmware %2.%3). Take the pager out.")
              .arg(id.code)
              .arg(id.major)
              .arg(id.minor),
          {{"event", "not supported"}, {"identity", id.code}});
    s.state = Station::State::WaitRemoval;
    return;
  }
  if (!cradle.PagerReady())
    return;
  // Enough pagers handled or under way: this one is not taken.
  if (ending_ || (o_.count > 0 && handled_ + writing_ >= o_.count)) {
    SayAt(s, QStringLiteral("The series needs no more pagers. Take the pager out."),
          {{"event", "not needed"}});
    s.state = Station::State::Idle;
    return;
  }
  // The next set goes to the pager accepted first, in whichever cradle;
  // with a registry, a set another desk's series has reserved is passed
  // over.
  Registry* registry = cradle.session().PagerRegistry;
  // While a shared server cannot reserve, no pager gets a set: another desk
  // could hand out the same one. Asked again about once a second.
  if (registry && registryAway_) {
    if (--registryRetryTicks_ > 0)
      return;
    registryRetryTicks_ = std::max(1, 1000 / o_.tickMs);
    if (!registry->Reachable())
      return;
    registryAway_ = false;
    h_.say(QStringLiteral("The pager registry answers again: the series goes on."),
           {{"event", "registry back"}});
  }
  s.set = allocator_->Take();
  if (registry) {
    // A server restarted since the last pager is reached again first.
    registry->Reachable();
    for (int tries = 0; tries < 1000; ++tries) {
      QString error;
      const Registry::Reservation reserved =
          registry->Reserve(AddressNumbers(s.set->addresses), s.set->serial, seriesId_,
                            cradle.session().Desk, &error);
      if (reserved == Registry::Reservation::Failed && registry->OnServer()) {
        allocator_->GiveBack(*s.set);
        s.set.reset();
        registryAway_ = true;
        registryRetryTicks_ = std::max(1, 1000 / o_.tickMs);
        h_.say(QStringLiteral("%1 No pager gets a set until the pager registry answers again "
                              "(Ctrl+C ends the series).")
                   .arg(error),
               {{"event", "registry away"}, {"reason", error}});
        return;
      }
      const std::optional<HeldAddress> onPager =
          reserved == Registry::Reservation::Made
              ? cradle.SetHeldByAPager(AddressNumbers(s.set->addresses))
              : std::nullopt;
      if (reserved == Registry::Reservation::Made && !onPager)
        break;
      if (reserved == Registry::Reservation::Failed) {
        // A file that cannot be written is said; the guard decides.
        h_.logLine(s.label + QLatin1Char(' ') + error);
        break;
      }
      if (reserved == Registry::Reservation::SerialHeld) {
        allocator_->PassOverSerial(*s.set);
      } else {
        // Another series' set, or one on pagers already: the next one.
        if (onPager) {
          registry->Release(seriesId_, AddressNumbers(s.set->addresses));
          SayAt(s,
                QStringLiteral("The set of pager %1 is passed over: %2")
                    .arg(s.set->number)
                    .arg(HeldAddressText(*onPager)),
                {{"event", "passed over"}, {"pager", s.set->number}});
        }
        s.set = allocator_->Take();
      }
    }
  }
  Fields& f = s.form->fields();
  tk::SetText(f.edit("TxtPagerNumber"), QString::number(s.set->number));
  for (int n = 1; n <= names::kRows; ++n)
    tk::SetText(f.edit(names::Address(n)), s.set->addresses[size_t(n - 1)]);
  if (!s.set->serial.isEmpty())
    tk::SetText(f.edit("serial"), s.set->serial);
  // Numbered here, not by the session.
  cradle.session().PagerJustConnected = false;
  std::fill_n(f.image.incoming(), imagemap::kImageSize, uint8_t(0));
  ++writing_;
  s.state = Station::State::Writing;
  SayAt(s, QStringLiteral("Pager %1: writing.").arg(s.set->number),
        {{"event", "writing"}, {"pager", s.set->number}});
  cradle.StartWrite();
}

void Gang::Written(Station& s)
{
  CradleSession& cradle = *s.cradle;
  const bool ok = *cradle.CommandEnded();
  --writing_;
  ++handled_;
  Fields& f = s.form->fields();
  const PagerSet set = *s.set;
  s.set.reset();
  const QString serial =
      StoredText(f.image.incoming(), imagemap::Serial, imagemap::Serial.length).trimmed();
  const QString written =
      StoredText(f.image.outgoing(), imagemap::Serial, imagemap::Serial.length).trimmed();
  QString outcome = QStringLiteral("ok");
  if (!ok)
    outcome = cradle.Lines().isEmpty() ? QStringLiteral("Not written.") : cradle.Lines().last();
  const QString number = QString::number(set.number);
  if (journal_.IsOpen()) {
    QStringList cells{QDateTime::currentDateTimeUtc().toString(Qt::ISODate), number, serial};
    for (const QString& address : set.addresses)
      cells << address;
    cells << outcome << s.label.mid(1, s.label.size() - 2)
          << (ok || cradle.session().WriteMayHaveStored() ? cradle.session().LastWriteSerial()
                                                          : QString())
          << cradle.session().LastWriteKey();
    if (QString reason; !journal_.Append(cells, &reason)) {
      h_.err(QStringLiteral("%1 Pager %2 (serial %3) was %4 but is not in the journal: cannot "
                            "write %5 (%6). Series stopped.")
                 .arg(s.label, number, serial.isEmpty() ? QStringLiteral("unknown") : serial,
                      ok ? QStringLiteral("programmed") : QStringLiteral("not programmed"),
                      o_.journalPath, reason));
      ++failed_;
      ending_ = true;
    }
  }
  // Required, the registry's record is as binding as the journal's.
  if (o_.registryRequired && !cradle.session().RecordFailure().isEmpty()) {
    h_.err(QStringLiteral("%1 Pager %2 (serial %3) was %4 but is not in the pager registry. "
                          "Series stopped.")
               .arg(s.label, number, serial.isEmpty() ? QStringLiteral("unknown") : serial,
                    ok ? QStringLiteral("programmed") : QStringLiteral("not programmed")));
    ++failed_;
    ending_ = true;
  }
  if (ok) {
    ++programmed_;
    SayAt(s,
          QStringLiteral("Pager %1 programmed (serial %2). Take the pager out.")
              .arg(number,
                   written == serial ? serial : QStringLiteral("%1, was %2").arg(written, serial)),
          {{"event", "programmed"},
           {"pager", set.number},
           {"serial", written},
           {"serialBefore", serial},
           {"addresses",
            QJsonArray::fromStringList(QStringList(set.addresses.begin(), set.addresses.end()))}});
  } else {
    ++failed_;
    // The set goes to the next pager, in whichever cradle, unless this
    // one may hold it.
    if (!cradle.session().WriteMayHaveStored())
      allocator_->GiveBack(set);
    SayAt(s, QStringLiteral("Pager %1 failed: %2 Take the pager out.").arg(number, outcome),
          {{"event", "failed"}, {"pager", set.number}, {"serial", serial}, {"reason", outcome}});
    // Refused settings or a backup that cannot be kept fail every pager
    // alike, in every cradle.
    if (cradle.LastWriteEnd() == WriteEnd::Refused || cradle.LastWriteEnd() == WriteEnd::NoBackup) {
      SayAt(s, QStringLiteral("The next pager would fail the same way: series ended."),
            {{"event", "ended"}, {"reason", "the next pager would fail the same way"}});
      ending_ = true;
    }
  }
  s.state = Station::State::WaitRemoval;
}

void Gang::Step(Station& s)
{
  CradleSession& cradle = *s.cradle;
  const int pause = 1000 / o_.tickMs;
  switch (s.state) {
  case Station::State::Probing:
    if (const std::optional<bool> answered = cradle.ProbeStep()) {
      if (*answered) {
        if (s.known)
          SayAt(s, QStringLiteral("The cradle is back."), {{"event", "cradle back"}});
        s.known = true;
        s.prompted = false;
        s.state = Station::State::WaitPager;
      } else {
        s.pauseTicks = pause;
        s.state = Station::State::Gone;
      }
    }
    return;
  case Station::State::Gone:
    if (--s.pauseTicks <= 0) {
      cradle.BeginProbe();
      s.state = Station::State::Probing;
    }
    return;
  default:
    break;
  }
  cradle.Tick();
  if (cradle.CradleGone() && s.state != Station::State::Writing) {
    SayAt(s, QStringLiteral("The cradle on %1 is gone; waiting for it to come back.").arg(s.port),
          {{"event", "cradle gone"}});
    s.pauseTicks = pause;
    s.state = Station::State::Gone;
    return;
  }
  switch (s.state) {
  case Station::State::WaitPager:
    Waiting(s);
    break;
  case Station::State::Writing:
    if (cradle.CradleGone()) {
      // Its set goes to another pager; this cradle starts again when back.
      cradle.CommandEnded();
      --writing_;
      allocator_->GiveBack(*s.set);
      s.set.reset();
      SayAt(s,
            QStringLiteral("The cradle on %1 is gone during the write; its pager's settings go "
                           "to the next pager, and the cradle is waited for.")
                .arg(s.port),
            {{"event", "cradle gone"}});
      s.pauseTicks = pause;
      s.state = Station::State::Gone;
    } else if (cradle.CommandEnded()) {
      Written(s);
    }
    break;
  case Station::State::WaitRemoval:
  case Station::State::Idle:
    if (cradle.PagerTakenOut()) {
      s.prompted = false;
      s.state = Station::State::WaitPager;
    }
    break;
  default:
    break;
  }
}

void Gang::Relist()
{
  // Cradles plugged in while the series runs join it.
  for (const QString& port : ListCradlePorts()) {
    const bool have = std::any_of(stations_.begin(), stations_.end(),
                                  [&](const auto& s) { return s->port == port; });
    if (!have && !AddStation(port, false))
      ending_ = true;
  }
}

int Gang::Run()
{
  QStringList ports = o_.ports;
  if (o_.allCradles)
    for (const QString& port : ListCradlePorts())
      if (!ports.contains(port))
        ports << port;
  if (ports.isEmpty()) {
    h_.err(QStringLiteral("No cradle found."));
    return kNoCradle;
  }
  if (!o_.journalPath.isEmpty()) {
    if (QString reason; !journal_.Open(o_.journalPath, &reason, true)) {
      h_.err(QStringLiteral("Cannot write the journal %1 (%2); no pager programmed.")
                 .arg(o_.journalPath, reason));
      return kFailed;
    }
  }
  for (const QString& port : ports)
    if (!AddStation(port, true))
      return kFailed;
  // What the first pager gets, from the file as loaded.
  {
    Fields& f = stations_.front()->form->fields();
    std::array<QString, 8> addresses;
    std::array<int, 8> steps{};
    for (int n = 1; n <= names::kRows; ++n) {
      addresses[size_t(n - 1)] = f.edit(names::Address(n))->text();
      steps[size_t(n - 1)] = o_.step;
    }
    const QString number = f.edit("TxtPagerNumber")->text();
    allocator_.emplace(number.isEmpty() ? 0 : tk::StrToInt(number), addresses, steps,
                       f.edit("serial")->text().trimmed(), o_.serialStep);
  }
  if (std::none_of(stations_.begin(), stations_.end(), [](const auto& s) { return s->known; }) &&
      !o_.allCradles) {
    h_.err(QStringLiteral("No cradle answers on any of the ports."));
    return kNoCradle;
  }

  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(o_.tickMs);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (CradleSession::StopRequested()) {
      // As Stop in each cradle: every running transfer ends now.
      for (auto& s : stations_)
        if (s->state == Station::State::Writing)
          s->cradle->StopCommand();
      loop.quit();
      return;
    }
    for (size_t i = 0; i < stations_.size(); ++i)
      Step(*stations_[i]);
    if (o_.allCradles && ++relistTicks_ >= 3000 / o_.tickMs) {
      relistTicks_ = 0;
      Relist();
    }
    if (Finished())
      loop.quit();
  });
  tick.start();
  loop.exec();
  tick.stop();
  for (auto& s : stations_)
    s->cradle->CommandEnded(); // a stopped write's record is made too
  // What was handed out and not written is free again.
  if (Registry* registry = stations_.front()->cradle->session().PagerRegistry)
    registry->Release(seriesId_);
  h_.say(QStringLiteral("%1 programmed, %2 failed.").arg(programmed_).arg(failed_),
         {{"event", "summary"}, {"programmed", programmed_}, {"failed", failed_}});
  return failed_ == 0 ? kOk : kFailed;
}

} // namespace

int RunGangSeries(const GangOptions& options, const GangHooks& hooks)
{
  Gang gang(options, hooks);
  return gang.Run();
}
