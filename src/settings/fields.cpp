#include "settings/fields.h"

#include "base/shown_text.h"
#include "base/toolkit.h"
#include "base/visible_text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>

#include <stdexcept>

void Fields::add(QWidget* control)
{
  controls_.insert(control->objectName(), control);
}

QWidget* Fields::widget(const QString& name) const
{
  QWidget* w = controls_.value(name, nullptr);
  if (!w)
    throw std::logic_error("no control named " + name.toStdString());
  return w;
}

template <class W> W* Fields::typed(const QString& name) const
{
  W* w = qobject_cast<W*>(widget(name));
  if (!w)
    throw std::logic_error("control " + name.toStdString() + " is of another kind");
  return w;
}

QLineEdit* Fields::edit(const QString& name) const
{
  return typed<QLineEdit>(name);
}
QComboBox* Fields::list(const QString& name) const
{
  return typed<QComboBox>(name);
}
QCheckBox* Fields::check(const QString& name) const
{
  return typed<QCheckBox>(name);
}
QLabel* Fields::label(const QString& name) const
{
  return typed<QLabel>(name);
}

void Fields::AppendLog(const QString& text)
{
  lastLine_ = text;
  ++lineCount_;
  if (sink_)
    sink_(text);
  if (!log_)
    return;
  // Names and serials come from outside: no control character reaches the
  // view as such.
  // The user's language in the view; the sink keeps the English line.
  const QString shown = VisibleText(Shown(text));
  log_->appendPlainText(shown);
  log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
  // A screen reader speaks an alert as it appears: each line appears as
  // one, wherever the focus is.
  if (announcer_) {
    announcer_->setAccessibleName(shown);
    QAccessibleEvent appeared(announcer_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
  }
}

QString Fields::caption(const QString& name) const
{
  // The English source, whatever the window shows: files speak it.
  return tk::Caption(widget(name));
}

Outcome Fields::FailureSince(quint64 mark) const
{
  return Outcome::Failure(lineCount_ != mark ? lastLine_ : QString());
}
