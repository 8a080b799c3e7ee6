/*
 * Reads numbers out of line edits and writes a corrected text back only where a value breaks its
 * limits or a text is incomplete. Rules that can fail test for an empty field before converting
 * it, because an empty text is no number. The BS1 and BS3 rules share one routine, which is told
 * which field was left and so which one gives way.
 */
#include "settings/range_checks.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "settings/channel_frequency.h"
#include "settings/fields.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// An empty field that must hold a number: reported, and the focus goes
// there when the field can take it (a disabled one cannot).
bool ReportEmpty(Fields& f, QLineEdit* edit)
{
  if (!edit->text().isEmpty())
    return false;
  f.AppendLog(LogMessages[MsgEnterValidNumber]);
  if (edit->isEnabled() && edit->isVisible())
    tk::SetFocus(edit);
  return true;
}

int Value(const QLineEdit* edit)
{
  return tk::StrToInt(edit->text());
}

void Clamp(QLineEdit* edit, int low, int high)
{
  const int v = Value(edit);
  if (v < low)
    tk::SetText(edit, QString::number(low));
  else if (v > high)
    tk::SetText(edit, QString::number(high));
}

enum class BsSide { Bs1, Bs3 };

bool BsExit(Fields& f, BsSide side)
{
  QLineEdit* bs1 = f.edit("bs1");
  QLineEdit* bs3 = f.edit("bs3");
  // Testing the field just left first, and stopping there, gives a single log line even when both
  // are empty.
  if (ReportEmpty(f, side == BsSide::Bs1 ? bs1 : bs3) ||
      ReportEmpty(f, side == BsSide::Bs1 ? bs3 : bs1))
    return false;
  // Clamping before comparing keeps the later correction in range: BS3 is at least 3, so BS1 gets
  // 2 or more, and BS1 is at most 61, so BS3 gets 62 or less. With 40 and 30, leaving BS1 makes it
  // 29; leaving BS3 makes that 41.
  Clamp(bs1, 2, 61);
  Clamp(bs3, 3, 62);
  if (Value(bs1) >= Value(bs3)) {
    if (side == BsSide::Bs1)
      tk::SetText(bs1, QString::number(Value(bs3) - 1));
    else
      tk::SetText(bs3, QString::number(Value(bs1) + 1));
  }
  return true;
}

} // namespace

bool ContrastExit(Fields& f)
{
  QLineEdit* contrast = f.edit("contrast");
  if (ReportEmpty(f, contrast))
    return false;
  if (Value(contrast) >= 64)
    tk::SetText(contrast, QStringLiteral("63"));
  if (Value(contrast) < 1)
    tk::SetText(contrast, QStringLiteral("1"));
  return true;
}

void LcdHoldTimeChange(Fields& f)
{
  QLineEdit* hold = f.edit("lcdholdtime");
  if (hold->text().isEmpty())
    return;
  if (Value(hold) > 255) {
    tk::SetText(hold, QStringLiteral("255")); // runs this rule again
    // The nested run has already set both lists for 255.
    return;
  }
  const bool alwaysOn = Value(hold) == 0;
  for (const char* name : {"lcd_on_time", "lcd_off_time"}) {
    QComboBox* list = f.list(name);
    list->setEnabled(alwaysOn);
    if (!alwaysOn)
      tk::SelectItem(list, 0);
  }
}

void LcdHoldTimeExit(Fields& f)
{
  ReportEmpty(f, f.edit("lcdholdtime"));
}

void RangeTimeExit(Fields& f)
{
  QLineEdit* range = f.edit("rangetime");
  if (range->text().isEmpty()) {
    tk::SetText(range, QStringLiteral("30"));
    return;
  }
  if (f.PagerFirmwareMajor >= 3)
    return;
  if (Value(range) > 255)
    tk::SetText(range, QStringLiteral("255"));
}

bool Bs1Exit(Fields& f)
{
  return BsExit(f, BsSide::Bs1);
}

bool Bs3Exit(Fields& f)
{
  return BsExit(f, BsSide::Bs3);
}

void channelfreqExit(Fields& f)
{
  QLineEdit* freq = f.edit("channelfreq");
  const QChar separator = f.DecimalSeparatorChar;
  // "47" grows to "470", gains the separator, then five zeros.
  while (freq->text().size() < 9) {
    const QString text = freq->text();
    // Three integer digits, then the separator (never a second one).
    const bool addSeparator = text.size() == 3 && !text.contains(separator);
    tk::SetText(freq, text + (addSeparator ? separator : QLatin1Char('0')));
  }
  EncodeChannelFrequency(f);
  DecodeChannelFrequency(f);
}
