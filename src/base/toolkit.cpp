#include "base/toolkit.h"

#include "base/shown_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QValidator>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Where an item keeps its English source, and a widget its caption's.
constexpr int kSourceRole = Qt::UserRole + 17;
constexpr const char* kSourceProperty = "pagerprogSourceText";

} // namespace

namespace tk {

namespace {
quint64 reportedErrors = 0;
QString lastReportedError;

// Raises Abandoned when an error was reported since the mark.
void EndIfReportedSince(quint64 mark)
{
  if (reportedErrors != mark)
    throw Abandoned();
}
} // namespace

namespace {

// What the adapter keeps of a line edit beside Qt's own state: its limit
// and whether it holds upper case. Looked up on every text change, so in a
// table of its own: a dynamic property is found only after a search by
// name through the class's whole property list.
struct EditTraits {
  int limit = -1; // -1: none set, the edit's own maxLength holds
  bool upper = false;
};

QHash<const QLineEdit*, EditTraits>& Traits()
{
  static QHash<const QLineEdit*, EditTraits> traits;
  return traits;
}

EditTraits& TraitsOf(QLineEdit* edit)
{
  auto& traits = Traits();
  if (!traits.contains(edit))
    // Gone with its edit: a new edit at the same address starts afresh.
    QObject::connect(edit, &QObject::destroyed, [edit] { Traits().remove(edit); });
  return traits[edit];
}

// Keeps whatever is typed or pasted in upper case.
class UpperCaseValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override
  {
    input = input.toUpper();
    return Acceptable;
  }
};

// Runs the exit rule when the focus leaves the field for another field.
// Window switches, popups and the menu bar only borrow the focus; the
// "other" reason is what a rule uses to put the focus somewhere, and two
// fields that both take the focus back must not chase each other forever.
class ExitFilter : public QObject {
public:
  ExitFilter(QWidget* field, Rule rule) : QObject(field), rule_(std::move(rule))
  {
    field->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() != QEvent::FocusOut)
      return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::OtherFocusReason:
      return false;
    default:
      Guarded(rule_);
      return false;
    }
  }

private:
  Rule rule_;
};

bool IsControlCharacter(QChar c)
{
  return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

class KeyFilter : public QObject {
public:
  KeyFilter(QLineEdit* edit, KeyRule rule) : QObject(edit), edit_(edit), rule_(std::move(rule))
  {
    edit->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (paste, copy, select all) pass untouched: pasted text does
    // not go through the key rule. A line edit inserts nothing for Ctrl or
    // Ctrl+Shift; with Alt, Meta or AltGr it inserts the key's text, so the
    // rule judges that text whatever else is held.
    const Qt::KeyboardModifiers held =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (key->matches(QKeySequence::Paste) || held == Qt::ControlModifier ||
        held == (Qt::ControlModifier | Qt::ShiftModifier))
      return false;
    const QString typed = key->text();
    if (typed.isEmpty())
      return false;

    QString kept;
    for (QChar c : typed) {
      if (IsControlCharacter(c)) {
        kept += c;
        continue;
      }
      QChar k = c;
      if (!Guarded([&] { rule_(k); }))
        k = QChar();
      if (!k.isNull())
        kept += k;
    }
    if (kept == typed)
      return false;
    // Dropped or replaced: the field sees only what the rule let through.
    const QString printable = [&] {
      QString s;
      for (QChar c : kept)
        if (!IsControlCharacter(c))
          s += c;
      return s;
    }();
    if (!printable.isEmpty())
      edit_->insert(printable);
    return true;
  }

private:
  QLineEdit* edit_;
  KeyRule rule_;
};

void DefaultReport(const QString& message)
{
  QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                        message);
}

ErrorReporter& Reporter()
{
  static ErrorReporter reporter = DefaultReport;
  return reporter;
}

} // namespace

ConvertError::ConvertError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

QString Printable(const QString& text)
{
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

int StrToInt(const QString& text)
{
  const QByteArray bytes = text.toLatin1();
  const char* first = bytes.constData();
  const char* last = first + bytes.size();
  if (first != last && *first == '+')
    ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // toLatin1 turns characters it cannot map into '?', which never parses.
  if (first == last || ec != std::errc() || end != last || text.size() != bytes.size())
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Printable(text)));
  return value;
}

double StrToFloat(const QString& text)
{
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(text, &ok);
  if (!ok || !std::isfinite(value))
    throw ConvertError(
        QStringLiteral("'%1' is not a valid floating point value").arg(Printable(text)));
  return value;
}

int MaxLength(const QLineEdit* edit)
{
  const auto it = Traits().constFind(edit);
  return it != Traits().cend() && it->limit >= 0 ? it->limit : edit->maxLength();
}

void SetMaxLength(QLineEdit* edit, int limit)
{
  TraitsOf(edit).limit = limit;
  edit->setMaxLength(std::max(limit, int(edit->text().size())));
  // A text set by program may be longer than the limit; typing may shorten
  // it but never lengthen it again past the limit.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    edit->setMaxLength(std::max(MaxLength(edit), int(text.size())));
  });
}

void SetUpperCase(QLineEdit* edit)
{
  TraitsOf(edit).upper = true;
  edit->setValidator(new UpperCaseValidator(edit));
}

bool IsUpperCase(const QLineEdit* edit)
{
  const auto it = Traits().constFind(edit);
  return it != Traits().cend() && it->upper;
}

void SetText(QLineEdit* edit, const QString& text)
{
  const QString value = IsUpperCase(edit) ? text.toUpper() : text;
  if (value == edit->text())
    return;
  const int keep = std::max(MaxLength(edit), int(value.size()));
  // Raise the limit before a longer text, lower it only after a shorter one,
  // so that QLineEdit never cuts the text.
  if (keep > edit->maxLength())
    edit->setMaxLength(keep);
  const quint64 mark = reportedErrors;
  edit->setText(value);
  // Setting a limit sets the whole text again, even the same limit.
  if (edit->maxLength() != keep)
    edit->setMaxLength(keep);
  EndIfReportedSince(mark);
}

void ClearAndInsert(QLineEdit* edit, const QString& text)
{
  const quint64 mark = reportedErrors;
  edit->clear();
  edit->setMaxLength(MaxLength(edit));
  EndIfReportedSince(mark);
  edit->insert(IsUpperCase(edit) ? text.toUpper() : text);
  EndIfReportedSince(mark);
}

void SelectItem(QComboBox* list, int index)
{
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void SetItemText(QComboBox* list, int index, const QString& text)
{
  list->setItemData(index, text, kSourceRole);
  list->setItemText(index, ::Shown(text));
}

void AddItems(QComboBox* list, const QStringList& sources)
{
  for (const QString& source : sources) {
    list->addItem(::Shown(source));
    list->setItemData(list->count() - 1, source, kSourceRole);
  }
}

QString ItemSource(const QComboBox* list, int index)
{
  const QVariant source = list->itemData(index, kSourceRole);
  return source.isValid() ? source.toString() : list->itemText(index);
}

QString CurrentSource(const QComboBox* list)
{
  return list->currentIndex() < 0 ? QString() : ItemSource(list, list->currentIndex());
}

void SetCaption(QWidget* widget, const QString& source)
{
  widget->setProperty(kSourceProperty, source);
  const QString shown = ::Shown(source);
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(shown);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(shown);
  else if (auto* group = qobject_cast<QGroupBox*>(widget))
    group->setTitle(shown);
  else
    widget->setWindowTitle(shown);
}

QString Caption(const QWidget* widget)
{
  const QVariant source = widget->property(kSourceProperty);
  if (source.isValid())
    return source.toString();
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget))
    return group->title();
  return widget->windowTitle();
}

void SetHint(QWidget* widget, const QString& source)
{
  widget->setToolTip(::Shown(source));
}

void SetChecked(QCheckBox* box, bool checked)
{
  const quint64 mark = reportedErrors;
  box->setChecked(checked);
  EndIfReportedSince(mark);
}

void SetFocus(QWidget* field)
{
  field->setFocus(Qt::OtherFocusReason);
}

void OnChange(QLineEdit* edit, Rule rule)
{
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [rule = std::move(rule)] { Guarded(rule); });
}

void OnClick(QCheckBox* box, Rule rule)
{
  QObject::connect(box, &QCheckBox::toggled, box, [rule = std::move(rule)] { Guarded(rule); });
}

void OnPick(QComboBox* list, Rule rule)
{
  QObject::connect(list, &QComboBox::activated, list, [rule = std::move(rule)] { Guarded(rule); });
}

void OnExit(QWidget* field, Rule rule)
{
  new ExitFilter(field, std::move(rule));
}

void OnKey(QLineEdit* edit, KeyRule rule)
{
  new KeyFilter(edit, std::move(rule));
}

ErrorReporter SetErrorReporter(ErrorReporter reporter)
{
  return std::exchange(Reporter(), reporter ? std::move(reporter) : ErrorReporter(DefaultReport));
}

void ReportError(const QString& message)
{
  ++reportedErrors;
  lastReportedError = message;
  Reporter()(message);
}

QString LastReportedError()
{
  return lastReportedError;
}

void ReportCurrentException()
{
  try {
    throw;
  } catch (const Abandoned&) {
    // Reported where it happened.
  } catch (const ConvertError& e) {
    ReportError(e.message());
  } catch (const std::exception& e) {
    ReportError(QString::fromUtf8(e.what()));
  } catch (...) {
    ReportError(QString());
  }
}

bool Guarded(const std::function<void()>& fn)
{
  try {
    fn();
    return true;
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

} // namespace tk
