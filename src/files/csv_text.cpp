/*
 * Splits settings text into lines and comma-ended columns by position alone. ReadCsvLines takes
 * the lines from a device in chunks, CsvLines from text already in memory, and CsvColumn then
 * picks a cell out of one line. The digit checks ignore the same outer blanks that CsvTrimmed
 * removes. No state is kept between calls.
 */
#include "files/csv_text.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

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

QString CsvTrimmed(const QString& text)
{
  return TrimSpacesAndControls(text);
}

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

// Skips k - 1 commas, then needs one more to close the column: in "a,b,c" column 2 is "b", but
// column 3 is empty because no comma ends it. A k below 1 reads column 1.
QString CsvColumn(const QString& line, int k)
{
  // One pass over the line: the commas before the column, then its end.
  qsizetype start = 0;
  for (int i = 1; i < k; ++i) {
    const qsizetype comma = line.indexOf(QLatin1Char(','), start);
    if (comma < 0)
      return QString();
    start = comma + 1;
  }
  const qsizetype comma = line.indexOf(QLatin1Char(','), start);
  return comma < 0 ? QString() : line.mid(start, comma - start);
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

// `line` and `cut` outlive a chunk, so a line split across two reads is joined. After a read error
// `lines` still holds the lines completed before it.
bool ReadCsvLines(QIODevice& device, int maxLines, QStringList& lines)
{
  lines.clear();
  QByteArray line;
  bool cut = false;
  qint64 total = 0;
  QByteArray chunk(64 * 1024, Qt::Uninitialized);
  while (lines.size() < maxLines && total < kCsvReadBudget) {
    const qint64 n = device.read(chunk.data(), chunk.size());
    if (n < 0)
      return false;
    if (n == 0)
      break;
    total += n;
    const char* p = chunk.constData();
    const char* const end = p + n;
    while (p < end && lines.size() < maxLines) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
      const char* const stop = lf ? lf : end;
      // Drops to 0 once the line is full; the surplus bytes are skipped but still searched for the
      // line feed, so the next line starts in the right place.
      const qsizetype take = std::min<qsizetype>(kMaxCsvLineLength - line.size(), stop - p);
      line.append(p, take);
      cut = cut || take < stop - p;
      if (!lf)
        break;
      // The CR of a CR LF end; a cut line's CR lies beyond the cut already.
      if (!cut && line.endsWith('\r'))
        line.chop(1);
      // Latin-1 turns each byte into one character, so no byte sequence can fail to decode.
      lines << QString::fromLatin1(line);
      line.clear();
      cut = false;
      p = lf + 1;
    }
  }
  return true;
}
