/*
 * Lets the user set up a series of pager writes, runs it through a SeriesEngine and shows how each
 * cradle fares. StartClick checks the setup, packs it into SeriesOptions and SeriesHooks, and
 * creates engine_, whose existence is what Running() means. From then on SeriesClock drives
 * everything: a tick advances the engine, the hooks store progress or update rows and counts,
 * ShowStates paints what was stored, and Finish tears the engine down once it reports it is
 * finished. The host is told before the engine starts and after it is gone, so that the two do not
 * hold a cradle at the same time.
 */
#include "app/series_panel.h"

#include "app/outcome_label.h"
#include "app/window_memory.h"
#include "base/shown_text.h"
#include "link/frames.h"
#include "link/pager_link.h"
#include "link/port_discovery.h"
#include "registry/home_thread.h"
#include "series/cradle_session.h"
#include "series/series_engine.h"
#include "settings/settings_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// What a list item carries besides its shown name: the port is what StartClick hands to the
// engine, the socket's name is what RememberTicks stores.
constexpr int kPortRole = Qt::UserRole;
constexpr int kSocketRole = Qt::UserRole + 1;

QString StateText(SeriesCradle::State state)
{
  switch (state) {
  case SeriesCradle::State::WaitPager:
    return SeriesPanel::tr("Put a pager in");
  case SeriesCradle::State::Writing:
    return SeriesPanel::tr("Writing");
  case SeriesCradle::State::TakeOut:
    return SeriesPanel::tr("Take the pager out");
  case SeriesCradle::State::Gone:
    return SeriesPanel::tr("Gone: waiting for the cradle");
  case SeriesCradle::State::Probing:
    return SeriesPanel::tr("Asking the cradle");
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new state lacks its text.
  return {};
}

// An outcome not yet known: no colour, no mark.
void ShowPending(QLabel* label, const QString& text)
{
  label->setText(text);
  label->setStyleSheet(QStringLiteral("QLabel { padding: 2px 8px; }"));
  // An invalid QVariant removes the dynamic property, so neither true nor false from an earlier
  // outcome is left on the label.
  label->setProperty("succeeded", QVariant());
}

} // namespace

// Builds the controls but neither fills the cradle list, which RefreshCradles does, nor starts the
// clock, which StartClick does. The widgets belong to their Qt parents, so the raw pointers are
// never deleted here.
SeriesPanel::SeriesPanel(SeriesPanelHost& host, QWidget* parent)
    : QDockWidget(tr("Series"), parent), host_(host)
{
  setObjectName(QStringLiteral("SeriesPanel"));
  auto* body = new QWidget(this);
  auto* outer = new QVBoxLayout(body);

  // What the series is to be; out of the way while it runs, for the rows.
  setup_ = new QWidget(body);
  auto* setup = new QHBoxLayout(setup_);
  setup->setContentsMargins(0, 0, 0, 0);
  SeriesCradles = new QListWidget(body);
  SeriesCradles->setObjectName(QStringLiteral("SeriesCradles"));
  SeriesCradles->setToolTip(tr("The cradles connected; the ticked ones take part"));
  SeriesCradles->setMaximumHeight(SeriesCradles->fontMetrics().height() * 5);
  setup->addWidget(SeriesCradles, 1);

  auto* options = new QFormLayout;
  SeriesCount = new QSpinBox(body);
  SeriesCount->setObjectName(QStringLiteral("SeriesCount"));
  SeriesCount->setRange(0, 99999);
  // Qt shows this text in place of the minimum, so a count of 0 stands for a series without an
  // end.
  SeriesCount->setSpecialValueText(tr("until stopped"));
  options->addRow(tr("&Pagers:"), SeriesCount);
  SeriesStep = new QSpinBox(body);
  SeriesStep->setObjectName(QStringLiteral("SeriesStep"));
  SeriesStep->setRange(0, 8);
  SeriesStep->setToolTip(tr("Each address moves on by this after a pager"));
  options->addRow(tr("Address s&tep:"), SeriesStep);
  auto* serial = new QHBoxLayout;
  SeriesSerialStep = new QSpinBox(body);
  SeriesSerialStep->setObjectName(QStringLiteral("SeriesSerialStep"));
  SeriesSerialStep->setRange(0, 999);
  SeriesSerialStep->setToolTip(tr("Each new pager's serial moves on by this"));
  serial->addWidget(SeriesSerialStep);
  SeriesKeepSerial = new QCheckBox(tr("&Keep the pager's serial"), body);
  SeriesKeepSerial->setObjectName(QStringLiteral("SeriesKeepSerial"));
  // Only disables the box: its number stays for when the tick is taken off again, and StartClick
  // uses 0 in its place meanwhile.
  connect(SeriesKeepSerial, &QCheckBox::toggled, SeriesSerialStep, &QWidget::setDisabled);
  serial->addWidget(SeriesKeepSerial);
  options->addRow(tr("Serial st&ep:"), serial);
  auto* journal = new QHBoxLayout;
  SeriesJournal = new QLineEdit(body);
  SeriesJournal->setObjectName(QStringLiteral("SeriesJournal"));
  SeriesJournal->setPlaceholderText(tr("none"));
  journal->addWidget(SeriesJournal, 1);
  SeriesJournalChoose = new QPushButton(tr("C&hoose..."), body);
  SeriesJournalChoose->setObjectName(QStringLiteral("SeriesJournalChoose"));
  connect(SeriesJournalChoose, &QPushButton::clicked, this, [this] {
    // An empty answer means nothing was chosen, and the path already entered stays.
    if (const QString path = host_.ChooseSeriesJournal(); !path.isEmpty())
      SeriesJournal->setText(path);
  });
  journal->addWidget(SeriesJournalChoose);
  options->addRow(tr("&Journal:"), journal);
  setup->addLayout(options, 2);

  outer->addWidget(setup_);

  rowsArea_ = new QWidget(body);
  rowsGrid_ = new QGridLayout(rowsArea_);
  rowsGrid_->setContentsMargins(0, 0, 0, 0);
  // The outcome's column takes the spare width, since its text is the longest and wraps.
  rowsGrid_->setColumnStretch(4, 1);
  auto* scroll = new QScrollArea(body);
  scroll->setWidgetResizable(true);
  // A long reason wraps in its row rather than running off to the side.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(rowsArea_);
  outer->addWidget(scroll, 1);

  auto* foot = new QHBoxLayout;
  SeriesSummary = new QLabel(body);
  SeriesSummary->setObjectName(QStringLiteral("SeriesSummary"));
  SeriesSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SeriesSummary->setWordWrap(true);
  foot->addWidget(SeriesSummary, 1);
  SeriesStart = new QPushButton(tr("&Start"), body);
  SeriesStart->setObjectName(QStringLiteral("SeriesStart"));
  connect(SeriesStart, &QPushButton::clicked, this, [this] { StartClick(); });
  foot->addWidget(SeriesStart);
  SeriesStop = new QPushButton(tr("St&op"), body);
  SeriesStop->setObjectName(QStringLiteral("SeriesStop"));
  SeriesStop->setEnabled(false);
  connect(SeriesStop, &QPushButton::clicked, this, [this] { StopClick(); });
  foot->addWidget(SeriesStop);
  outer->addLayout(foot);
  setWidget(body);

  SeriesClock = new QTimer(this);
  SeriesClock->setObjectName(QStringLiteral("SeriesClock"));
  // Qt's default coarse timer may stray by some percent of its interval. This one paces the link,
  // and the engine is given the same period in options.tickMs.
  SeriesClock->setTimerType(Qt::PreciseTimer);
  SeriesClock->setInterval(LinkTickMs());
  connect(SeriesClock, &QTimer::timeout, this, [this] {
    // Never inside a wait for the registry (a reservation, within a tick).
    if (HomeThread::Waiting())
      return;
    // Off while its handler runs: a tick never overlaps the next.
    SeriesClock->stop();
    // This may end the series: Finish then resets engine_, and the check of Running() keeps the
    // clock off. Otherwise the full interval is counted from the end of the handler, so with 10 ms
    // set and a handler of 4 ms the ticks come about 14 ms apart.
    SeriesClockTimer();
    if (Running())
      SeriesClock->start();
  });
}

SeriesPanel::~SeriesPanel()
{
  // A window closed mid-series: every write stopped and journaled, the
  // reservations given up.
  if (engine_) {
    // Any hook called from here still reaches host_ and the row labels, so the host must outlive
    // the panel.
    engine_->Stop();
    engine_->End();
  }
}

void SeriesPanel::RefreshCradles()
{
  // The list stays as it was when the series started; rebuilding it now would drop the ticks the
  // series was started with.
  if (Running())
    return;
  const QStringList leftOut = window_memory::SeriesCradlesLeftOut();
  SeriesCradles->clear();
  for (const QString& port : host_.SeriesPorts()) {
    const QString socket = PortSocketName(port);
    auto* item = new QListWidgetItem(PortShownName(port, socket), SeriesCradles);
    item->setData(kPortRole, port);
    item->setData(kSocketRole, socket);
    item->setToolTip(socket);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(leftOut.contains(socket) ? Qt::Unchecked : Qt::Checked);
  }
  // The summary is cleared only if it holds this very message, so the result of the last series
  // survives a refresh while cradles are connected.
  if (SeriesCradles->count() == 0)
    SeriesSummary->setText(tr("No cradle is connected."));
  else if (SeriesSummary->text() == tr("No cradle is connected."))
    SeriesSummary->clear();
}

void SeriesPanel::RememberTicks()
{
  // Starts from the stored list, so a cradle that is not connected now keeps its place in it. With
  // A and B stored, and B ticked and C unticked in the list, the result is A and C. Removing each
  // socket before adding it back avoids duplicates.
  QStringList leftOut = window_memory::SeriesCradlesLeftOut();
  for (int i = 0; i < SeriesCradles->count(); ++i) {
    const QListWidgetItem* item = SeriesCradles->item(i);
    const QString socket = item->data(kSocketRole).toString();
    leftOut.removeAll(socket);
    if (item->checkState() != Qt::Checked)
      leftOut << socket;
  }
  window_memory::SetSeriesCradlesLeftOut(leftOut);
}

void SeriesPanel::SetEditable(bool editable)
{
  for (QWidget* w :
       std::initializer_list<QWidget*>{SeriesCradles, SeriesCount, SeriesStep, SeriesKeepSerial,
                                       SeriesJournal, SeriesJournalChoose, SeriesStart})
    w->setEnabled(editable);
  // Handled apart from the loop, which would enable the step even while the pager's own serial is
  // kept.
  SeriesSerialStep->setEnabled(editable && !SeriesKeepSerial->isChecked());
  SeriesStop->setEnabled(!editable);
  setup_->setVisible(editable);
}

void SeriesPanel::Row::SetShown(bool shown) const
{
  for (QWidget* w : std::initializer_list<QWidget*>{name, state, pager, progress, outcome})
    w->setVisible(shown);
}

const SeriesPanel::Row* SeriesPanel::RowOf(int cradle) const
{
  // Valid numbers run from 1 to the number of rows. Without the first test a 0 would pass the
  // second and index before the first row. The pointer holds only until rows_ grows.
  return cradle >= 1 && size_t(cradle) <= rows_.size() ? &rows_[size_t(cradle - 1)] : nullptr;
}

// Makes every missing row up to this cradle, so asking for cradle 3 first builds rows 1, 2 and 3.
// Rows are never removed: StartClick hides them and a later series uses them again. The cradle
// must be at least 1, and the reference holds only until rows_ grows.
SeriesPanel::Row& SeriesPanel::RowFor(int cradle, const QString& port)
{
  while (rows_.size() < size_t(cradle)) {
    const int n = int(rows_.size()) + 1;
    Row row;
    row.name = new QLabel(rowsArea_);
    row.state = new QLabel(rowsArea_);
    row.pager = new QLabel(rowsArea_);
    row.progress = new QProgressBar(rowsArea_);
    row.progress->setRange(0, kBlocks);
    row.progress->setValue(0);
    // No text on the bar until ShowStates has a step to name.
    row.progress->setFormat(QString());
    row.progress->setMinimumWidth(
        row.progress->fontMetrics().horizontalAdvance(QStringLiteral("writing 16/16")) + 16);
    row.outcome = new QLabel(rowsArea_);
    row.outcome->setWordWrap(true);
    // Read from across the desk.
    QFont big = row.outcome->font();
    // A 10 point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    row.outcome->setFont(big);
    row.state->setFont(big);
    row.name->setObjectName(QStringLiteral("SeriesRow%1Name").arg(n));
    row.state->setObjectName(QStringLiteral("SeriesRow%1State").arg(n));
    row.pager->setObjectName(QStringLiteral("SeriesRow%1Pager").arg(n));
    row.progress->setObjectName(QStringLiteral("SeriesRow%1Progress").arg(n));
    row.outcome->setObjectName(QStringLiteral("SeriesRow%1Outcome").arg(n));
    row.outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rowsGrid_->addWidget(row.name, n - 1, 0);
    rowsGrid_->addWidget(row.state, n - 1, 1);
    rowsGrid_->addWidget(row.pager, n - 1, 2);
    rowsGrid_->addWidget(row.progress, n - 1, 3);
    rowsGrid_->addWidget(row.outcome, n - 1, 4);
    rows_.push_back(row);
  }
  Row& row = rows_[size_t(cradle - 1)];
  // Named once for its port: the socket's name is looked up on the disk.
  if (row.port != port) {
    row.port = port;
    row.name->setText(CradleLabel(cradle, port).mid(1).chopped(1));
    row.name->setToolTip(PortSocketName(port));
  }
  return row;
}

// Every check that can refuse comes before the host gives up its cradle, so a refused start
// changes nothing but the summary and the log.
void SeriesPanel::StartClick()
{
  if (Running())
    return;
  // The log gets the reason in its source wording, the summary gets it through Shown().
  const auto refuse = [this](const QString& why) {
    ::ShowOutcome(SeriesSummary, false, Shown(why));
    host_.SeriesLogLine(why);
  };
  if (QString why; !host_.SeriesMayStart(&why)) {
    refuse(why);
    return;
  }
  QStringList ports;
  for (int i = 0; i < SeriesCradles->count(); ++i)
    if (SeriesCradles->item(i)->checkState() == Qt::Checked)
      ports << SeriesCradles->item(i)->data(kPortRole).toString();
  if (ports.isEmpty()) {
    refuse(QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "No cradle is ticked: tick the cradles that take part.")));
    return;
  }
  const bool keep = SeriesKeepSerial->isChecked();
  const int serialStep = keep ? 0 : SeriesSerialStep->value();
  // One serial on every pager would leave the registry one pager and its
  // guard blind to the rest.
  if (SeriesCount->value() != 1 && serialStep == 0 && !keep && host_.SeriesRegistryInUse()) {
    refuse(QStringLiteral(QT_TRANSLATE_NOOP(
        "pagerprog", "Every pager would get the same serial, and the pager registry could "
                     "not tell them apart: give a serial step or keep the pager's serial.")));
    return;
  }
  // Only after the refusals, so a start turned down by them leaves the stored choice alone.
  RememberTicks();

  SeriesOptions options;
  options.count = SeriesCount->value();
  options.step = SeriesStep->value();
  options.serialStep = serialStep;
  options.journalPath = SeriesJournal->text().trimmed();
  options.ports = ports;
  options.registryRequired = window_memory::RegistryRequired();
  options.howToStop = QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Stop ends the series"));
  options.askAtStart = false;
  options.tickMs = LinkTickMs();
  // On several cradles every line names its cradle, as the command line's.
  const bool several = ports.size() > 1;
  const auto label = [several](int cradle, const QString& port) {
    return several && cradle > 0 ? CradleLabel(cradle, port) + QLatin1Char(' ') : QString();
  };
  SeriesHooks hooks;
  hooks.configure = [this, keep](CradleSession& cradle) {
    if (!host_.ConfigureSeriesCradle(cradle))
      return false;
    // Set after the host's own configuration, so the panel's tick has the last word.
    cradle.session().KeepSerial = keep;
    return true;
  };
  hooks.prepare = [this, serialStep](SettingsForm& form) {
    if (const int refused = host_.PrepareSeriesForm(form); refused != 0)
      return refused;
    // The serial is read after the host has filled the form. With a step of 1, "00123" passes and
    // "A123" is refused; with a step of 0, which includes a kept serial, any text passes.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    const QString serial = form.fields().edit("serial")->text().trimmed();
    if (serialStep > 0 && !digits.match(serial).hasMatch()) {
      ::ShowOutcome(SeriesSummary, false,
                    tr("A serial step moves on a serial of digits only, and \"%1\" "
                       "is not one.")
                        .arg(serial));
      return int(SeriesEngine::Failed);
    }
    return int(SeriesEngine::Ok);
  };
  hooks.event = [this, label](const SeriesEvent& e) {
    host_.SeriesLogLine(label(e.cradle, e.port) + e.text);
    Event(e);
  };
  hooks.err = [this](const QString& text) {
    host_.SeriesLogLine(text);
    ::ShowOutcome(SeriesSummary, false, Shown(text));
  };
  hooks.logLine = [this, label](int cradle, const QString& port, const QString& line) {
    host_.SeriesLogLine(label(cradle, port) + line);
  };
  // Shown after the tick: a progress bar paints itself as its value
  // changes, which has no place among the links' ticks.
  hooks.progress = [this](int cradle, TransferStep step, int done) {
    // Only the latest value before the next ShowStates survives: blocks 3 and 4 reported in one
    // tick show as 4. A cradle without a row is passed over, where RowFor would build widgets in
    // the middle of a tick.
    if (Row* row =
            cradle >= 1 && size_t(cradle) <= rows_.size() ? &rows_[size_t(cradle - 1)] : nullptr)
      row->shownProgress = {step, done};
  };

  // The window lets go of its cradle before the series opens it.
  host_.SeriesRunning(true);
  engine_ = std::make_unique<SeriesEngine>(options, hooks);
  // Cleared before Start(), so that any event raised during it counts towards the new series.
  programmed_ = 0;
  failed_ = 0;
  for (const Row& row : rows_)
    row.SetShown(false);
  // Anything but zero means the series did not start. The controls were not locked yet, so
  // dropping the engine and telling the host is enough, and a message a hook put in the summary
  // stays.
  if (engine_->Start()) {
    engine_.reset();
    host_.SeriesRunning(false);
    return;
  }
  // Rows may still hold the last series' results, so each is emptied before it is shown.
  for (const SeriesCradle& c : engine_->Cradles()) {
    Row& row = RowFor(c.index, c.port);
    row.pager->clear();
    row.progress->setValue(0);
    row.progress->setFormat(QString());
    ShowPending(row.outcome, QString());
    row.SetShown(true);
  }
  ShowStates();
  SetEditable(false);
  // Started before the summary is written, so the rate is not reckoned from an earlier series.
  started_.start();
  ShowSummary();
  SeriesClock->start();
}

// Counts first, then updates the cradle's row, then rewrites the summary from the new counts. An
// event whose cradle is 0 touches no row, and a pager that is not supported adds to neither count.
void SeriesPanel::Event(const SeriesEvent& e)
{
  switch (e.kind) {
  case SeriesEventKind::Programmed:
    ++programmed_;
    break;
  case SeriesEventKind::Failed:
    ++failed_;
    break;
  default:
    break;
  }
  if (e.cradle > 0) {
    Row& row = RowFor(e.cradle, e.port);
    switch (e.kind) {
    case SeriesEventKind::Writing:
      row.pager->setText(tr("Pager %1").arg(e.pager));
      row.progress->setValue(0);
      ShowPending(row.outcome, tr("Pager %1: writing").arg(e.pager));
      break;
    case SeriesEventKind::Programmed:
      row.progress->setValue(kBlocks);
      ::ShowOutcome(row.outcome, true,
                    tr("Pager %1 programmed and verified (serial %2)").arg(e.pager).arg(e.serial));
      break;
    case SeriesEventKind::Failed:
      ::ShowOutcome(row.outcome, false,
                    tr("Pager %1 failed: %2").arg(e.pager).arg(Shown(e.reason)));
      break;
    case SeriesEventKind::NotSupported:
      ::ShowOutcome(row.outcome, false,
                    tr("No pager for this program (identity %1, firmware %2)")
                        .arg(e.identity)
                        .arg(e.firmware));
      break;
    default:
      break;
    }
  }
  ShowSummary();
}

void SeriesPanel::ShowStates()
{
  if (!engine_)
    return;
  for (const SeriesCradle& c : engine_->Cradles()) {
    Row& row = RowFor(c.index, c.port);
    row.state->setText(StateText(c.state));
    row.state->setProperty("state", int(c.state));
    // Taking the value out leaves the row empty, so a bar is touched only when progress came in
    // since the last call.
    if (const auto progress = std::exchange(row.shownProgress, std::nullopt)) {
      // QProgressBar puts its value for %v and its maximum, kBlocks, for %m.
      row.progress->setFormat(progress->first == TransferStep::Writing ? tr("writing %v/%m")
                                                                       : tr("reading %v/%m"));
      row.progress->setValue(progress->second);
    }
  }
}

void SeriesPanel::ShowSummary()
{
  const double minutes = started_.isValid() ? double(started_.elapsed()) / 60000.0 : 0;
  QString text = tr("%1 programmed, %2 failed").arg(programmed_).arg(failed_);
  // 0.05 minutes is 3 seconds; before that a rate would jump about wildly. Failed pagers count as
  // well: 6 programmed and 2 failed after 120000 ms give 8 / 2.0, shown as 4.0 with the locale's
  // decimal sign.
  if (minutes > 0.05)
    text += tr(", %1 pagers per minute")
                .arg(QLocale().toString(double(programmed_ + failed_) / minutes, 'f', 1));
  ShowPending(SeriesSummary, text + QLatin1Char('.'));
}

void SeriesPanel::SeriesClockTimer()
{
  if (!engine_)
    return;
  engine_->Tick();
  // The last states must be shown before Finish, which drops the engine they are read from.
  ShowStates();
  if (engine_->Finished())
    Finish();
}

void SeriesPanel::StopClick()
{
  if (!engine_)
    return;
  engine_->Stop();
  ShowStates();
  // If the engine still has something to wind up, the clock goes on and a later tick calls Finish.
  if (engine_->Finished())
    Finish();
}

void SeriesPanel::Finish()
{
  SeriesClock->stop();
  // Read while the engine still exists; LongestLinkTickNs() answers from this copy afterwards.
  longestLinkTick_ = engine_->LongestLinkTickNs();
  const int code = engine_->End();
  engine_.reset();
  for (Row& row : rows_)
    if (row.state->isVisible())
      row.state->setText(tr("Done"));
  // Read after End(), so a summary changed by a hook during it is the one marked. The wording
  // stays and only its look tells success, which needs End() to have returned Ok.
  const QString summary = SeriesSummary->text();
  ::ShowOutcome(SeriesSummary, code == SeriesEngine::Ok, summary);
  SetEditable(true);
  // Comes last, with engine_ already gone: RefreshCradles does nothing while Running() is true, so
  // a host that refreshes the list in answer to this call needs the series to be over.
  host_.SeriesRunning(false);
}
