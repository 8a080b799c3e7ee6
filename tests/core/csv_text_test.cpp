/*
 * Pins how CSV text is cut into fields and lines, first on strings, then on devices. The string
 * cases fix what comes back when a comma or line feed is absent. ReadLines wraps bytes in a
 * QBuffer so that ReadCsvLines can be compared with CsvLines on the same content. EndlessDevice
 * plays the files a buffer cannot imitate, and its count of bytes given shows how far the reader
 * went.
 */
#include "files/csv_text.h"

#include <QBuffer>

#include <cstring>

#include <gtest/gtest.h>

TEST(CsvText, ColumnsCountOnlyValuesFollowedByAComma)
{
  // The last value, e, has no comma after it, so column 5 reads as empty, just like column 6,
  // which does not exist.
  const QString line = "a,b,,d,e";
  const char* expected[] = {"a", "b", "", "d", "", ""};
  for (int k = 1; k <= 6; ++k)
    EXPECT_EQ(CsvColumn(line, k).toStdString(), expected[k - 1]) << k;
  EXPECT_EQ(CsvField("no comma"), "");
  EXPECT_EQ(CsvRest("no comma"), "");
  EXPECT_EQ(CsvRest("x,\"y,z\""), "\"y,z\"") << "nothing is unquoted";
}

TEST(CsvText, DigitTestsTrimSpacesAndControls)
{
  struct Case {
    const char* text;
    bool digits;
    bool hex;
  };
  // Empty text passes both tests, since it holds no character that is not a digit; a caller that
  // needs a value has to check for empty itself.
  const Case cases[] = {{"", true, true},      {" 123 ", true, true}, {"\t42\r", true, true},
                        {"1 2", false, false}, {"0x1", false, false}, {"abcDEF", false, true},
                        {"-5", false, false},  {"12g", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(AllDigits(c.text), c.digits) << c.text;
    EXPECT_EQ(AllHexDigits(c.text), c.hex) << c.text;
  }
  EXPECT_FALSE(AllDigits(QString::fromUtf8("١٢"))) << "only ASCII digits";
}

TEST(CsvText, LinesEndAtLineFeedsWithOrWithoutCarriageReturns)
{
  EXPECT_EQ(CsvLines("a,\r\nb,\nc,"), (QStringList{"a,", "b,"}));
  EXPECT_EQ(CsvLines("x\r\r\n"), QStringList{"x\r"});
  EXPECT_TRUE(CsvLines("").isEmpty());
}

namespace {

// A device that gives the same byte forever (an endless file), or fails
// after some bytes (a disk that cannot be read).
class EndlessDevice : public QIODevice {
public:
  EndlessDevice(char byte, qint64 failAfter = -1) : byte_(byte), failAfter_(failAfter)
  {
    open(QIODevice::ReadOnly);
  }
  qint64 given = 0;

protected:
  qint64 readData(char* data, qint64 max) override
  {
    // The limit is checked before a read, which then fills all of max: with failAfter 100 and a
    // max of 4096, the first read gives 4096 bytes and the second fails.
    if (failAfter_ >= 0 && given >= failAfter_)
      return -1;
    std::memset(data, byte_, size_t(max));
    given += max;
    return max;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  char byte_;
  qint64 failAfter_;
};

QStringList ReadLines(const QByteArray& content, int maxLines)
{
  QBuffer buffer;
  buffer.setData(content);
  buffer.open(QIODevice::ReadOnly);
  QStringList lines;
  EXPECT_TRUE(ReadCsvLines(buffer, maxLines, lines));
  return lines;
}

} // namespace

TEST(CsvText, ReadingLinesFromAFileSplitsAsCsvLinesDoesUpToTheLastLineUsed)
{
  // The length 7 is passed because a plain literal would end at its zero byte.
  const QByteArray contents[] = {"a,\r\nb,\nc,", "x\r\r\n", "",
                                 "1\n2\n3\n4\n", "\n\n\n",  QByteArray("n\0ul,\r\n", 7)};
  for (const QByteArray& content : contents)
    EXPECT_EQ(ReadLines(content, 83), CsvLines(QString::fromLatin1(content))) << content.data();
  EXPECT_EQ(ReadLines("1\n2\n3\n4\n", 2), (QStringList{"1", "2"}));

  // A line beyond the bound keeps its start; the next line is whole.
  const QByteArray longLine = "v," + QByteArray(3 * kMaxCsvLineLength, ',') + "\r\nnext,\r\n";
  const QStringList lines = ReadLines(longLine, 83);
  // The commas past the bound are skipped up to the line feed; left unread, they would come back
  // as further lines.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].size(), kMaxCsvLineLength);
  EXPECT_TRUE(lines[0].startsWith("v,,,"));
  EXPECT_EQ(lines[1], "next,");
}

TEST(CsvText, AnEndlessFileIsReadNoFurtherThanTheBoundAndAReadErrorFails)
{
  QStringList lines;
  EndlessDevice zeros('\0');
  EXPECT_TRUE(ReadCsvLines(zeros, 83, lines));
  EXPECT_TRUE(lines.isEmpty()) << "no line feed: no line";
  // QIODevice reads ahead into its own buffer, so given can exceed what the reader consumed; the
  // 64 KiB leave room for that.
  EXPECT_LE(zeros.given, kCsvReadBudget + 64 * 1024);

  EndlessDevice newlines('\n');
  EXPECT_TRUE(ReadCsvLines(newlines, 83, lines));
  EXPECT_EQ(lines.size(), 83);
  EXPECT_LE(newlines.given, 64 * 1024) << "stops after the last line used";

  EndlessDevice failing('x', 100);
  EXPECT_FALSE(ReadCsvLines(failing, 83, lines));
}
