#pragma once

// The settings fields as the editing rules, the codec and the files see
// them: the controls of the main window by their control names, the message
// log, and the few values of the run that the rules share.

#include "base/outcome.h"
#include "image/image_buffer.h"
#include "settings/pager_model.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class Fields {
public:
  // Registers a control under its objectName.
  void add(QWidget* control);

  // The control of that name; a missing name is a programming error, raised
  // as an exception that the guarded rule reports.
  QWidget* widget(const QString& name) const;
  QLineEdit* edit(const QString& name) const;
  QComboBox* list(const QString& name) const;
  QCheckBox* check(const QString& name) const;
  QLabel* label(const QString& name) const;
  bool contains(const QString& name) const { return controls_.contains(name); }
  const QHash<QString, QWidget*>& controls() const { return controls_; }
  // The caption of a label, check box, group box or tab in its English
  // source, as files write it (the window shows it translated).
  QString caption(const QString& name) const;

  // The lines the log view keeps: a day of series work, the oldest
  // dropped after that.
  static constexpr int kLogLinesKept = 10000;
  void setLog(QPlainTextEdit* log) { log_ = log; }
  // Each new line of the log view is announced to assistive technology
  // through this widget.
  void setAnnouncer(QWidget* announcer) { announcer_ = announcer; }
  // Also hands every log line to the sink (a terminal, a trace).
  void SetLogSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }
  // Adds text as a new last line of the message log.
  void AppendLog(const QString& text);
  // The line most recently added, and how many were added in all: an
  // operation that stops after a rule logged its reason reports that line.
  const QString& LastLogLine() const { return lastLine_; }
  quint64 LogLineCount() const { return lineCount_; }
  // Failure with the line logged since `mark` (a LogLineCount), or with no
  // line when nothing was logged.
  Outcome FailureSince(quint64 mark) const;

  // "." or ",": the separator of the user's locale, inserted into the
  // channel frequency text.
  QChar DecimalSeparatorChar = QLatin1Char('.');

  // The run's one image buffer.
  ImageBuffer image;

  // The model of the last pager that identified itself (the family until
  // one did): its map is the one files and the pager are read and written
  // by.
  const PagerModel* model = &FamilyModel();
  // Firmware version of the last pager that identified itself.
  uint8_t PagerFirmwareMajor = 3;
  uint8_t PagerFirmwareMinor = 0;

  // Set by the pager link while a read or write transfer runs: nothing else
  // may touch the image or the settings then.
  bool TransferRunning = false;

private:
  template <class W> W* typed(const QString& name) const;

  QHash<QString, QWidget*> controls_;
  QPlainTextEdit* log_ = nullptr;
  QWidget* announcer_ = nullptr;
  std::function<void(const QString&)> sink_;
  QString lastLine_;
  quint64 lineCount_ = 0;
};
