#pragma once

// The few behaviours of the widget toolkit that the editing rules rely on,
// given to Qt's widgets in one place. Every path that changes a field goes
// through here, so a rule reacts the same way whether the user, the decoder,
// a file loader or the pager link made the change.

#include <QString>

#include <functional>
#include <stdexcept>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace tk {

// A text that had to be a number and was not. Thrown by the conversions
// below; ends the running handler and is shown by the error report.
class ConvertError : public std::runtime_error {
public:
  explicit ConvertError(const QString& message);
  // The whole message, also past a NUL character of the text.
  QString message() const { return message_; }

private:
  QString message_;
};

// The text with its control characters written out ("\x00"), so that a
// message shows all of it.
QString Printable(const QString& text);

// Decimal integer, optional sign, no spaces. Throws ConvertError.
int StrToInt(const QString& text);
// Floating-point number under the user's locale (its decimal separator,
// group separators refused). Throws ConvertError.
double StrToFloat(const QString& text);

// --- Setting fields by program -------------------------------------------

// Runs the change rule exactly when the text changes; the text is kept whole
// even beyond the field's maximum length.
void SetText(QLineEdit* edit, const QString& text);
// Two changes: empty, then insert at the caret (the insert is cut to the
// field's maximum length).
void ClearAndInsert(QLineEdit* edit, const QString& text);
// Runs no rule; an index outside the list leaves nothing selected.
void SelectItem(QComboBox* list, int index);
// Replaces one item's text (its English source, shown translated); the
// item keeps its index and the selection.
void SetItemText(QComboBox* list, int index, const QString& text);
// Runs the click rule exactly when the state changes.
void SetChecked(QCheckBox* box, bool checked);
// Puts the input focus into the field. The field left behind runs no exit
// rule for it, so two rules that take the focus back cannot chase each other.
void SetFocus(QWidget* field);

// The field's own maximum length (the one typing is held to).
int MaxLength(const QLineEdit* edit);
// Fixes the field's maximum length; call once when the field is made.
void SetMaxLength(QLineEdit* edit, int limit);
// Makes the field hold upper case whoever sets its text.
void SetUpperCase(QLineEdit* edit);
bool IsUpperCase(const QLineEdit* edit);

// --- Texts shown and texts kept ------------------------------------------
// The window shows its texts in the user's language (base/shown_text.h);
// files, the command line and the rules read the English source each
// shown text is kept with.
// A list's items from their sources.
void AddItems(QComboBox* list, const QStringList& sources);
// The English source of an item, and of the item selected (empty when
// none is).
QString ItemSource(const QComboBox* list, int index);
QString CurrentSource(const QComboBox* list);
// A label's, check box's, button's, group box's or page's caption, shown
// translated, its source kept.
void SetCaption(QWidget* widget, const QString& source);
// Its English source (for a caption never set through SetCaption, its text).
QString Caption(const QWidget* widget);
// A tooltip, shown translated.
void SetHint(QWidget* widget, const QString& source);

// --- Binding rules to fields ---------------------------------------------
// Every bound rule runs guarded: a ConvertError (or any other exception)
// ends it and is shown by the error report, never crossing Qt's event loop.

using Rule = std::function<void()>;
// A key rule sees one typed character and may replace it by a null character
// (dropped) or by another character.
using KeyRule = std::function<void(QChar& key)>;

// On every change of the text, by anyone; not for an equal text.
void OnChange(QLineEdit* edit, Rule rule);
// On every change of the check state, by user or program.
void OnClick(QCheckBox* box, Rule rule);
// On the user's pick of an item only.
void OnPick(QComboBox* list, Rule rule);
// On leaving the field (Tab, click elsewhere), not on window switches,
// popups or the menu bar taking the focus for a moment.
void OnExit(QWidget* field, Rule rule);
// On each typed character; control characters and shortcuts (paste) pass.
void OnKey(QLineEdit* edit, KeyRule rule);

// --- Error report ----------------------------------------------------------

using ErrorReporter = std::function<void(const QString& message)>;
// Replaces the report (a modal box by default); tests observe it here.
// Returns the previous one.
ErrorReporter SetErrorReporter(ErrorReporter reporter);
void ReportError(const QString& message);
// The last reported error's message.
QString LastReportedError();

// Thrown by the program setters (SetText, ClearAndInsert, SetChecked) when
// a rule they raised was ended by a reported error: the handler that set
// the field ends there too, as it would had the rule's error reached it.
// Guarded and the error report take it silently (it was reported).
class Abandoned : public std::exception {
public:
  const char* what() const noexcept override { return "ended by a reported error"; }
};
// Inside a catch block: reports the exception being handled.
void ReportCurrentException();
// Runs fn; a ConvertError or another exception ends it and is reported.
// Returns false when fn was ended that way.
bool Guarded(const std::function<void()>& fn);

} // namespace tk
