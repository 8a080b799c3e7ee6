#include "files/csv_text.h"

#include <gtest/gtest.h>

TEST(CsvText, ColumnsCountOnlyValuesFollowedByAComma)
{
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
