/*
 * Compares raw text with its shown form, where a control character becomes \x and two hex digits
 * but a tab stays.
 */
#include "base/visible_text.h"

#include <gtest/gtest.h>

// Outside text shown: control characters visible, everything else kept.
TEST(VisibleText, ControlCharactersAreShownAndTheRestKept)
{
  // 0x9B is built from a QChar because alone in a literal it would be invalid UTF-8.
  const std::pair<QString, QString> cases[] = {
      {"SIM00001", "SIM00001"},
      {QString("a\x1b]0;X\x07"), "a\\x1b]0;X\\x07"},
      {"x\nSaved data to y", "x\\x0aSaved data to y"},
      {"\r\x7f", "\\x0d\\x7f"},
      {QString(QChar(0x9B)) + "2J", "\\x9b2J"},
      {"tab\tkept", "tab\tkept"},
      {QString::fromUtf8("Grüße ä"), QString::fromUtf8("Grüße ä")},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(VisibleText(text).toStdString(), shown.toStdString());
  }
}
