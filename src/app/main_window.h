#pragma once

#include "app/series_panel.h"
#include "link/pager_link.h"
#include "link/port.h"
#include "link/port_discovery.h"
#include "link/rx_ring.h"
#include "session/pager_session.h"
#include "settings/settings_form.h"

#include <QMainWindow>
#include <QThread>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QDialog;
class QMenu;
class QSplitter;
class QTabWidget;
class QGroupBox;
class QTimer;
class PagersView;
class TPrintReport;

// The main window: its fields are the settings of the pager being prepared.
class TForm1 : public QMainWindow, public SessionHost, public SeriesPanelHost {
  Q_OBJECT

public:
  // Makes the cradle's port; tests give a fake one.
  using PortFactory = std::function<std::unique_ptr<Port>(RxRing&)>;
  // Lists the cradle ports; tests give their own lists.
  using PortLister = PortDiscovery::Lister;

  // When the port listing, the hot-plug watch, the first probe and the
  // window icon start: in the constructor, or once the first frame is on
  // the screen (the program: the first frame does not need them).
  enum class LinkStart { AtOnce, AfterFirstFrame };

  explicit TForm1(QWidget* parent = nullptr, const PortFactory& makePort = nullptr,
                  PortLister listPorts = nullptr, LinkStart linkStart = LinkStart::AtOnce);
  ~TForm1() override;

  SettingsForm& form() { return form_; }
  Fields& fields() { return form_.fields(); }
  PagerLink& link() { return *link_; }
  PagerSession& session() { return *session_; }
  PortDiscovery& discovery() { return *discovery_; }
  // What the window does when serial ports come or go.
  void DeviceChanged(DeviceEvent event);
  // The link's tick (PagerLink::kTickMs): the link's tick, then whether the cradle's port hung up
  // (a pseudo-terminal or a container gives no device event).
  void Com_clockTimer();
  // Every few seconds while no cradle is connected: list the ports again and
  // probe them, so that a cradle no device event announced is found too.
  void RelistPortsTimer();
  static constexpr int kRelistIntervalMs = 3000;
  Port& port() { return *port_; }
  QTabWidget* PageControl1 = nullptr;
  QSplitter* PagesAndLog = nullptr;
  // Each new pager's serial moved on by this (0: off), or the pager's own
  // serial kept.
  QSpinBox* SerialStep = nullptr;
  QCheckBox* KeepSerial = nullptr;

  // "&Preview and Print": fills the report and previews it.
  void PreviewClick();
  // The report window created at start; without one the window makes its own.
  void SetPrintReport(TPrintReport* report) { report_ = report; }

  // Menu commands.
  void Open1Click();
  void Save1Click();
  // File > "Open Recent": the settings files last opened or saved, the
  // latest first, and "Clear Recent Files".
  static constexpr int kRecentFilesKept = 8;
  void OpenRecentClick(const QString& path);
  void ClearRecentClick();
  // File > "Open backup folder": the backups in the desktop's file manager.
  void OpenBackupFolderClick();
  // File > "Series..." and the menu bar's Series: the Series panel, its
  // cradles listed afresh.
  void ShowSeriesClick();
  SeriesPanel* Series = nullptr;
  // SeriesPanelHost.
  QStringList SeriesPorts() override;
  bool ConfigureSeriesCradle(CradleSession& cradle) override;
  int PrepareSeriesForm(SettingsForm& form) override;
  bool SeriesMayStart(QString* why) override;
  void SeriesRunning(bool running) override;
  void SeriesLogLine(const QString& line) override { AppendLog(line); }
  QString ChooseSeriesJournal() override { return chooseFile_(FileDialogKind::Journal); }
  bool SeriesRegistryInUse() override;
  // File > "Pagers...": the pager registry's view, made when first asked for.
  void ShowPagersClick();
  PagersView* Pagers() { return pagersView_; }
  // The registry's settings (where it is, whether writes need it), asked in
  // a small dialog reached from the view.
  void RegistrySettingsClick();
  // Keeps the registry's settings and opens it again; the reason when they
  // are refused (a password in a URL: it would be kept in the clear).
  QString ApplyRegistrySettings(const QString& location, bool required);
  // An image from the registry into the form, through the binary load path,
  // once the user may drop unsaved changes.
  void LoadRegistryImage(const QByteArray& image, const QString& source);
  void RegistryChanged() override;
  void Exit1Click();
  void ConnectPagerClick();
  void WriteToPagerClick();
  void ReadFromPagerClick();
  void Repair1Click();
  // Help > "Record link trace...": ticked, asks for a file and traces the
  // link into it; unticked, stops.
  void RecordLinkTraceClick();
  // Starts tracing into the file (also from PAGERPROG_TRACE at start-up);
  // false, with the reason logged, when the file cannot be written.
  bool StartLinkTrace(const QString& path);
  void StopLinkTrace();
  LinkTrace& trace() { return trace_; }
  // Help > "About": the version line in the log, then the about box.
  void About1Click();

  void AppendLog(const QString& text) { fields().AppendLog(text); }
  // Enables or disables the Read and Write menu items.
  void SetTransferMenus(bool on) override;
  // Enables or disables the File and Help menus.
  void SetMainMenus(bool on) override;
  bool RepairTicked() const override;
  // Loads a settings file chosen by its extension.
  virtual void LoadSettingsFile(const QString& path);

  // The open and save dialogs: the chosen path, or empty when cancelled.
  enum class FileDialogKind { Open, Save, Trace, Journal };
  using FileChooser = std::function<QString(FileDialogKind)>;
  void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
  // Opens a folder in the desktop's file manager; tests watch it here.
  using FolderOpener = std::function<bool(const QString& folder)>;
  void SetFolderOpener(FolderOpener opener) { openFolder_ = std::move(opener); }

  // Whether a setting changed since the settings were last loaded, saved,
  // read or written (the title's modified mark).
  bool SettingsModified() const;
  // The settings now match a file or the pager: the mark goes.
  void MarkSettingsUnmodified();
  void SettingsMatchPager() override { MarkSettingsUnmodified(); }
  // Asked before changed settings would be lost: save them first, drop
  // them, or keep them and stop.
  enum class DiscardAnswer { Save, Discard, Cancel };
  using DiscardQuestion = std::function<DiscardAnswer()>;
  void SetDiscardQuestion(DiscardQuestion ask) { askDiscard_ = std::move(ask); }
  // Asked before a write of addresses other pagers hold (one line each):
  // true writes them anyway, marked shared.
  using HeldQuestion = std::function<bool(const QStringList& lines)>;
  void SetHeldQuestion(HeldQuestion ask) { askHeld_ = std::move(ask); }
  bool MayWriteHeldAddresses(const std::vector<HeldAddress>& held) override;
  // A write the registry refused, said in a message box too; tests see it
  // here instead.
  void SetRefusalNotice(std::function<void(const QString&)> notice)
  {
    refusalNotice_ = std::move(notice);
  }
  void WriteRefused(const QString& why) override;
  // How the last Read or Write ended, said plainly at the window's foot:
  // succeeded, or failed and why (the log keeps its lines as they are).
  void ReadCommandEnded(ReadResult result) override;
  void WriteCommandEnded(WriteEnd end) override;
  QLabel* TransferOutcome = nullptr;
  // The cradle Read and Write use: any (the first that answers, with the
  // count connected) or one by its socket, remembered.
  QComboBox* CradleChoice = nullptr;
  void CradleChoiceActivated(int index);
  // The choice's list afresh, as cradles come and go.
  void FillCradleChoice();
  // True when nothing changed, or the user saved or discarded the changes.
  bool MayDiscardChanges();
  // Help > "Manual": the user guide in a small window.
  void ManualClick();
  // Shows the manual's window, the about box and the registry's settings;
  // tests look at them instead of running them.
  void SetHelpDialogShower(std::function<void(QDialog&)> show) { helpShown_ = std::move(show); }

  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* OpenBackupFolder = nullptr;
  QAction* ShowPagers = nullptr;
  QAction* ShowSeries = nullptr;
  QAction* SeriesButton = nullptr;
  QAction* Exit1 = nullptr;
  QAction* ConnectPager = nullptr;
  QAction* WriteToPager = nullptr;
  QAction* ReadFromPager = nullptr;
  QAction* Repair1 = nullptr;
  QAction* About1 = nullptr;
  QAction* RecordLinkTrace = nullptr;
  QAction* Manual1 = nullptr;
  QMenu* File1 = nullptr;
  QMenu* OpenRecent = nullptr;
  QAction* ClearRecent = nullptr;
  QMenu* Help1 = nullptr;
  // The link's tick and the probe's 500 ms step.
  QTimer* Com_clock = nullptr;
  QTimer* watch_serial = nullptr;
  QTimer* relist_ports = nullptr;

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void BuildTabKeys();

private:
  // File > Save's work; true when a file was written.
  bool SaveSettings();
  // The outcome line: `ok` in one look, a failure in another.
  void ShowOutcome(bool ok, const QString& text);
  // The log line of the command just ended that says why it failed.
  QString OutcomeReason() const;
  QStringList commandLines_; // the log lines since the last Read or Write began
  // A file opened or saved goes first in the recent files (once).
  void RememberFile(const QString& path);
  void FillRecentMenu();
  void PlaceWindow();
  // Port listing, hot-plug watch, first probe, relisting, window icon.
  void StartLinkAndDesktop();
  // The pager registry, opened with the link after the first frame.
  void OpenRegistry();
  void BuildMenus();
  // Beside the pager number: the serial step and "Keep the pager's serial".
  void BuildSerialControls();
  void ShowRepairState();
  void PlaceHardwarePage(bool shown);
  void ShowHelpDialog(QDialog& dialog);

  // The pager link's entry points; they take effect as the link lands.
  void InitPortDiscovery();
  void StartProbe();
  void SendEndCommand();
  void ClosePort();
  // The connected cradle is gone: menus off, the line, the port closed.
  void CradleGone();
  bool CradleConnected() const;
  void EndPortDiscovery();

  SettingsForm form_;
  Fields& fields_ = form_.fields();
  FileChooser chooseFile_;
  DiscardQuestion askDiscard_;
  HeldQuestion askHeld_;
  std::function<void(const QString&)> refusalNotice_;
  std::function<void(QDialog&)> helpShown_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<Outbox> outbox_;
  // The registry's own thread, and an object there that its work is
  // queued to; whether an opening runs there now.
  QThread registryThread_;
  QObject* registryHome_ = nullptr;
  bool registryOpening_ = false;
  // Until the opening under way is done (the window painting meanwhile).
  void AwaitRegistry();
  QString registryProblem_;
  PagersView* pagersView_ = nullptr;
  // The Hardware page and its tab's text, kept while the page is out of the
  // tab widget.
  QWidget* hardwarePage_ = nullptr;
  // Holds the hardware page while it is out of the window.
  std::unique_ptr<QWidget> pageHolder_;
  QString hardwareTabText_;
  QStringList unmodified_;
  LinkStart linkStart_ = LinkStart::AtOnce;
  bool linkStarted_ = false;
  QTimer* showModified_ = nullptr;
  FolderOpener openFolder_;
  RxRing ring_;
  std::unique_ptr<Port> port_;
  std::unique_ptr<PagerSession> session_;
  std::unique_ptr<PagerLink> link_;
  std::unique_ptr<PortDiscovery> discovery_;
  PortLister listPorts_;
  // The ports the window may take: all, or the chosen one.
  QStringList PortsToTake();
  // A series has the cradles: the window opens none meanwhile.
  bool seriesRunning_ = false;
  QObject* deviceWatcher_ = nullptr;
  TPrintReport* report_ = nullptr;
  std::unique_ptr<TPrintReport> ownReport_;
  LinkTrace trace_;
  QGroupBox* hwMisc_ = nullptr;
  QGroupBox* hwLcdDriver_ = nullptr;
  QGroupBox* hwDecoder_ = nullptr;
};

class QFileDialog;
// Sets up the Open, Save or trace dialog: its folder (the last used, else
// the home folder), filters, suffix and title.
void PrepareFileDialog(QFileDialog& dialog, TForm1::FileDialogKind kind);

class QMessageBox;
// Sets up the question before changed settings are left (closing, File >
// Open, a drop, a read): Save, Discard and Cancel with mnemonics, Cancel
// the default, and a name that says what it asks.
void PrepareDiscardQuestion(QMessageBox& box);
