/*
 * Drives the address rows of the form and checks three results: the frame shown beside an address,
 * the lines added to the log, and which widgets are enabled. Log checks take the log's length as a
 * mark and compare only what came after it, so setup that may log has to come before the mark.
 * Padding to seven digits and the duplicate report come with leaving a field, while tk::SetText
 * changes the text without leaving it.
 */
#include "base/log_messages.h"
#include "form_fixture.h"
#include "settings/address_rows.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
using AddressRows = ShownForm;
}

TEST_F(AddressRows, PermittedRangeBoundariesAndFrameNumbers)
{
  struct Case {
    const char* value;
    const char* frame; // empty: refused
  };
  // The accepted addresses form three blocks: 8 to 2007663, 2007672 to 2045055 and 2045064 to
  // 2097143. The frame is the remainder of the address divided by 8, so 12345 = 8 * 1543 + 1 gives
  // frame 1.
  const Case cases[] = {
      {"7", ""},        {"8", "0"},       {"2007663", "7"}, {"2007664", ""}, {"2007671", ""},
      {"2007672", "0"}, {"2045055", "7"}, {"2045056", ""},  {"2045063", ""}, {"2045064", "0"},
      {"2097143", "7"}, {"2097144", ""},  {"0012345", "1"}, {"0", ""},       {"9999999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case starts from an accepted address, set before the mark so that only the case's own
    // change is counted.
    tk::SetText(f.edit("address3"), "2004000");
    const qsizetype mark = Log().size();
    tk::SetText(f.edit("address3"), c.value);
    EXPECT_EQ(Text("frame3"), c.frame);
    const QStringList expected =
        QString(c.frame).isEmpty() ? QStringList{AddressInvalidText(3)} : QStringList{};
    EXPECT_EQ(LogSince(mark), expected);
    EXPECT_EQ(Text("address3"), c.value) << "the text stays as it was set";
  }
}

TEST_F(AddressRows, TypingDigitByDigitThenLeavingCompletesToSevenDigits)
{
  const qsizetype mark = Log().size();
  Type("address1", "12345");
  // Only the first digit alone is out of range.
  EXPECT_EQ(LogSince(mark), QStringList{AddressInvalidText(1)});
  Leave();
  EXPECT_EQ(Text("address1"), "0012345");
  EXPECT_EQ(Text("frame1"), "1");
  EXPECT_EQ(LogSince(mark).size(), 1) << "leaving adds no line";
}

TEST_F(AddressRows, LeavingAnEmptyAddressLogsEachRefusedZero)
{
  Type("address2", "");
  const qsizetype mark = Log().size();
  Leave();
  EXPECT_EQ(Text("address2"), "0000000");
  EXPECT_EQ(Text("frame2"), "");
  // Seven zeros are filled in and every stage from "0" to "0000000" still has the value 0, hence
  // seven equal lines.
  EXPECT_EQ(LogSince(mark), QStringList(7, AddressInvalidText(2)));
}

TEST_F(AddressRows, PastedTextThatIsNoNumberIsRefusedLikeAnOutOfRangeAddress)
{
  QGuiApplication::clipboard()->setText("20x4");
  Focus("address4");
  QLineEdit* edit = f.edit("address4");
  // Selecting everything first makes the paste replace the old address instead of adding to it.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  const qsizetype mark = Log().size();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text("address4"), "20x4");
  EXPECT_EQ(Text("frame4"), "");
  EXPECT_EQ(LogSince(mark), QStringList{AddressInvalidText(4)});
}

TEST_F(AddressRows, DuplicatesAreReportedOnLeavingEitherField)
{
  const qsizetype mark = Log().size();
  SetAndLeave("address2", "2004000");
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgAddressUsed]});
  EXPECT_FALSE(AddressesUnique(f));
  SetAndLeave("address1", "2004000"); // leaving the other one reports too
  // The count runs from the same mark, so this is one new line on top of the first.
  EXPECT_EQ(LogSince(mark).size(), 2);
  EXPECT_EQ(Text("address2"), "2004000") << "nothing is reverted";

  SetAndLeave("address2", "2004008");
  EXPECT_EQ(LogSince(mark).size(), 2);
  EXPECT_TRUE(AddressesUnique(f));
  // One number, however many zeros stand in front: the save and the write
  // test before they pad, and the pager would hold it in both rows.
  tk::SetText(f.edit("address2"), "12345");
  // Neither field is left here, so the texts stay different and only a comparison by value finds
  // the duplicate.
  tk::SetText(f.edit("address3"), "0012345");
  EXPECT_FALSE(AddressesUnique(f));
  tk::SetText(f.edit("address3"), "02004008");
  tk::SetText(f.edit("address2"), "2004008");
  EXPECT_FALSE(AddressesUnique(f));
  tk::SetText(f.edit("address3"), "2004009");
  EXPECT_TRUE(AddressesUnique(f));
}

TEST_F(AddressRows, RowSwitchFollowsTheBoxAndTheFormats)
{
  Pick("addr2formatB", 0); // Numeric: its name is not editable
  EXPECT_FALSE(f.widget("Capcode2ToneB")->isEnabled());
  Pick("addr2formatB", 1);
  EXPECT_TRUE(f.widget("Capcode2ToneB")->isEnabled());
  Pick("addr2formatC", 3);
  EXPECT_FALSE(f.widget("Capcode2ToneC")->isEnabled());

  Click("addr2en");
  // Capcode2ToneC is not listed because its format has already closed it, so it would show nothing
  // about the row switch.
  const char* rowFields[] = {"address2",     "autoinc2",      "permission2",   "msgtype2",
                             "addr2formatA", "addr2formatD",  "UrgentCall2A",  "UrgentCall2D",
                             "Capcode2Name", "Capcode2ToneA", "Capcode2ToneB", "Capcode2ToneD"};
  for (const char* name : rowFields)
    EXPECT_FALSE(f.widget(name)->isEnabled()) << name;
  // Switching the row off only disables it; address and frame keep their contents.
  EXPECT_EQ(Text("address2"), "2004008");
  EXPECT_EQ(Text("frame2"), "0");
  EXPECT_TRUE(f.widget("address1")->isEnabled()) << "other rows stay";

  Click("addr2en");
  for (const char* name :
       {"address2", "msgtype2", "Capcode2Name", "Capcode2ToneA", "Capcode2ToneB", "Capcode2ToneD"})
    EXPECT_TRUE(f.widget(name)->isEnabled()) << name;
  EXPECT_FALSE(f.widget("Capcode2ToneC")->isEnabled()) << "format Tone keeps its name closed";

  // A program path setting a format runs no rule.
  tk::SelectItem(f.list("addr2formatA"), 0);
  // Picking item 0 closed the name in format B above, but here the name stays open.
  EXPECT_TRUE(f.widget("Capcode2ToneA")->isEnabled());
}
