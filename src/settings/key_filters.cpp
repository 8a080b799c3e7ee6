/*
 * Tests one typed character against ASCII ranges and nulls the caller's copy when it falls outside
 * them. Three of the filters share a helper that also logs the refusal; the other two null the key
 * themselves and stay silent. The frequency filter can also null an accepted digit, after writing
 * it into the field itself.
 */
#include "settings/key_filters.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "settings/fields.h"

#include <QLineEdit>

namespace {

// Plain ASCII only: accented letters and everything from code 128 up drop.
bool IsDigit(QChar c)
{
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool IsHexLetter(QChar c)
{
  return (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}
bool IsLetter(QChar c)
{
  return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

void Filter(Fields& f, QChar& key, bool keep, LogMessage dropped)
{
  if (keep)
    return;
  key = QChar();
  f.AppendLog(LogMessages[dropped]);
}

} // namespace

void LengthKeyPress(Fields& f, QChar& key)
{
  Filter(f, key, IsDigit(key), MsgNumberKeysOnly);
}

void TonePatternKeyPress(Fields& f, QChar& key)
{
  Filter(f, key, IsDigit(key) || IsHexLetter(key), MsgHexKeysOnly);
}

void SerialKeyPress(Fields& f, QChar& key)
{
  Filter(f, key, IsDigit(key) || IsLetter(key), MsgAlnumKeysOnly);
}

void HexKeyPress(Fields&, QChar& key)
{
  if (!(IsDigit(key) || IsHexLetter(key) || key == QLatin1Char('x') || key == QLatin1Char('X')))
    key = QChar();
}

void channelfreqKeyPress(Fields& f, QChar& key)
{
  if (!IsDigit(key)) {
    key = QChar();
    return;
  }
  QLineEdit* edit = f.edit("channelfreq");
  // With "47" in the field, typing 5 makes the text "475" plus the separator; the key is then
  // nulled, or the 5 would be entered twice.
  if (edit->text().size() == 2) {
    tk::SetText(edit, edit->text() + key + f.DecimalSeparatorChar);
    edit->setCursorPosition(int(edit->text().size()));
    key = QChar();
  }
}
