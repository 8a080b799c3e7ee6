#include "files/csv_text.h"

namespace {

QString TrimSpacesAndControls(const QString& text)
{
  qsizetype first = 0;
  qsizetype last = text.size();
  auto blank = [](QChar c) { return c.unicode() <= 0x20; };
  while (first < last && blank(text[first]))
    ++first;
  while (last > first && blank(text[last - 1]))
    --last;
  return text.mid(first, last - first);
}

template <class Accept> bool AllOf(const QString& text, Accept accept)
{
  for (QChar c : TrimSpacesAndControls(text))
    if (!accept(c.unicode()))
      return false;
  return true;
}

} // namespace

QString CsvField(const QString& text)
{
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  return comma < 0 ? QString() : text.left(comma);
}

QString CsvRest(const QString& text)
{
  const qsizetype comma = text.indexOf(QLatin1Char(','));
  return comma < 0 ? QString() : text.mid(comma + 1);
}

QString CsvColumn(const QString& line, int k)
{
  QString rest = line;
  for (int i = 1; i < k; ++i)
    rest = CsvRest(rest);
  return CsvField(rest);
}

bool AllDigits(const QString& text)
{
  return AllOf(text, [](char16_t c) { return c >= '0' && c <= '9'; });
}

bool AllHexDigits(const QString& text)
{
  return AllOf(text, [](char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  });
}

QStringList CsvLines(const QString& content)
{
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype lf = content.indexOf(QLatin1Char('\n')); lf >= 0;
       lf = content.indexOf(QLatin1Char('\n'), start)) {
    qsizetype end = lf;
    if (end > start && content[end - 1] == QLatin1Char('\r'))
      --end;
    lines << content.mid(start, end - start);
    start = lf + 1;
  }
  return lines;
}
