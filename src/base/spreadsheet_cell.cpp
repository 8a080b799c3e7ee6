/*
 * Builds one CSV field in two steps, the formula guard first and the quoting second.
 */
#include "base/spreadsheet_cell.h"

#include <algorithm>

QString SpreadsheetCell(QString text)
{
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  // Added before the quoting test, so it lands inside the quotes: =1,2 becomes "'=1,2".
  if (!text.isEmpty() && formulaStarts.contains(text.front()))
    text.prepend(QLatin1Char('\''));
  const bool quote = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() < 0x20 ||
           c.unicode() == 0x7F;
  });
  if (!quote)
    return text;
  return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}
