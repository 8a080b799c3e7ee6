#pragma once

// The settings of one pager as a form: every control of the field table
// with its default, the editing rules bound to them, the message log and
// the image buffer. It needs no main window: the window shows its view, a
// command line or a test drives it offscreen.

#include "settings/fields.h"
#include "settings/form_layout.h"

#include <QPointer>

#include <functional>
#include <memory>

class SettingsForm {
public:
  // A form for a window, or one nobody ever sees (FormUse::Unseen: the
  // command line's), which is quicker to build and to change.
  explicit SettingsForm(FormUse use = FormUse::Shown);
  ~SettingsForm();
  SettingsForm(const SettingsForm&) = delete;
  SettingsForm& operator=(const SettingsForm&) = delete;

  Fields& fields() { return fields_; }
  const Fields& fields() const { return fields_; }

  // The controls in their pages, with the log at the foot. Whoever shows it
  // may take it as a child (the main window's central widget); otherwise the
  // form deletes it.
  QWidget* view() const { return parts_.central; }
  const FormParts& parts() const { return parts_; }

  // Every log line also goes here (a terminal, a trace), besides the log
  // view. An unseen form has no log view and keeps no lines at all: its
  // memory stays flat however many lines a long run logs.
  void SetLogSink(std::function<void(const QString&)> sink);

  // Everything the form holds: each control's value, items, limits, enabled
  // and hidden state, the run's values and the image buffer. Put back into
  // a form, a fresh form's state makes it as good as new, far quicker than
  // building one (a batch of files in one process).
  struct State;
  std::shared_ptr<const State> Capture() const;
  void Restore(const State& state);
  // Everything another form holds, control by control name: a series'
  // cradles each get the window's settings as they stand, saved or not.
  void TakeOver(const SettingsForm& other);

  // The pager's settings as they stand, to tell whether they changed since
  // they were last loaded, saved, read or written: every value a file or
  // the pager holds, none of the run's own (series steps, frame numbers).
  QStringList SettingValues() const;
  // Calls `changed` whenever one of those controls changes, by anyone.
  void WatchSettings(QObject* context, const std::function<void()>& changed);

private:
  void ChooseDecimalSeparator();

  Fields fields_;
  FormParts parts_;
  QPointer<QWidget> view_;
};
