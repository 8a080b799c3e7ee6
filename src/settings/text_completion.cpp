/*
 * Fills a line edit up to its maximum length, one character at a time, with zeros for codes and
 * spaces for texts.
 */
#include "settings/text_completion.h"

#include "base/toolkit.h"

#include <QLineEdit>

void PadToMaxLength(QLineEdit* edit, QChar fill, PadSide side)
{
  const int width = tk::MaxLength(edit);
  while (edit->text().size() < width) {
    const QString text = edit->text();
    tk::SetText(edit, side == PadSide::Front ? fill + text : text + fill);
    if (edit->text().size() <= text.size())
      break; // a change rule took it back: never spin
  }
}

// With a limit of 4, "12" becomes "1200".
void FixedCodeExit(QLineEdit* edit)
{
  PadToMaxLength(edit, QLatin1Char('0'), PadSide::End);
}

void FixedStringExit(QLineEdit* edit)
{
  PadToMaxLength(edit, QLatin1Char(' '), PadSide::End);
}
