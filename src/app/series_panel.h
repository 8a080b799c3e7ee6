#pragma once

// The window's Series panel: a series of pagers on every cradle ticked,
// through the same engine as the command line's series. Before it runs:
// the cradles connected, each with a tick, the count, the steps, the
// journal, Start. While it runs: a row per cradle (its state, the pager,
// the transfer's progress, the last outcome in one look), a summary line,
// Stop.

#include "series/series_event.h"
#include "session/pager_session.h"

#include <QDockWidget>
#include <QElapsedTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CradleSession;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class SeriesEngine;
class SettingsForm;

// What the panel needs of the window around it.
class SeriesPanelHost {
public:
  virtual ~SeriesPanelHost() = default;
  // The cradle ports connected now.
  virtual QStringList SeriesPorts() = 0;
  // A cradle's session as the window's own is set (registry, outbox,
  // backups, repair); false when the series cannot start.
  virtual bool ConfigureSeriesCradle(CradleSession& cradle) = 0;
  // The window's settings into a cradle's form: 0, or why not as an exit
  // code of the series.
  virtual int PrepareSeriesForm(SettingsForm& form) = 0;
  // Whether the series may start now, and why not.
  virtual bool SeriesMayStart(QString* why) = 0;
  // The window lets go of its own cradle while the series runs, and looks
  // for it again after.
  virtual void SeriesRunning(bool running) = 0;
  // A line for the window's log.
  virtual void SeriesLogLine(const QString& line) = 0;
  // The journal file chosen; empty when none.
  virtual QString ChooseSeriesJournal() = 0;
  // Whether a pager registry is open or required (one serial on every
  // pager would leave it blind).
  virtual bool SeriesRegistryInUse() = 0;
};

class SeriesPanel : public QDockWidget {
  Q_OBJECT

public:
  explicit SeriesPanel(SeriesPanelHost& host, QWidget* parent = nullptr);
  ~SeriesPanel() override;

  // The cradles connected, each ticked unless left out before (by its
  // socket's name).
  void RefreshCradles();
  void StartClick();
  // As Stop in every cradle: each running write ends now.
  void StopClick();
  // One tick of the running series (SeriesClock's period: the link's).
  void SeriesClockTimer();
  bool Running() const { return engine_ != nullptr; }
  // The longest tick of every cradle's link in the last series, in
  // nanoseconds.
  qint64 LongestLinkTickNs() const { return longestLinkTick_; }

  QListWidget* SeriesCradles = nullptr;
  QSpinBox* SeriesCount = nullptr;
  QSpinBox* SeriesStep = nullptr;
  QSpinBox* SeriesSerialStep = nullptr;
  QCheckBox* SeriesKeepSerial = nullptr;
  QLineEdit* SeriesJournal = nullptr;
  QPushButton* SeriesJournalChoose = nullptr;
  QPushButton* SeriesStart = nullptr;
  QPushButton* SeriesStop = nullptr;
  QLabel* SeriesSummary = nullptr;
  QTimer* SeriesClock = nullptr;

  // One cradle's row while a series runs.
  struct Row {
    QLabel* name = nullptr;
    QLabel* state = nullptr;
    QLabel* pager = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* outcome = nullptr;
    // The transfer's step and blocks done, to show after the tick.
    std::optional<std::pair<TransferStep, int>> shownProgress;
    QString port; // the one its name shows
    void SetShown(bool shown) const;
  };
  // The row of a cradle (counted from 1); none when it has no row.
  const Row* RowOf(int cradle) const;
  int RowCount() const { return int(rows_.size()); }

private:
  void Event(const SeriesEvent& e);
  Row& RowFor(int cradle, const QString& port);
  void ShowStates();
  void ShowSummary();
  void Finish();
  void SetEditable(bool editable);
  void RememberTicks();

  SeriesPanelHost& host_;
  QWidget* setup_ = nullptr;
  QWidget* rowsArea_ = nullptr;
  QGridLayout* rowsGrid_ = nullptr;
  std::unique_ptr<SeriesEngine> engine_;
  std::vector<Row> rows_;
  qint64 longestLinkTick_ = 0;
  int programmed_ = 0;
  int failed_ = 0;
  QElapsedTimer started_;
};
