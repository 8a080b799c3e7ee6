#pragma once

// Tokenising of the settings CSV file: positional, no quoting.

#include <QString>
#include <QStringList>

class QIODevice;

// The text before the first comma; empty when there is none.
QString CsvField(const QString& text);
// The text after the first comma; empty when there is none.
QString CsvRest(const QString& text);
// Column k (1-based) of a line: a value counts only when a comma follows it.
QString CsvColumn(const QString& line, int k);
// Without its leading and trailing spaces and control characters.
QString CsvTrimmed(const QString& text);
// After removing leading and trailing spaces and control characters, only
// "0".."9" (an empty text passes).
bool AllDigits(const QString& text);
// The same for hexadecimal digits, either case.
bool AllHexDigits(const QString& text);
// The lines of a file, each without its line end (LF, or CR LF); text after
// the last line feed is no line.
QStringList CsvLines(const QString& content);

// A settings line is never near this long; a longer one keeps its start.
inline constexpr qsizetype kMaxCsvLineLength = 64 * 1024;
// Bytes read at most, however long the lines (a sparse or endless file).
inline constexpr qint64 kCsvReadBudget = 128LL * 1024 * 1024;
// The first `maxLines` lines of a device as CsvLines splits them, each cut
// to kMaxCsvLineLength, reading no further than needed and no more than
// kCsvReadBudget bytes. False on a read error.
bool ReadCsvLines(QIODevice& device, int maxLines, QStringList& lines);
