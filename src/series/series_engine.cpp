#include "series/series_engine.h"

#include "base/shown_text.h"
#include "base/toolkit.h"
#include "image/image_map.h"
#include "image/pager_rows.h"
#include "link/port_discovery.h"
#include "registry/registry.h"
#include "series/cradle_session.h"
#include "series/series_allocator.h"
#include "series/series_journal.h"
#include "settings/field_names.h"
#include "settings/settings_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QUuid>

#include <set>
#include <utility>

namespace {

// The largest serial the pager's eight characters hold.
constexpr int kSerialWidth = 8;

// One cradle of the series and where its pager stands.
struct Station {
  using State = SeriesCradle::State;
  int index = 0;
  QString port;
  QString label; // "[2 ttyUSB1]" on several cradles; none on one
  std::unique_ptr<SettingsForm> form;
  std::unique_ptr<CradleSession> cradle;
  State state = State::WaitPager;
  bool prompted = false;
  bool known = false; // has answered once: a cradle, not just a port
  int pauseTicks = 0;
  int pager = 0;
  std::optional<PagerSet> set;
  // What the probe's step of this tick said (Probing).
  std::optional<bool> probed;
  // Sets passed over in a row for the pager in this cradle.
  int passedOver = 0;
};

// Past this many sets passed over for one pager, its refusal stands.
constexpr int kMostPassedOver = 1000;

} // namespace

QString CradleLabel(int index, const QString& port)
{
  return QStringLiteral("[%1 %2]").arg(index).arg(QFileInfo(port).fileName());
}

class SeriesEngine::Impl {
public:
  Impl(SeriesOptions options, SeriesHooks hooks) : o_(std::move(options)), h_(std::move(hooks)) {}

  std::optional<int> Start();
  void Tick();
  bool Finished() const;
  void Stop();
  int End();
  bool several = false;
  std::vector<std::unique_ptr<Station>> stations;
  qint64 longestLinkTick = 0;

private:
  // The station's form and session; an exit code when the file or the
  // settings refuse.
  std::optional<int> AddStation(const QString& port);
  bool Connect(Station& s);
  void Step(Station& s);
  void Waiting(Station& s);
  bool Reserve(Station& s);
  void Written(Station& s, bool ok);
  void Say(const Station* s, SeriesEvent e);
  QString Stopping(const QString& text) const;
  void Relist();
  bool Needed() const;

  SeriesOptions o_;
  SeriesHooks h_;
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

void SeriesEngine::Impl::Say(const Station* s, SeriesEvent e)
{
  if (s) {
    e.cradle = s->index;
    e.port = s->port;
  }
  if (h_.event)
    h_.event(e);
}

QString SeriesEngine::Impl::Stopping(const QString& text) const
{
  return o_.howToStop.isEmpty()
             ? text + QLatin1Char('.')
             : Template(QT_TRANSLATE_NOOP("pagerprog", "%1 (%2).")).arg(text, o_.howToStop);
}

std::optional<int> SeriesEngine::Impl::AddStation(const QString& port)
{
  auto s = std::make_unique<Station>();
  s->index = int(stations.size()) + 1;
  s->port = port;
  if (several)
    s->label = CradleLabel(s->index, port);
  s->form = std::make_unique<SettingsForm>(FormUse::Unseen);
  if (const int refused = h_.prepare(*s->form); refused != Ok)
    return refused;
  // The window's auto-increment step of every row; files do not hold it.
  Fields& f = s->form->fields();
  for (int n = 1; n <= names::kRows; ++n)
    tk::SelectItem(f.list(names::AutoInc(n)), o_.step);
  s->cradle = std::make_unique<CradleSession>(*s->form, o_.tickMs);
  CradleSession& cradle = *s->cradle;
  if (h_.configure && !h_.configure(cradle))
    return Failed;
  cradle.SetPort(port);
  // The allocator moves the serial on; the session keeps the pager's own
  // when told to.
  cradle.session().SerialStep = 0;
  cradle.session().SeriesId = seriesId_;
  cradle.session().SeriesSerials = seriesSerials_;
  if (several)
    cradle.session().Cradle = s->label.mid(1, s->label.size() - 2);
  const int index = s->index;
  cradle.echo = [this, station = s.get()](const QString& line) {
    if (h_.logLine)
      h_.logLine(station->index, station->port, line);
  };
  cradle.progress = [this, index](TransferStep step, int done) {
    if (h_.progress)
      h_.progress(index, step, done);
  };
  stations.push_back(std::move(s));
  return std::nullopt;
}

bool SeriesEngine::Impl::Connect(Station& s)
{
  QString reason;
  if (!s.cradle->Connect(s.port, &reason)) {
    // On several cradles, one that does not answer stops nothing else: it
    // is asked again now and then.
    h_.err(s.label.isEmpty() ? reason : s.label + QLatin1Char(' ') + reason);
    s.state = Station::State::Gone;
    return false;
  }
  // Found by looking, the port is known now.
  s.port = s.cradle->PortName();
  s.known = true;
  s.state = Station::State::WaitPager;
  return true;
}

bool SeriesEngine::Impl::Needed() const
{
  return !ending_ && (o_.count <= 0 || handled_ + writing_ < o_.count);
}

bool SeriesEngine::Impl::Finished() const
{
  const bool enough = o_.count > 0 && handled_ >= o_.count;
  return (enough || ending_) && writing_ == 0;
}

// Reserves the station's set in the registry, passing over what another
// series holds or pagers carry; false when no set may be handed out now
// (the set given back).
bool SeriesEngine::Impl::Reserve(Station& s)
{
  CradleSession& cradle = *s.cradle;
  Registry* registry = cradle.session().PagerRegistry;
  if (!registry)
    return true;
  // A server restarted since the last pager is reached again first.
  registry->Reachable();
  for (int tries = 0; tries < 1000; ++tries) {
    QString error;
    const std::vector<uint32_t> addresses = AddressNumbers(s.set->addresses);
    const Registry::Reservation reserved =
        registry->Reserve(addresses, s.set->serial, seriesId_, cradle.session().Desk, &error);
    // While a shared server cannot reserve, no pager gets a set: another
    // desk could hand out the same one.
    if (reserved == Registry::Reservation::Failed && registry->OnServer()) {
      allocator_->GiveBack(*s.set);
      s.set.reset();
      registryAway_ = true;
      registryRetryTicks_ = std::max(1, 1000 / o_.tickMs);
      Say(nullptr, {.kind = SeriesEventKind::RegistryAway,
                    .text = Stopping(
                        QStringLiteral(QT_TRANSLATE_NOOP("pagerprog",
                                                         "%1 No pager gets a set until the pager "
                                                         "registry answers again"))
                            .arg(error)),
                    .reason = error});
      return false;
    }
    // A file that cannot be written is said; the guard decides.
    if (reserved == Registry::Reservation::Failed) {
      if (h_.logLine)
        h_.logLine(s.index, s.port, error);
      return true;
    }
    if (reserved == Registry::Reservation::SerialHeld) {
      if (s.set->serial.isEmpty())
        return true; // the pager's own serial is written: the guard decides
      allocator_->PassOverSerial(*s.set);
      continue;
    }
    const std::optional<HeldAddress> onPager =
        reserved == Registry::Reservation::Made ? cradle.SetHeldByAPager(addresses) : std::nullopt;
    // Reserved; or, with no step, every set is this one and the guard says
    // what stands in the way.
    if ((reserved == Registry::Reservation::Made && !onPager) || o_.step == 0)
      return true;
    // Another series' set, or one on pagers already: the next one.
    if (onPager) {
      registry->Release(seriesId_, addresses);
      Say(&s, {.kind = SeriesEventKind::PassedOver,
               .text = Template(
                           QT_TRANSLATE_NOOP("pagerprog", "The set of pager %1 is passed over: %2"))
                           .arg(s.set->number)
                           .arg(HeldAddressText(*onPager)),
               .pager = s.set->number,
               .reason = HeldAddressText(*onPager)});
    }
    s.set = allocator_->Take();
  }
  return true;
}

void SeriesEngine::Impl::Waiting(Station& s)
{
  CradleSession& cradle = *s.cradle;
  if (!s.prompted) {
    s.prompted = true;
    cradle.AskForPager();
    const int next = allocator_->NextNumber();
    Say(&s,
        {.kind = SeriesEventKind::PutIn,
         .text = several
                     ? QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Put a pager in this cradle."))
                     : Template(QT_TRANSLATE_NOOP("pagerprog", "Put pager %1 in the cradle."))
                           .arg(next),
         .pager = next});
  }
  if (cradle.PagerRefused()) {
    const PagerSession::Identity& id = cradle.LastIdentity();
    Say(&s, {.kind = SeriesEventKind::NotSupported,
             .text = Template(QT_TRANSLATE_NOOP(
                                  "pagerprog",
                                  "This is no pager for this program: %1. Take the pager out."))
                         .arg(UnsupportedText(id)),
             .identity = id.code,
             .firmware = QStringLiteral("%1.%2").arg(id.major).arg(id.minor)});
    s.state = Station::State::TakeOut;
    return;
  }
  if (!cradle.PagerReady())
    return;
  // Enough pagers handled or under way: this one is not taken.
  if (!Needed()) {
    Say(&s, {.kind = SeriesEventKind::NotNeeded,
             .text = QStringLiteral(QT_TRANSLATE_NOOP(
                 "pagerprog", "The series needs no more pagers. Take the pager out."))});
    s.state = Station::State::TakeOut;
    return;
  }
  // While a shared server cannot reserve, no pager gets a set: asked again
  // about once a second.
  Registry* registry = cradle.session().PagerRegistry;
  if (registry && registryAway_) {
    if (--registryRetryTicks_ > 0)
      return;
    registryRetryTicks_ = std::max(1, 1000 / o_.tickMs);
    if (!registry->Reachable())
      return;
    registryAway_ = false;
    Say(nullptr, {.kind = SeriesEventKind::RegistryBack,
                  .text = QStringLiteral(QT_TRANSLATE_NOOP(
                      "pagerprog", "The pager registry answers again: the series goes on."))});
  }
  // The next set goes to the pager accepted first, in whichever cradle.
  s.set = allocator_->Take();
  if (!Reserve(s))
    return;
  if (s.set->serial.size() > kSerialWidth) {
    allocator_->GiveBack(*s.set);
    s.set.reset();
    h_.err(QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "The serial cannot move on past 99999999: series ended.")));
    ending_ = true;
    s.state = Station::State::TakeOut;
    return;
  }
  Fields& f = s.form->fields();
  tk::SetText(f.edit("TxtPagerNumber"), QString::number(s.set->number));
  for (int n = 1; n <= names::kRows; ++n)
    tk::SetText(f.edit(names::Address(n)), s.set->addresses[size_t(n - 1)]);
  if (!s.set->serial.isEmpty())
    tk::SetText(f.edit("serial"), s.set->serial);
  // Numbered here, not by the session.
  cradle.session().PagerJustConnected = false;
  // The serial recorded is this pager's as read, or none: never the one
  // before's.
  std::fill_n(f.image.incoming(), imagemap::kImageSize, uint8_t(0));
  ++writing_;
  s.pager = s.set->number;
  s.state = Station::State::Writing;
  Say(&s,
      {.kind = SeriesEventKind::Writing,
       .text = Template(QT_TRANSLATE_NOOP("pagerprog", "Pager %1: writing.")).arg(s.set->number),
       .pager = s.set->number,
       .addresses = QStringList(s.set->addresses.begin(), s.set->addresses.end())});
  cradle.StartWrite();
}

void SeriesEngine::Impl::Written(Station& s, bool ok)
{
  CradleSession& cradle = *s.cradle;
  PagerSession& session = cradle.session();
  // A set another cradle's write began to hold after it was reserved: it
  // is passed over, as at the reservation, and the same pager gets the
  // next set (nothing was sent to it).
  if (!ok && session.WriteRefusedForHeldAddresses() && o_.step > 0 && !ending_ &&
      s.passedOver < kMostPassedOver) {
    ++s.passedOver;
    --writing_;
    const PagerSet set = *std::exchange(s.set, std::nullopt);
    if (Registry* registry = session.PagerRegistry)
      registry->Release(seriesId_, AddressNumbers(set.addresses));
    Say(&s,
        {.kind = SeriesEventKind::PassedOver,
         .text = Template(QT_TRANSLATE_NOOP("pagerprog", "The set of pager %1 is passed over: %2"))
                     .arg(set.number)
                     .arg(cradle.WriteFailure()),
         .pager = set.number,
         .reason = cradle.WriteFailure()});
    s.state = Station::State::WaitPager;
    return;
  }
  s.passedOver = 0;
  --writing_;
  ++handled_;
  Fields& f = s.form->fields();
  const PagerSet set = *s.set;
  s.set.reset();
  const QString serial = SerialOf(f.image.incoming());
  const QString written = SerialOf(f.image.outgoing());
  const QString outcome = ok ? QStringLiteral("ok") : cradle.WriteFailure();
  // A pager that may hold its set keeps it: the next gets the next.
  const bool mayHold = !ok && session.WriteMayHaveStored();
  const QString number = QString::number(set.number);
  const QString unknown = serial.isEmpty() ? QStringLiteral("unknown") : serial;
  const QString was = ok ? QStringLiteral("programmed") : QStringLiteral("not programmed");
  if (journal_.IsOpen()) {
    QStringList cells{QDateTime::currentDateTimeUtc().toString(Qt::ISODate), number, serial};
    for (const QString& address : set.addresses)
      cells << address;
    cells << outcome;
    if (several)
      cells << s.label.mid(1, s.label.size() - 2);
    cells << (ok || mayHold ? session.LastWriteSerial() : QString()) << session.LastWriteKey();
    if (QString reason; !journal_.Append(cells, &reason)) {
      h_.err(Template(QT_TRANSLATE_NOOP(
                          "pagerprog",
                          "%1Pager %2 (serial %3) was %4 but is not in the journal: cannot "
                          "write %5 (%6). Series stopped."))
                 .arg(s.label.isEmpty() ? QString() : s.label + QLatin1Char(' '), number, unknown,
                      was, o_.journalPath, reason));
      ++failed_;
      ending_ = true;
    }
  }
  if (!session.LastBackup.isEmpty())
    Say(&s, {.kind = SeriesEventKind::Backup,
             .text = Template(QT_TRANSLATE_NOOP("pagerprog", "backup: %1")).arg(session.LastBackup),
             .pager = set.number,
             .file = session.LastBackup});
  // Required, the registry's record is as binding as the journal's.
  if (o_.registryRequired && !session.RecordFailure().isEmpty()) {
    h_.err(
        Template(QT_TRANSLATE_NOOP(
                     "pagerprog", "%1Pager %2 (serial %3) was %4 but is not in the pager registry. "
                                  "Series stopped."))
            .arg(s.label.isEmpty() ? QString() : s.label + QLatin1Char(' '), number, unknown, was));
    ++failed_;
    ending_ = true;
  }
  s.state = Station::State::TakeOut;
  if (ok) {
    ++programmed_;
    Say(&s,
        {.kind = SeriesEventKind::Programmed,
         .text = Template(QT_TRANSLATE_NOOP("pagerprog",
                                            "Pager %1 programmed (serial %2). Take the pager out."))
                     .arg(number, written == serial
                                      ? serial
                                      : Template(QT_TRANSLATE_NOOP("pagerprog", "%1, was %2"))
                                            .arg(written, serial)),
         .pager = set.number,
         .serial = written,
         .serialBefore = serial,
         .addresses = QStringList(set.addresses.begin(), set.addresses.end())});
    return;
  }
  ++failed_;
  // The set goes to the next pager, in whichever cradle, unless this one
  // may hold it.
  if (!mayHold)
    allocator_->GiveBack(set);
  Say(&s,
      {.kind = SeriesEventKind::Failed,
       .text = Template(QT_TRANSLATE_NOOP("pagerprog", "Pager %1 failed: %2 Take the pager out."))
                   .arg(number, outcome),
       .pager = set.number,
       .serial = serial,
       .reason = outcome,
       .mayHold = mayHold});
  // Refused settings or a backup that cannot be kept fail every pager
  // alike, in every cradle.
  if (cradle.LastWriteEnd() == WriteEnd::Refused || cradle.LastWriteEnd() == WriteEnd::NoBackup) {
    Say(&s, {.kind = SeriesEventKind::Ended,
             .text = QStringLiteral(QT_TRANSLATE_NOOP(
                 "pagerprog", "The next pager would fail the same way: series ended.")),
             .reason = QStringLiteral("the next pager would fail the same way")});
    ending_ = true;
  }
}

void SeriesEngine::Impl::Step(Station& s)
{
  CradleSession& cradle = *s.cradle;
  const int pause = std::max(1, 1000 / o_.tickMs);
  switch (s.state) {
  case Station::State::Probing:
    if (const std::optional<bool> answered = std::exchange(s.probed, std::nullopt)) {
      if (*answered) {
        if (s.known)
          Say(&s, {.kind = SeriesEventKind::CradleBack,
                   .text = QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "The cradle is back."))});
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
  if (cradle.CradleGone()) {
    bool duringWrite = false;
    if (s.state == Station::State::Writing) {
      // Its write ended with the line; the pager is said and journaled as
      // any other that failed, and its set goes to the next pager unless
      // it may hold it.
      if (!cradle.CommandEnded())
        cradle.StopCommand();
      Written(s, cradle.CommandEnded().value_or(false));
      duringWrite = true;
    }
    const QString text =
        (duringWrite
             ? Template(QT_TRANSLATE_NOOP(
                   "pagerprog",
                   "The cradle on %1 is gone during the write; waiting for it to come back"))
             : Template(QT_TRANSLATE_NOOP("pagerprog",
                                          "The cradle on %1 is gone; waiting for it to come back")))
            .arg(s.port);
    Say(&s, {.kind = SeriesEventKind::CradleGone, .text = Stopping(text)});
    s.pauseTicks = pause;
    s.state = Station::State::Gone;
    return;
  }
  switch (s.state) {
  case Station::State::WaitPager:
    Waiting(s);
    break;
  case Station::State::Writing:
    if (const std::optional<bool> ok = cradle.CommandEnded())
      Written(s, *ok);
    break;
  case Station::State::TakeOut:
    if (cradle.PagerTakenOut()) {
      s.prompted = false;
      s.state = Station::State::WaitPager;
    }
    break;
  default:
    break;
  }
}

void SeriesEngine::Impl::Relist()
{
  // Cradles plugged in while the series runs join it.
  for (const QString& port : ListCradlePorts()) {
    const bool have = std::any_of(stations.begin(), stations.end(),
                                  [&](const auto& s) { return s->port == port; });
    if (have)
      continue;
    if (AddStation(port)) {
      ending_ = true;
      return;
    }
    stations.back()->cradle->BeginProbe();
    stations.back()->state = Station::State::Probing;
  }
}

std::optional<int> SeriesEngine::Impl::Start()
{
  QStringList ports = o_.ports;
  if (o_.allCradles)
    for (const QString& port : ListCradlePorts())
      if (!ports.contains(port))
        ports << port;
  several = ports.size() > 1 || o_.allCradles;
  if (ports.isEmpty()) {
    if (o_.allCradles) {
      h_.err(QStringLiteral("No cradle found."));
      return NoCradle;
    }
    ports << QString(); // the first cradle that answers
  }
  for (const QString& port : ports)
    if (const std::optional<int> refused = AddStation(port))
      return refused;
  if (!o_.journalPath.isEmpty()) {
    if (QString reason; !journal_.Open(o_.journalPath, &reason, several)) {
      h_.err(QStringLiteral("Cannot write the journal %1 (%2); no pager programmed.")
                 .arg(o_.journalPath, reason));
      return Failed;
    }
  }
  // What the first pager gets, from the file as loaded.
  {
    Fields& f = stations.front()->form->fields();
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
  if (!o_.askAtStart) {
    for (auto& s : stations) {
      s->cradle->BeginProbe();
      s->state = Station::State::Probing;
    }
    return std::nullopt;
  }
  int answering = 0;
  for (auto& s : stations)
    answering += Connect(*s) ? 1 : 0;
  if (answering == 0 && !o_.allCradles) {
    if (several)
      h_.err(QStringLiteral("No cradle answers on any of the ports."));
    return NoCradle;
  }
  for (auto& s : stations)
    if (s->state == Station::State::Gone)
      s->pauseTicks = std::max(1, 1000 / o_.tickMs);
  return std::nullopt;
}

void SeriesEngine::Impl::Tick()
{
  // Every link first, then what their news asks (the registry, the
  // journal, the next pager's set): no link waits on the others' records.
  QElapsedTimer links;
  links.start();
  for (auto& s : stations) {
    if (s->state == Station::State::Probing)
      s->probed = s->cradle->ProbeStep();
    else if (s->state != Station::State::Gone)
      s->cradle->TickLink();
  }
  longestLinkTick = std::max(longestLinkTick, links.nsecsElapsed());
  for (size_t i = 0; i < stations.size(); ++i) {
    stations[i]->cradle->RunDeferred();
    Step(*stations[i]);
  }
  if (o_.allCradles && ++relistTicks_ >= 3000 / o_.tickMs) {
    relistTicks_ = 0;
    Relist();
  }
}

void SeriesEngine::Impl::Stop()
{
  ending_ = true;
  for (auto& s : stations) {
    if (s->state != Station::State::Writing)
      continue;
    s->cradle->StopCommand();
    if (const std::optional<bool> ok = s->cradle->CommandEnded())
      Written(*s, *ok);
  }
}

int SeriesEngine::Impl::End()
{
  for (auto& s : stations)
    s->cradle->CommandEnded(); // a stopped write's record is made too
  // What was handed out and not written is free again.
  if (!stations.empty())
    if (Registry* registry = stations.front()->cradle->session().PagerRegistry)
      registry->Release(seriesId_);
  Say(nullptr, {.kind = SeriesEventKind::Summary,
                .text = QStringLiteral("%1 programmed, %2 failed.").arg(programmed_).arg(failed_),
                .programmed = programmed_,
                .failed = failed_});
  return failed_ == 0 ? Ok : Failed;
}

SeriesEngine::SeriesEngine(SeriesOptions options, SeriesHooks hooks)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(hooks)))
{
}

SeriesEngine::~SeriesEngine() = default;

std::optional<int> SeriesEngine::Start()
{
  return impl_->Start();
}

void SeriesEngine::Tick()
{
  impl_->Tick();
}

bool SeriesEngine::Finished() const
{
  return impl_->Finished();
}

void SeriesEngine::Stop()
{
  impl_->Stop();
}

int SeriesEngine::End()
{
  return impl_->End();
}

qint64 SeriesEngine::LongestLinkTickNs() const
{
  return impl_->longestLinkTick;
}

bool SeriesEngine::Several() const
{
  return impl_->several;
}

std::vector<SeriesCradle> SeriesEngine::Cradles() const
{
  std::vector<SeriesCradle> cradles;
  for (const auto& s : impl_->stations)
    cradles.push_back({s->index, s->port, s->state, s->pager});
  return cradles;
}

int RunSeries(const SeriesOptions& options, const SeriesHooks& hooks)
{
  SeriesEngine engine(options, hooks);
  if (const std::optional<int> refused = engine.Start())
    return *refused;
  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(options.tickMs);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    // As Stop in each cradle: every running transfer ends now.
    if (CradleSession::StopRequested())
      engine.Stop();
    else
      engine.Tick();
    if (engine.Finished())
      loop.quit();
  });
  tick.start();
  loop.exec();
  tick.stop();
  return engine.End();
}
