#include "base/visible_text.h"

QString VisibleText(const QString& text)
{
  QString shown;
  shown.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // A tab only moves along the line, and separates the fields of some
    // outputs.
    if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F))
      shown += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
    else
      shown += c;
  }
  return shown;
}
