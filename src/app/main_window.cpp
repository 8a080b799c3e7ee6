#include "app/main_window.h"

#include "app/outcome_label.h"
#include "app/pagers_view.h"
#include "app/window_memory.h"
#include "base/log_messages.h"
#include "base/shown_text.h"
#include "base/toolkit.h"
#include "base/version.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "link/serial_port.h"
#include "link/udev_watcher.h"
#include "registry/server_url.h"
#include "report/print_report.h"
#include "series/cradle_session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The title's modified mark stands first: the desktop shows "*" before the
// program's name.
const QString kModifiedMark = QStringLiteral("[*]");

} // namespace

void PrepareFileDialog(QFileDialog& dialog, TForm1::FileDialogKind kind)
{
  // The folder last used; the home folder until one has been (an empty
  // setting would be taken for the folder the program runs in, or "/").
  const QString folder = window_memory::LastFolder();
  const bool remembered =
      kind != TForm1::FileDialogKind::Trace && !folder.isEmpty() && QDir(folder).exists();
  dialog.setDirectory(remembered ? folder : QDir::homePath());
  switch (kind) {
  case TForm1::FileDialogKind::Open:
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({TForm1::tr("All pager files (*.bin *.eep *.csv)"),
                           TForm1::tr("Pager Settings (*.bin *.eep)"),
                           TForm1::tr("CSV (comma delimited) (*.csv)")});
    dialog.setDefaultSuffix("bin");
    break;
  case TForm1::FileDialogKind::Save:
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {TForm1::tr("Pager Settings (*.bin)"), TForm1::tr("CSV (comma delimited) (*.csv)")});
    dialog.setDefaultSuffix("bin");
    break;
  case TForm1::FileDialogKind::Journal:
    // A journal is appended to, as the trace is.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({TForm1::tr("Series journal (*.csv)"), TForm1::tr("All files (*)")});
    dialog.setDefaultSuffix("csv");
    dialog.setWindowTitle(TForm1::tr("Series journal"));
    break;
  case TForm1::FileDialogKind::Trace:
    // A trace is appended to: an existing file is no cause for a warning.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({TForm1::tr("Link trace (*.txt)"), TForm1::tr("All files (*)")});
    dialog.setDefaultSuffix("txt");
    dialog.setWindowTitle(TForm1::tr("Record link trace"));
    break;
  }
}

void PrepareDiscardQuestion(QMessageBox& box)
{
  box.setObjectName("DiscardQuestion");
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(AppTitle);
  box.setAccessibleName(TForm1::tr("Save the changed settings?"));
  box.setText(TForm1::tr("The settings have changed since they were last loaded, saved, "
                         "read or written."));
  box.setInformativeText(TForm1::tr("Save them first?"));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.button(QMessageBox::Save)->setText(TForm1::tr("&Save"));
  box.button(QMessageBox::Discard)->setText(TForm1::tr("&Discard"));
  box.button(QMessageBox::Cancel)->setText(TForm1::tr("&Cancel"));
  // Return keeps everything as it is: saving opens a file dialog and
  // discarding loses the changes, neither a key press to make by mistake.
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
}

namespace {

QString RunFileDialog(QWidget* parent, TForm1::FileDialogKind kind)
{
  QFileDialog dialog(parent);
  PrepareFileDialog(dialog, kind);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  return dialog.selectedFiles().first();
}

TForm1::DiscardAnswer AskDiscard(QWidget* parent)
{
  QMessageBox box(parent);
  PrepareDiscardQuestion(box);
  switch (box.exec()) {
  case QMessageBox::Save:
    return TForm1::DiscardAnswer::Save;
  case QMessageBox::Discard:
    return TForm1::DiscardAnswer::Discard;
  default:
    return TForm1::DiscardAnswer::Cancel;
  }
}

// The user guide: installed beside the program's data, or the source tree's
// when the program runs from its build folder.
QString ManualPath()
{
  const QStringList candidates = {
      QCoreApplication::applicationDirPath() +
          QStringLiteral("/../" PAGERPROG_DATA_SUBDIR "/manual.md"),
      QStringLiteral(PAGERPROG_FULL_DATADIR "/manual.md"),
      QStringLiteral(PAGERPROG_SOURCE_DIR "/docs/manual.md"),
  };
  for (const QString& path : candidates)
    if (QFileInfo(path).isFile())
      return QFileInfo(path).canonicalFilePath();
  return QString();
}

} // namespace

TForm1::TForm1(QWidget* parent, const PortFactory& makePort, PortLister listPorts,
               LinkStart linkStart)
    : QMainWindow(parent), linkStart_(linkStart)
{
  port_ = makePort ? makePort(ring_) : std::make_unique<SerialPort>(ring_);
  session_ = std::make_unique<PagerSession>(fields_, *this);
  link_ = std::make_unique<PagerLink>(*session_, *port_, ring_, fields_.image);
  session_->SetLink(*link_);
  const bool realPorts = !listPorts;
  listPorts_ = realPorts ? PortLister(ListCradlePorts) : std::move(listPorts);
  discovery_ = std::make_unique<PortDiscovery>(
      *link_, fields_.image, [this](const QString& line) { AppendLog(line); },
      [this] { return PortsToTake(); },
      [this] {
        Com_clock->start();
        watch_serial->start();
      });
  if (realPorts)
    discovery_->unmarked = UnmarkedAdapters;
  setObjectName("Form1");
  chooseFile_ = [this](FileDialogKind kind) { return RunFileDialog(this, kind); };
  askDiscard_ = [this] { return AskDiscard(this); };
  openFolder_ = [](const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
  setWindowTitle("M61QX Programmer");

  // The settings form, with its defaults and rules, fills the window.
  const FormParts& parts = form_.parts();
  setCentralWidget(form_.view());
  PageControl1 = parts.pages;
  PagesAndLog = parts.pagesAndLog;
  hwMisc_ = parts.hwMisc;
  hwLcdDriver_ = parts.hwLcdDriver;
  hwDecoder_ = parts.hwDecoder;
  BuildMenus();
  Series = new SeriesPanel(*this, this);
  addDockWidget(Qt::BottomDockWidgetArea, Series);
  Series->hide();
  BuildTabKeys();
  BuildSerialControls();
  TransferOutcome = new QLabel(this);
  TransferOutcome->setObjectName("TransferOutcome");
  TransferOutcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusBar()->addWidget(TransferOutcome, 1);
  CradleChoice = new QComboBox(this);
  CradleChoice->setObjectName("CradleChoice");
  CradleChoice->setToolTip(tr("The cradle Read and Write use"));
  CradleChoice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(CradleChoice, &QComboBox::activated, this,
          [this](int index) { tk::Guarded([&] { CradleChoiceActivated(index); }); });
  statusBar()->addPermanentWidget(CradleChoice);
  fields_.SetLogSink([this](const QString& line) {
    commandLines_ << line;
    // A command's lines are a few dozen; the idle hours' are not kept.
    if (commandLines_.size() > 200)
      commandLines_.removeFirst();
  });
  Com_clock = new QTimer(this);
  Com_clock->setObjectName("Com_clock");
  Com_clock->setInterval(LinkTickMs());
  connect(Com_clock, &QTimer::timeout, this, [this] {
    // Never inside a wait for the registry (the guard's, within a tick).
    if (HomeThread::Waiting())
      return;
    // Off while its handler runs: a tick never overlaps the next.
    Com_clock->stop();
    tk::Guarded([this] { Com_clockTimer(); });
    Com_clock->start();
  });
  watch_serial = new QTimer(this);
  watch_serial->setObjectName("watch_serial");
  watch_serial->setInterval(500);
  connect(watch_serial, &QTimer::timeout, this, [this] {
    if (HomeThread::Waiting() || seriesRunning_)
      return;
    watch_serial->stop();
    bool again = false;
    tk::Guarded([&] { again = discovery_->watch_serialTimer(); });
    if (again)
      watch_serial->start();
  });
  relist_ports = new QTimer(this);
  relist_ports->setObjectName("relist_ports");
  relist_ports->setInterval(kRelistIntervalMs);
  connect(relist_ports, &QTimer::timeout, this, [this] {
    if (!HomeThread::Waiting())
      tk::Guarded([this] { RelistPortsTimer(); });
  });
  connect(static_cast<QAbstractButton*>(fields_.widget("Preview")), &QAbstractButton::clicked, this,
          [this] { tk::Guarded([this] { PreviewClick(); }); });
  connect(static_cast<QAbstractButton*>(fields_.widget("read_write_stop")),
          &QAbstractButton::clicked, this,
          [this] { tk::Guarded([this] { session_->read_write_stopClick(); }); });

  // Every run's log starts with the version line.
  AppendLog(AboutText);
  link_->SetTrace(&trace_);
  trace_.onFailure = [this](const QString& path, const QString& reason) {
    RecordLinkTrace->setChecked(false);
    AppendLog(TraceText::Failed.arg(path, reason));
  };
  if (const QString path = qEnvironmentVariable("PAGERPROG_TRACE"); !path.isEmpty())
    StartLinkTrace(path);
  // No pager yet: nothing to read or write.
  SetTransferMenus(false);
  if (linkStart_ == LinkStart::AtOnce)
    StartLinkAndDesktop();
  // The chip settings are for repairs only: out of the tabs until Help >
  // Repair.
  hardwarePage_ = PageControl1->widget(PageHardware);
  hardwareTabText_ = PageControl1->tabText(PageHardware);
  PlaceHardwarePage(false);
  // The window opens with the focus on its first field.
  fields_.widget("TxtPagerNumber")->setFocus(Qt::OtherFocusReason);
  hwDecoder_->hide();
  hwLcdDriver_->hide();
  hwMisc_->hide();
  QGuiApplication::setApplicationDisplayName(AppTitle);
  setWindowTitle(kModifiedMark + QGuiApplication::applicationDisplayName());
  // The cradle connects by itself; the Connect command stays out of sight.
  ConnectPager->setVisible(false);
  setAcceptDrops(true);

  // Changed settings show in the title; the check waits until the change
  // is done (a load changes hundreds of fields).
  showModified_ = new QTimer(this);
  showModified_->setSingleShot(true);
  showModified_->setInterval(0);
  connect(showModified_, &QTimer::timeout, this, [this] { setWindowModified(SettingsModified()); });
  form_.WatchSettings(this, [this] { showModified_->start(); });
  MarkSettingsUnmodified();

  PlaceWindow();
}

void TForm1::StartLinkAndDesktop()
{
  if (linkStarted_)
    return;
  linkStarted_ = true;
  // List the cradle ports, watch for hot-plugs and start looking for the
  // cradle; no port is remembered yet.
  InitPortDiscovery();
  FillCradleChoice();
  fields_.image.CradlePortName.clear();
  StartProbe();
  relist_ports->start();
  registryThread_.setObjectName(QStringLiteral("registry"));
  registryThread_.start();
  registryHome_ = new QObject;
  registryHome_->moveToThread(&registryThread_);
  session_->AwaitRegistry = [this] { AwaitRegistry(); };
  OpenRegistry();
  // Drawn from SVG: the plug-in loads only now.
  setWindowIcon(QIcon::fromTheme(QStringLiteral("pagerprog"),
                                 QIcon(QStringLiteral(":/icons/pagerprog.svg"))));
}

bool TForm1::MayWriteHeldAddresses(const std::vector<HeldAddress>& held)
{
  QStringList lines;
  for (const HeldAddress& h : held)
    lines << HeldAddressText(h);
  if (askHeld_)
    return askHeld_(lines);
  QMessageBox box(QMessageBox::Warning, AppTitle, lines.join(QLatin1Char('\n')),
                  QMessageBox::Cancel, this);
  box.setInformativeText(tr("Write anyway and mark it shared, or Cancel."));
  QPushButton* write = box.addButton(tr("&Write anyway"), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == write;
}

void TForm1::WriteRefused(const QString& why)
{
  if (refusalNotice_)
    return refusalNotice_(why);
  QMessageBox::warning(this, AppTitle, why);
}

namespace {

// PAGERPROG_REGISTRY first (a desk's own override), then the window's
// setting, then the file in the data folder.
QString RegistryLocation()
{
  if (qEnvironmentVariableIsSet("PAGERPROG_REGISTRY"))
    return DefaultRegistryPath();
  const QString set = window_memory::RegistryLocation();
  return set.isEmpty() ? DefaultRegistryPath() : set;
}

} // namespace

void TForm1::AwaitRegistry()
{
  HomeThread::WaitUntil([this] { return !registryOpening_; });
}

void TForm1::OpenRegistry()
{
  AwaitRegistry();
  session_->PagerRegistry = nullptr;
  session_->PagerOutbox = nullptr;
  registry_.reset();
  session_->Desk = ThisDesk();
  session_->ProgramVersion = QString::fromLatin1(ProgramVersion);
  session_->RegistryRequired = window_memory::RegistryRequired();
  registryProblem_.clear();
  // Opened, asked and written on a thread of its own: a server that does
  // not answer keeps the window drawing; a write waits for it (painting)
  // in the guard.
  struct Opened {
    std::unique_ptr<Registry> registry;
    std::unique_ptr<Outbox> outbox;
    QString problem;
    QString outboxProblem;
  };
  auto opened = std::make_shared<Opened>();
  const QString location = RegistryLocation();
  // Where records wait while the registry is away; what waits goes in at
  // the next write, once the registry answers.
  const QString outboxPath = outbox_ ? QString() : Outbox::DefaultPath();
  registryOpening_ = true;
  QMetaObject::invokeMethod(registryHome_, [this, opened, location, outboxPath] {
    opened->registry = Registry::Open(location, &opened->problem);
    if (opened->registry && !outboxPath.isEmpty())
      opened->outbox = Outbox::Open(outboxPath, &opened->outboxProblem);
    // The window waits for this before it goes (AwaitRegistry).
    QMetaObject::invokeMethod(this, [this, opened] {
      registryOpening_ = false;
      registry_ = std::move(opened->registry);
      if (opened->outbox)
        outbox_ = std::move(opened->outbox);
      registryProblem_ = opened->problem;
      session_->RegistryProblem = registryProblem_;
      // A help, not a gate (unless required): without it the window
      // programs as before and says once why nothing is recorded.
      if (!registry_)
        AppendLog(registryProblem_);
      else
        for (const QString& warning : registry_->Warnings())
          AppendLog(warning);
      if (!opened->outboxProblem.isEmpty())
        AppendLog(opened->outboxProblem);
      session_->PagerRegistry = registry_.get();
      session_->PagerOutbox = registry_ ? outbox_.get() : nullptr;
      if (pagersView_)
        pagersView_->Refresh();
    });
  });
}

void TForm1::ShowSeriesClick()
{
  Series->RefreshCradles();
  Series->show();
  Series->raise();
}

QStringList TForm1::SeriesPorts()
{
  QStringList ports = listPorts_();
  ports.sort();
  ports.removeDuplicates();
  return ports;
}

bool TForm1::ConfigureSeriesCradle(CradleSession& cradle)
{
  AwaitRegistry();
  cradle.repair = RepairTicked();
  // A set pagers hold is passed over rather than asked about pager by
  // pager.
  cradle.mayWriteHeld = [](const std::vector<HeldAddress>&) { return false; };
  PagerSession& s = cradle.session();
  s.AwaitRegistry = [this] { AwaitRegistry(); };
  s.BackupDirectory = session_->BackupDirectory;
  s.PagerRegistry = registry_.get();
  s.PagerOutbox = registry_ ? outbox_.get() : nullptr;
  s.RegistryRequired = session_->RegistryRequired;
  s.RegistryProblem = registryProblem_;
  s.Desk = session_->Desk;
  s.ProgramVersion = session_->ProgramVersion;
  return true;
}

int TForm1::PrepareSeriesForm(SettingsForm& form)
{
  form.TakeOver(form_);
  return 0;
}

bool TForm1::SeriesMayStart(QString* why)
{
  const LinkStates state = link_->State();
  if (state == LinkStates::Reading || state == LinkStates::Writing) {
    *why = QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "A Read or Write runs: let it end, or stop it, first."));
    return false;
  }
  return true;
}

void TForm1::SeriesRunning(bool running)
{
  seriesRunning_ = running;
  if (running) {
    // Its cradle is one of the series' now.
    watch_serial->stop();
    if (port_->IsOpen())
      SendEndCommand();
    ClosePort();
    fields_.image.CradlePortName.clear();
    discovery_->ProbeState = PortDiscovery::Settled;
    SetTransferMenus(false);
    return;
  }
  // The series' records are in the registry now.
  if (pagersView_)
    pagersView_->Refresh();
  discovery_->EnumerateCradlePorts();
  StartProbe();
}

bool TForm1::SeriesRegistryInUse()
{
  AwaitRegistry();
  return registry_ != nullptr || session_->RegistryRequired;
}

void TForm1::ShowPagersClick()
{
  if (pagersView_ == nullptr) {
    PagersView::Host host;
    host.registry = [this] {
      AwaitRegistry();
      return registry_.get();
    };
    host.problem = [this] { return registryProblem_; };
    host.load = [this](const QByteArray& image, const QString& source) {
      tk::Guarded([&] { LoadRegistryImage(image, source); });
    };
    host.changeSettings = [this] { tk::Guarded([this] { RegistrySettingsClick(); }); };
    pagersView_ = new PagersView(std::move(host), this);
  }
  pagersView_->Refresh();
  pagersView_->show();
  pagersView_->raise();
  pagersView_->activateWindow();
}

void TForm1::RegistryChanged()
{
  if (pagersView_ && pagersView_->isVisible())
    pagersView_->Refresh();
}

void TForm1::LoadRegistryImage(const QByteArray& image, const QString& source)
{
  // The transfer owns the image and the settings until it ends.
  if (fields_.TransferRunning || !MayDiscardChanges())
    return;
  if (LoadBinaryImage(fields_, image, source))
    MarkSettingsUnmodified();
}

QString TForm1::ApplyRegistrySettings(const QString& location, bool required)
{
  const QString where = location.trimmed();
  if (IsServerUrl(where)) {
    QString error;
    const std::optional<ServerUrl> server = ParseServerUrl(where, &error);
    if (!server)
      return error;
    if (!server->password.isEmpty())
      return tr("Leave the password out of the URL: it would be kept in the settings "
                "as plain text. Put it in ~/.pgpass (or PGPASSWORD) instead.");
  }
  window_memory::SetRegistryLocation(where);
  window_memory::SetRegistryRequired(required);
  OpenRegistry();
  AwaitRegistry();
  if (registry_)
    AppendLog(
        Template(QT_TRANSLATE_NOOP("pagerprog", "Pager registry: %1")).arg(registry_->Path()));
  return {};
}

void TForm1::RegistrySettingsClick()
{
  QDialog dialog(pagersView_ ? static_cast<QWidget*>(pagersView_) : this);
  dialog.setObjectName("RegistrySettings");
  dialog.setWindowTitle(tr("Pager registry"));
  auto* location = new QLineEdit(window_memory::RegistryLocation());
  location->setObjectName("registryLocation");
  location->setAccessibleName(tr("Registry location"));
  location->setPlaceholderText(DefaultRegistryPath());
  location->setMinimumWidth(420);
  auto* required =
      new QCheckBox(tr("&Required: refuse a write the registry cannot check or record"));
  required->setObjectName("registryRequired");
  required->setChecked(window_memory::RegistryRequired());
  auto* note = new QLabel(tr("An SQLite file, or a shared server: postgresql://user@host/database"
                             "?sslmode=require. The password stays in ~/.pgpass or PGPASSWORD."));
  note->setWordWrap(true);
  if (qEnvironmentVariableIsSet("PAGERPROG_REGISTRY"))
    note->setText(note->text() + tr("\nPAGERPROG_REGISTRY is set and is used instead (%1).")
                                     .arg(ShownUrl(DefaultRegistryPath())));
  auto* refused = new QLabel;
  refused->setObjectName("registryRefused");
  refused->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* form = new QFormLayout(&dialog);
  form->addRow(tr("&Location:"), location);
  form->addRow(note);
  form->addRow(required);
  form->addRow(refused);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const QString why = ApplyRegistrySettings(location->text(), required->isChecked());
    if (why.isEmpty())
      dialog.accept();
    else
      refused->setText(why);
  });
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  ShowHelpDialog(dialog);
}

void TForm1::BuildTabKeys()
{
  // The tabs from anywhere in the window, not only from inside the pages:
  // it opens with the focus in the row above them, and the log is below.
  const auto step = [this](int by) {
    const int count = PageControl1->count();
    if (count > 0)
      PageControl1->setCurrentIndex((PageControl1->currentIndex() + by + count) % count);
  };
  connect(new QShortcut(QKeySequence::NextChild, this), &QShortcut::activated, this,
          [step] { step(1); });
  connect(new QShortcut(QKeySequence::PreviousChild, this), &QShortcut::activated, this,
          [step] { step(-1); });
  // The tab bar stands on the left: Up and Down move along it, as Left and
  // Right do.
  PageControl1->tabBar()->installEventFilter(this);
}

void TForm1::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  if (linkStart_ == LinkStart::AfterFirstFrame && !linkStarted_ && windowHandle())
    windowHandle()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == PageControl1->tabBar() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int by = key->key() == Qt::Key_Up ? -1 : key->key() == Qt::Key_Down ? 1 : 0;
    if (by != 0 && key->modifiers() == Qt::NoModifier) {
      const int next = PageControl1->currentIndex() + by;
      if (next >= 0 && next < PageControl1->count())
        PageControl1->setCurrentIndex(next);
      return true;
    }
  }
  // The first expose paints the first frame; what waited for it starts
  // right after.
  if (watched == windowHandle() && event->type() == QEvent::Expose && !linkStarted_) {
    windowHandle()->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { tk::Guarded([this] { StartLinkAndDesktop(); }); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::PlaceWindow()
{
  // Where the user left the divide between the pages and the log; a state
  // that does not restore leaves the first division.
  // A divide the user chose holds; otherwise the log gets what the pages
  // do not need.
  if (PagesAndLog->restoreState(window_memory::SplitterState()))
    PagesAndLog->setProperty("sizedByUser", true);
  if (restoreGeometry(window_memory::Geometry()))
    return;
  // As large as the pages ask, within the screen (less its title bar);
  // centred.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    adjustSize();
    return;
  }
  const QRect area = screen->availableGeometry();
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  resize(sizeHint().boundedTo(area.size() - QSize(0, titleBar)).expandedTo(minimumSizeHint()));
  move(area.center() - rect().center());
}

TForm1::~TForm1()
{
  // A series still running ends first: its records go to the registry.
  delete Series;
  Series = nullptr;
  // The registry goes on its own thread, and the thread after it.
  AwaitRegistry();
  session_->PagerRegistry = nullptr;
  session_->PagerOutbox = nullptr;
  registry_.reset();
  outbox_.reset();
  registryHome_->deleteLater();
  registryThread_.quit();
  registryThread_.wait();
  // The page goes with the window, as every other does.
  PlaceHardwarePage(true);
  SendEndCommand();
  setAcceptDrops(false);
  ClosePort();
  EndPortDiscovery();
}

void TForm1::BuildSerialControls()
{
  // They join the pager number's row, before the transfer notice.
  QWidget* notice = fields_.widget("LblInfoRWPager");
  auto* grid = qobject_cast<QGridLayout*>(notice->parentWidget()->layout());
  int row = 0;
  int col = 0;
  int rows = 0;
  int cols = 0;
  grid->getItemPosition(grid->indexOf(notice), &row, &col, &rows, &cols);
  grid->removeWidget(notice);
  SerialStep = new QSpinBox;
  SerialStep->setObjectName("serialStep");
  SerialStep->setAccessibleName(tr("Serial step"));
  SerialStep->setToolTip(
      tr("Each new pager's serial moves on by this, as the pager number does, so that the pager "
         "registry tells the pagers apart (a serial of digits only)"));
  SerialStep->setRange(0, 9999);
  SerialStep->setSpecialValueText(tr("off"));
  auto* stepLabel = new QLabel(tr("Serial s&tep:"));
  stepLabel->setBuddy(SerialStep);
  KeepSerial = new QCheckBox(tr("&Keep the pager's serial"));
  KeepSerial->setObjectName("keepSerial");
  KeepSerial->setToolTip(
      tr("Each pager keeps the serial it holds, taken over with its hardware settings"));
  auto* line = new QHBoxLayout;
  line->addSpacing(12);
  line->addWidget(stepLabel);
  line->addWidget(SerialStep);
  line->addSpacing(12);
  line->addWidget(KeepSerial);
  line->addSpacing(12);
  line->addWidget(notice, 1);
  // The notice is hidden between transfers: the room stays empty then, and
  // as high as the notice, so that the pages below keep their height when
  // a transfer shows it.
  QSizePolicy keepRoom = notice->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  notice->setSizePolicy(keepRoom);
  line->addStretch(1);
  SerialStep->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  grid->addLayout(line, row, col, rows, cols);
  connect(SerialStep, &QSpinBox::valueChanged, this,
          [this](int step) { session_->SerialStep = step; });
  // A pager keeps its serial or gets the next one, never both.
  connect(KeepSerial, &QCheckBox::toggled, this, [this](bool keep) {
    session_->KeepSerial = keep;
    SerialStep->setEnabled(!keep);
  });
  setTabOrder(fields_.widget("TxtPagerNumber"), SerialStep);
  setTabOrder(SerialStep, KeepSerial);
}

void TForm1::BuildMenus()
{
  QMenuBar* bar = menuBar();
  auto item = [this](QAction*& slot, const QString& name, const QString& text,
                     void (TForm1::*handler)()) {
    slot = new QAction(text, this);
    slot->setObjectName(name);
    connect(slot, &QAction::triggered, this,
            [this, handler] { tk::Guarded([&] { (this->*handler)(); }); });
    return slot;
  };

  QMenu* file = File1 = bar->addMenu(tr("&File"));
  file->setObjectName("File1");
  file->addAction(item(Open1, "Open1", tr("&Open..."), &TForm1::Open1Click));
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  file->addAction(item(Save1, "Save1", tr("&Save..."), &TForm1::Save1Click));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  OpenRecent = file->addMenu(tr("Open &Recent"));
  OpenRecent->setObjectName("OpenRecent");
  ClearRecent = new QAction(tr("&Clear Recent Files"), this);
  ClearRecent->setObjectName("ClearRecent");
  connect(ClearRecent, &QAction::triggered, this,
          [this] { tk::Guarded([this] { ClearRecentClick(); }); });
  FillRecentMenu();
  file->addSeparator();
  file->addAction(item(OpenBackupFolder, "OpenBackupFolder", tr("Open &backup folder"),
                       &TForm1::OpenBackupFolderClick));
  file->addAction(item(ShowPagers, "ShowPagers", tr("&Pagers..."), &TForm1::ShowPagersClick));
  file->addAction(item(ShowSeries, "ShowSeries", tr("S&eries..."), &TForm1::ShowSeriesClick));
  file->addSeparator();
  file->addAction(item(Exit1, "Exit1", tr("E&xit"), &TForm1::Exit1Click));
  // The platform's own Quit key; Ctrl+Q where the platform names none (the
  // offscreen one of tests and scripts).
  const QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
  Exit1->setShortcuts(quit.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)}
                                     : quit);

  bar->addAction(item(ConnectPager, "ConnectPager", tr("&Connect"), &TForm1::ConnectPagerClick));
  ConnectPager->setToolTip(tr("Connect to Pager"));
  bar->addAction(
      item(WriteToPager, "WriteToPager", tr("&Write_To_Pager"), &TForm1::WriteToPagerClick));
  bar->addAction(
      item(ReadFromPager, "ReadFromPager", tr("&Read_From_Pager"), &TForm1::ReadFromPagerClick));
  bar->addAction(item(SeriesButton, "SeriesButton", tr("&Series"), &TForm1::ShowSeriesClick));
  SeriesButton->setToolTip(tr("A series of pagers on every cradle"));

  QMenu* help = Help1 = bar->addMenu(tr("&Help"));
  help->setObjectName("Help1");
  // The check mark changes by toggling; the window follows the mark.
  Repair1 = new QAction(tr("&Repair"), this);
  Repair1->setObjectName("Repair1");
  Repair1->setCheckable(true);
  connect(Repair1, &QAction::toggled, this, [this] { ShowRepairState(); });
  help->addAction(Repair1);
  RecordLinkTrace = new QAction(tr("Record link &trace..."), this);
  RecordLinkTrace->setObjectName("RecordLinkTrace");
  RecordLinkTrace->setCheckable(true);
  connect(RecordLinkTrace, &QAction::triggered, this,
          [this] { tk::Guarded([this] { RecordLinkTraceClick(); }); });
  help->addAction(RecordLinkTrace);
  help->addAction(item(Manual1, "Manual1", tr("&Manual"), &TForm1::ManualClick));
  Manual1->setShortcut(QKeySequence::HelpContents);
  help->addAction(item(About1, "About1", tr("&About"), &TForm1::About1Click));
}

void TForm1::SetTransferMenus(bool on)
{
  ReadFromPager->setEnabled(on);
  WriteToPager->setEnabled(on);
}

void TForm1::SetMainMenus(bool on)
{
  File1->menuAction()->setEnabled(on);
  Help1->menuAction()->setEnabled(on);
  // Not another cradle in the middle of a transfer.
  CradleChoice->setEnabled(on);
}

QStringList TForm1::PortsToTake()
{
  const QString chosen = window_memory::ChosenCradle();
  QStringList ports = listPorts_();
  if (!chosen.isEmpty())
    ports.removeIf([&](const QString& port) { return PortSocketName(port) != chosen; });
  return ports;
}

void TForm1::FillCradleChoice()
{
  const QStringList ports = SeriesPorts();
  const QString chosen = window_memory::ChosenCradle();
  const QSignalBlocker quiet(CradleChoice);
  CradleChoice->clear();
  CradleChoice->addItem(ports.size() == 1 ? tr("Any cradle (1 connected)")
                                          : tr("Any cradle (%1 connected)").arg(ports.size()),
                        QString());
  bool listed = chosen.isEmpty();
  for (const QString& port : ports) {
    const QString socket = PortSocketName(port);
    CradleChoice->addItem(PortShownName(port, socket), socket);
    CradleChoice->setItemData(CradleChoice->count() - 1, socket, Qt::ToolTipRole);
    listed = listed || socket == chosen;
  }
  // The choice stays in sight while its cradle is unplugged.
  if (!listed)
    CradleChoice->addItem(tr("%1 (not connected)").arg(QFileInfo(chosen).fileName()), chosen);
  CradleChoice->setCurrentIndex(std::max(0, CradleChoice->findData(chosen)));
}

void TForm1::CradleChoiceActivated(int index)
{
  const QString socket = CradleChoice->itemData(index).toString();
  if (socket == window_memory::ChosenCradle())
    return;
  window_memory::SetChosenCradle(socket);
  // The cradle in use stays when it is the one chosen (or any will do).
  const QString inUse = QString::fromStdString(fields_.image.CradlePortName);
  const bool keep = CradleConnected() && (socket.isEmpty() || PortSocketName(inUse) == socket);
  if (!keep && !seriesRunning_) {
    if (port_->IsOpen()) {
      SendEndCommand();
      CradleGone();
    }
    fields_.image.CradlePortName.clear();
    discovery_->EnumerateCradlePorts();
    StartProbe();
  }
  FillCradleChoice();
}

bool TForm1::RepairTicked() const
{
  return Repair1->isChecked();
}

void TForm1::SendEndCommand()
{
  link_->SendCommand(CmdEnd);
}

void TForm1::ClosePort()
{
  link_->ClosePort();
}

void TForm1::InitPortDiscovery()
{
  discovery_->InitPortDiscovery();
  deviceWatcher_ = new UdevWatcher([this](DeviceEvent event) { DeviceChanged(event); }, this);
}

void TForm1::StartProbe()
{
  discovery_->StartProbe();
}

void TForm1::EndPortDiscovery()
{
  delete deviceWatcher_;
  deviceWatcher_ = nullptr;
  discovery_->EndPortDiscovery();
}

void TForm1::DeviceChanged(DeviceEvent event)
{
  if (Series)
    Series->RefreshCradles();
  FillCradleChoice();
  // The series asks its own cradles; the window looks again once it ends.
  if (seriesRunning_)
    return;
  switch (discovery_->ClassifyDeviceChange(event)) {
  case DeviceChange::Arrived:
    StartProbe();
    break;
  case DeviceChange::Removed:
    // No remembered cradle is never listed: any removal then says so too.
    if (!discovery_->IsPortListed(QString::fromStdString(fields_.image.CradlePortName))) {
      link_->TraceEvent(QStringLiteral("unplugged"));
      CradleGone();
    }
    StartProbe();
    break;
  case DeviceChange::RemovalPending:
    port_->WritesRefused = true;
    break;
  case DeviceChange::None:
    break;
  }
}

void TForm1::CradleGone()
{
  SetTransferMenus(false);
  AppendLog(LogMessages[MsgCradleDisconnected]);
  ClosePort();
  fields_.image.CradlePortName.clear();
}

bool TForm1::CradleConnected() const
{
  return discovery_->ProbeState == PortDiscovery::Settled && port_->IsOpen();
}

void TForm1::Com_clockTimer()
{
  link_->Tick();
  if (!CradleConnected() || !port_->HungUp())
    return;
  // Gone as surely as unplugged: the transfer ends now rather than by its
  // time-outs, and the search starts again.
  link_->TraceEvent(QStringLiteral("hung up"));
  link_->CradleLost();
  CradleGone();
  discovery_->EnumerateCradlePorts();
  StartProbe();
}

void TForm1::RelistPortsTimer()
{
  // A cradle no device event announces (or takes away) shows too.
  FillCradleChoice();
  // Not while a port is being asked or a transfer runs: a new probe would
  // take the link from it.
  const LinkStates state = link_->State();
  if (seriesRunning_ || CradleConnected() ||
      discovery_->ProbeState == PortDiscovery::AwaitingAnswer || state == LinkStates::Reading ||
      state == LinkStates::Writing)
    return;
  // Every listed port gets its chance again, also one that did not answer.
  fields_.image.CradlePortName.clear();
  discovery_->EnumerateCradlePorts();
  StartProbe();
}

void TForm1::PreviewClick()
{
  if (!report_) {
    ownReport_ = std::make_unique<TPrintReport>();
    report_ = ownReport_.get();
  }
  report_->Fill(fields_);
  // The preview runs its own loop; the link's timers go on meanwhile.
  QPrinter printer(QPrinter::HighResolution);
  report_->SetUpPrinter(printer);
  QPrintPreviewDialog preview(&printer, this);
  preview.setObjectName("ReportPreview");
  preview.setWindowTitle(report_->title());
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { report_->Print(*target); });
  // Most of the screen's height and a portrait page's width, the whole
  // page in view: large enough to read (Qt's own size shows it at about a
  // third).
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    const int height = area.height() * 9 / 10;
    preview.resize(std::min(area.width() * 9 / 10, height * 17 / 20), height);
  }
  if (auto* page = preview.findChild<QPrintPreviewWidget*>())
    page->setZoomMode(QPrintPreviewWidget::FitInView);
  preview.exec();
}

void TForm1::Open1Click()
{
  if (!MayDiscardChanges())
    return;
  const QString path = chooseFile_(FileDialogKind::Open);
  if (path.isEmpty())
    return;
  window_memory::SetLastFolder(QFileInfo(path).absolutePath());
  LoadSettingsFile(path);
}

void TForm1::Save1Click()
{
  SaveSettings();
}

void TForm1::OpenRecentClick(const QString& path)
{
  if (!MayDiscardChanges())
    return;
  // A file moved or deleted since says so in the log, and leaves the list.
  if (!QFileInfo::exists(path)) {
    AppendLog(FileText::CannotLoad.arg(QDir::toNativeSeparators(path), FileText::NoLongerThere));
    QStringList files = window_memory::RecentFiles();
    files.removeAll(path);
    window_memory::SetRecentFiles(files);
    FillRecentMenu();
    return;
  }
  window_memory::SetLastFolder(QFileInfo(path).absolutePath());
  LoadSettingsFile(path);
}

void TForm1::ClearRecentClick()
{
  window_memory::SetRecentFiles({});
  FillRecentMenu();
}

void TForm1::RememberFile(const QString& path)
{
  const QString full = QFileInfo(path).absoluteFilePath();
  QStringList files = window_memory::RecentFiles();
  files.removeAll(full);
  files.prepend(full);
  while (files.size() > kRecentFilesKept)
    files.removeLast();
  window_memory::SetRecentFiles(files);
  FillRecentMenu();
}

void TForm1::FillRecentMenu()
{
  OpenRecent->clear();
  const QStringList files = window_memory::RecentFiles();
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& path = files[i];
    // "&1 /home/tech/day.csv": a number to pick it by, and the whole path,
    // since two files of one name in two folders are two files.
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* entry =
        OpenRecent->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(shown) : shown);
    entry->setObjectName(QStringLiteral("OpenRecent%1").arg(i + 1));
    connect(entry, &QAction::triggered, this,
            [this, path] { tk::Guarded([&] { OpenRecentClick(path); }); });
  }
  OpenRecent->addSeparator();
  OpenRecent->addAction(ClearRecent);
  ClearRecent->setEnabled(!files.isEmpty());
}

bool TForm1::SaveSettings()
{
  bool numbersOk = true;
  if (!PrepareSave(fields_, &numbersOk))
    return false;
  const QString path = chooseFile_(FileDialogKind::Save);
  if (path.isEmpty())
    return false;
  window_memory::SetLastFolder(QFileInfo(path).absolutePath());
  Outcome saved = Outcome::Failure();
  if (KindOfFile(path) == FileKind::Csv)
    saved = ::ExportCsvFile(fields_, path);
  // An empty BS1, BS3 or contrast cannot be stored in an image; its line is
  // in the log already.
  else if (numbersOk)
    saved = SaveBinaryFile(fields_, path);
  if (saved) {
    MarkSettingsUnmodified();
    RememberFile(path);
  }
  return saved.ok;
}

bool TForm1::SettingsModified() const
{
  return form_.SettingValues() != unmodified_;
}

void TForm1::MarkSettingsUnmodified()
{
  unmodified_ = form_.SettingValues();
  showModified_->stop();
  setWindowModified(false);
}

bool TForm1::MayDiscardChanges()
{
  if (!SettingsModified())
    return true;
  switch (askDiscard_()) {
  case DiscardAnswer::Save:
    return SaveSettings();
  case DiscardAnswer::Discard:
    return true;
  case DiscardAnswer::Cancel:
    break;
  }
  return false;
}

void TForm1::ManualClick()
{
  QDialog dialog(this);
  dialog.setObjectName("ManualWindow");
  dialog.setWindowTitle(tr("%1 manual").arg(AppTitle));
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QTextBrowser;
  text->setObjectName("ManualText");
  // Local reading only: a link that leaves the manual is not followed.
  text->setOpenExternalLinks(false);
  const QString path = ManualPath();
  if (path.isEmpty())
    text->setPlainText(tr("The manual is not installed."));
  else
    text->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  const QFontMetrics fm(text->font());
  dialog.resize(fm.averageCharWidth() * 90, fm.lineSpacing() * 40);
  ShowHelpDialog(dialog);
}

void TForm1::ShowHelpDialog(QDialog& dialog)
{
  if (helpShown_)
    helpShown_(dialog);
  else
    dialog.exec();
}

void TForm1::OpenBackupFolderClick()
{
  const QString folder = session_->BackupDirectory;
  // Made when missing, so that the file manager shows it (empty) at once.
  QDir().mkpath(folder);
  // Where no file manager can be started, the user still learns the place.
  if (!openFolder_(folder))
    AppendLog(BackupText::CannotShowFolder.arg(folder));
}

void TForm1::Exit1Click()
{
  close();
}

void TForm1::ConnectPagerClick() {}
void TForm1::WriteToPagerClick()
{
  commandLines_.clear();
  TransferOutcome->clear();
  session_->WriteToPagerClick();
}

QString TForm1::OutcomeReason() const
{
  // The closing lines say only that it failed, the steps that went well
  // say nothing of why: the last line that is neither says why.
  static const std::array kNoReason{MsgWriteFailed,     MsgReadFailed,    MsgReadDataFromPager,
                                    MsgWriteToPager,    MsgWritingEeprom, MsgWriteSucceeded,
                                    MsgVerifySucceeded, MsgReadOk,        MsgWriteCompleted,
                                    MsgPagerConnected};
  const QString backup = BackupText::Saved.arg(QString());
  for (qsizetype i = commandLines_.size() - 1; i >= 0; --i) {
    const QString& line = commandLines_[i];
    if (std::none_of(kNoReason.begin(), kNoReason.end(),
                     [&](LogMessage m) { return line == LogMessages[m]; }) &&
        !line.startsWith(backup) &&
        !line.startsWith(QLatin1String("Write failed after the pager stored")))
      return line;
  }
  return QString();
}

void TForm1::ShowOutcome(bool ok, const QString& text)
{
  ::ShowOutcome(TransferOutcome, ok, text);
}

void TForm1::ReadCommandEnded(ReadResult result)
{
  if (result == ReadResult::Ok) {
    ShowOutcome(true, tr("Read succeeded."));
    return;
  }
  const QString why =
      result == ReadResult::BadChecksum ? LogMessages[MsgReadBadChecksum] : OutcomeReason();
  ShowOutcome(false, why.isEmpty() ? tr("Read failed.") : tr("Read failed: %1").arg(Shown(why)));
}

void TForm1::WriteCommandEnded(WriteEnd end)
{
  if (end == WriteEnd::Written) {
    ShowOutcome(true, tr("Write succeeded: written and verified."));
    return;
  }
  QString said;
  switch (end) {
  case WriteEnd::Refused:
    said = tr("Write refused, nothing was sent.");
    break;
  case WriteEnd::NoBackup:
  case WriteEnd::ReadFailed:
    said = tr("Write failed, nothing was written.");
    break;
  default:
    said = tr("Write failed.");
    break;
  }
  if (const QString why = OutcomeReason(); !why.isEmpty())
    said += QLatin1Char(' ') + Shown(why);
  if (session_->WriteMayHaveStored())
    said += tr(" The pager may hold the new settings: read it to see what it holds.");
  ShowOutcome(false, said);
}

void TForm1::ReadFromPagerClick()
{
  // A read replaces every setting: changes not saved are asked about first,
  // as Open and Exit ask. (A write's read ahead of it takes over only the
  // hardware and asks nothing.)
  if (!MayDiscardChanges())
    return;
  commandLines_.clear();
  TransferOutcome->clear();
  session_->ReadFromPagerClick();
}

void TForm1::Repair1Click()
{
  Repair1->toggle();
}

void TForm1::ShowRepairState()
{
  const bool repair = Repair1->isChecked();
  fields_.list("pll")->setEnabled(repair);
  PlaceHardwarePage(repair);
}

void TForm1::PlaceHardwarePage(bool shown)
{
  // A hidden tab would still be there for a screen reader to press and
  // for keys to land on, and a hidden page in the window would still be in
  // its accessible tree, its fields settable there: the page leaves the
  // window for a holder that is never shown, and comes back at its place.
  const int at = PageControl1->indexOf(hardwarePage_);
  if (shown && at < 0) {
    PageControl1->insertTab(PageHardware, hardwarePage_, hardwareTabText_);
  } else if (!shown && at >= 0) {
    PageControl1->removeTab(at);
    if (!pageHolder_)
      pageHolder_ = std::make_unique<QWidget>();
    hardwarePage_->setParent(pageHolder_.get());
  }
}

void TForm1::RecordLinkTraceClick()
{
  if (!RecordLinkTrace->isChecked()) {
    StopLinkTrace();
    return;
  }
  const QString path = chooseFile_(FileDialogKind::Trace);
  if (path.isEmpty() || !StartLinkTrace(path))
    RecordLinkTrace->setChecked(false);
}

bool TForm1::StartLinkTrace(const QString& path)
{
  QString reason;
  if (!trace_.Open(path, &reason,
                   port_->IsOpen() ? QString::fromStdString(fields_.image.CradlePortName)
                                   : QString())) {
    RecordLinkTrace->setChecked(false);
    AppendLog(TraceText::Failed.arg(path, reason));
    return false;
  }
  if (!trace_.IsOpen())
    return false; // stopped at its first line, which onFailure has said
  RecordLinkTrace->setChecked(true);
  AppendLog(TraceText::Recording.arg(path));
  return true;
}

void TForm1::StopLinkTrace()
{
  if (!trace_.IsOpen())
    return;
  trace_.Event(QStringLiteral("trace stopped"));
  trace_.Close();
  RecordLinkTrace->setChecked(false);
  AppendLog(TraceText::Stopped);
}

void TForm1::About1Click()
{
  AppendLog(AboutText);
  QMessageBox box(this);
  box.setObjectName("AboutBox");
  box.setWindowTitle(QStringLiteral("About %1").arg(AppTitle));
  box.setIconPixmap(windowIcon().pixmap(64));
  box.setTextFormat(Qt::PlainText);
  box.setText(QStringLiteral("pagerprog %1").arg(QString::fromLatin1(ProgramVersion)));
  box.setInformativeText(tr("Programs M61QX and M62QX alphanumeric pagers through their USB desk "
                            "cradle.\n\n"
                            "Licence: proprietary, all rights reserved.\n\n"
                            "Backups: %1\n"
                            "Pager registry: %2\n"
                            "Settings: %3")
                             .arg(QDir::toNativeSeparators(session_->BackupDirectory),
                                  ShownUrl(RegistryLocation()),
                                  QDir::toNativeSeparators(window_memory::FilePath())));
  box.setStandardButtons(QMessageBox::Close);
  ShowHelpDialog(box);
}

void TForm1::LoadSettingsFile(const QString& path)
{
  // A file dropped during a transfer is ignored: the transfer owns the
  // image and the settings until it ends.
  if (fields_.TransferRunning)
    return;
  Outcome loaded = Outcome::Failure();
  switch (KindOfFile(path)) {
  case FileKind::Csv:
    loaded = ::ImportCsvFile(fields_, path);
    break;
  case FileKind::Binary:
    loaded = LoadBinaryFile(fields_, path);
    break;
  case FileKind::Other:
    loaded.reason = FileText::NotASettingsFile;
    break;
  }
  if (loaded) {
    MarkSettingsUnmodified();
    RememberFile(path);
  } else if (!loaded.reason.isEmpty())
    // The fixed line names neither the file nor the cause.
    AppendLog(FileText::CannotLoad.arg(QDir::toNativeSeparators(path), loaded.reason));
}

namespace {

// Dropped files are taken as copies, never moved: a source that honours a
// move deletes its file once the drop is done.
bool TakeAsCopy(QDropEvent* event)
{
  if (!event->mimeData()->hasUrls() || !(event->possibleActions() & Qt::CopyAction))
    return false;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  return true;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
  TakeAsCopy(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
  TakeAsCopy(event);
}

void TForm1::dropEvent(QDropEvent* event)
{
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !TakeAsCopy(event))
    return;
  // Only the first dropped file is taken, its path whole: a path cut short
  // would name another file.
  const QString path = urls.first().toLocalFile();
  if (path.isEmpty() || fields_.TransferRunning)
    return;
  tk::Guarded([&] {
    if (MayDiscardChanges())
      LoadSettingsFile(path);
  });
}

void TForm1::closeEvent(QCloseEvent* event)
{
  bool mayClose = false;
  tk::Guarded([&] { mayClose = MayDiscardChanges(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  window_memory::SetGeometry(saveGeometry());
  window_memory::SetSplitterState(
      PagesAndLog->property("sizedByUser").toBool() ? PagesAndLog->saveState() : QByteArray());
  // Every running write stops as Stop stops it, and is journaled.
  Series->StopClick();
  event->accept();
}
