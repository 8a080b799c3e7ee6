/*
 * Checks how the sixteen public folders open, close and share a total length of 99. They form two
 * groups of eight, 1 to 8 and 9 to 16, and a public address row makes the first box of each group
 * available. Checking a folder opens the next one of its group, so folders must be checked in
 * rising order. Enable puts the length in before it clicks, because the check rule decides on that
 * length. The tests count folders from 1, while the name helpers and pubboxlengthExit count from
 * 0.
 */
#include "base/log_messages.h"
#include "form_fixture.h"
#include "settings/field_names.h"
#include "settings/folders.h"

using namespace names;

namespace {

class Folders : public ShownForm {
protected:
  // The base set-up comes first, since Pick needs the active window to give the list the focus.
  void SetUp() override
  {
    ShownForm::SetUp();
    Pick("msgtype3", 1); // one public row makes the heads available
  }

  // Checks folder number (1..16) with a length, as a user who first typed
  // the length into the field that the folder before it opened.
  void Enable(int folder, const QString& length)
  {
    // Set by program, so that no exit rule judges the length before the click does.
    tk::SetText(f.edit(FolderLength(folder - 1)), length);
    Click(FolderActive(folder - 1));
  }

  bool Checked(int folder) const { return f.check(FolderActive(folder - 1))->isChecked(); }
  bool BoxEnabled(int folder) const { return f.widget(FolderActive(folder - 1))->isEnabled(); }
  // True when title and length are both enabled; false means that at least one of them is not.
  bool FieldsEnabled(int folder) const
  {
    return f.widget(FolderTitle(folder - 1))->isEnabled() &&
           f.widget(FolderLength(folder - 1))->isEnabled();
  }
  QString Length(int folder) const { return Text(FolderLength(folder - 1)); }

  const QString trimmed = LogMessages[MsgFolderTrimmed];
  const QString refused = LogMessages[MsgFolderRefused];
};

} // namespace

TEST_F(Folders, OnlyTheHeadsBecomeAvailableAndAllPrivateClosesEverything)
{
  for (int folder = 1; folder <= 16; ++folder) {
    EXPECT_EQ(BoxEnabled(folder), folder == 1 || folder == 9) << folder;
    EXPECT_FALSE(FieldsEnabled(folder)) << folder;
  }
  Enable(1, "5");
  Enable(9, "4");
  tk::SetText(f.edit(FolderTitle(0)), "NEWS");

  // With no public row left, every folder is unchecked and closed, the two heads included.
  Pick("msgtype3", 0);
  for (int folder = 1; folder <= 16; ++folder) {
    EXPECT_FALSE(Checked(folder)) << folder;
    EXPECT_FALSE(BoxEnabled(folder)) << folder;
    EXPECT_FALSE(FieldsEnabled(folder)) << folder;
  }
  EXPECT_EQ(Text(FolderTitle(0)), "NEWS") << "texts survive";
  EXPECT_EQ(Length(9), "4");

  // A public row out of use does not count either.
  Pick("msgtype3", 1);
  EXPECT_TRUE(BoxEnabled(1));
  // The row still has its public message type, but switching it off takes the folders away as
  // well.
  Click("addr3en");
  EXPECT_FALSE(BoxEnabled(1));
}

// Checking folder 1 makes the box and the fields of folder 2 usable without checking it, and
// folder 3 stays closed until folder 2 is checked.
TEST_F(Folders, CheckingAFolderOpensItAndTheNextOfItsGroup)
{
  Enable(1, "1");
  EXPECT_TRUE(Checked(1));
  EXPECT_TRUE(FieldsEnabled(1));
  EXPECT_TRUE(BoxEnabled(2));
  EXPECT_TRUE(FieldsEnabled(2));
  EXPECT_FALSE(Checked(2));
  EXPECT_FALSE(BoxEnabled(3));
  // The last folder of a group opens nothing beyond it.
  for (int folder = 9; folder <= 16; ++folder)
    Enable(folder, "1");
  EXPECT_TRUE(Checked(16));
}

TEST_F(Folders, TheTotalOf99IsKeptByTrimmingOrRefusing)
{
  struct Step {
    int folder;
    const char* length;
    // False unless a step says otherwise, which suits the refused steps: there the box must end up
    // unchecked with its length text unchanged.
    bool checked = false;
    const char* lengthAfter;
    bool trimLine = false;
    bool refusedLine = false;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // 60 and 50 make 110, which is 11 too many, so the second length becomes 39. After a 99 nothing
  // is left, not even for a length of 1, so that folder is refused instead of trimmed.
  const Case cases[] = {
      {"60 then 50 trims the second to 39",
       {{.folder = 1, .length = "60", .checked = true, .lengthAfter = "60"},
        {.folder = 2, .length = "50", .checked = true, .lengthAfter = "39", .trimLine = true}}},
      {"99 then a folder of the other group is refused",
       {{.folder = 1, .length = "99", .checked = true, .lengthAfter = "99"},
        {.folder = 9, .length = "1", .lengthAfter = "1", .refusedLine = true}}},
      {"a length of 0 is never accepted",
       {{.folder = 1, .length = "0", .lengthAfter = "0", .refusedLine = true}}},
      {"a length of 00 neither",
       {{.folder = 9, .length = "00", .lengthAfter = "00", .refusedLine = true}}},
      {"exactly 99 in all is accepted",
       {{.folder = 1, .length = "50", .checked = true, .lengthAfter = "50"},
        {.folder = 2, .length = "49", .checked = true, .lengthAfter = "49"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taking the public row away unchecks the folders of the case before, so their lengths no
    // longer count.
    Pick("msgtype3", 0); // start from nothing
    Pick("msgtype3", 1);
    for (const Step& s : c.steps) {
      const qsizetype mark = Log().size();
      Enable(s.folder, s.length);
      EXPECT_EQ(Checked(s.folder), s.checked) << s.folder;
      EXPECT_EQ(Length(s.folder), s.lengthAfter) << s.folder;
      QStringList lines;
      if (s.trimLine)
        lines << trimmed;
      if (s.refusedLine)
        lines << refused;
      EXPECT_EQ(LogSince(mark), lines) << s.folder;
      // Holds after each step, the trimmed and the refused ones too.
      EXPECT_EQ(TotalLengthExcess(f), 0u);
    }
  }
}

TEST_F(Folders, LeavingALengthTrimsTheExcessAndRefusesZero)
{
  Enable(1, "50");
  Enable(2, "40");
  Enable(3, "9");
  qsizetype mark = Log().size();
  // This is folder 2. 50, 70 and 9 make 129, which is 30 over, so the 70 goes back to 40.
  TypeAndLeave(FolderLength(1), "70");
  EXPECT_EQ(Length(2), "40");
  EXPECT_EQ(LogSince(mark), QStringList{trimmed});

  mark = Log().size();
  // Folder 3 is already checked, so the zero brings the message about lengths, not the refusal
  // given when checking.
  TypeAndLeave(FolderLength(2), "0");
  EXPECT_EQ(Length(3), "0") << "the text stays";
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgLengthOneOrGreater]});
  EXPECT_TRUE(f.widget(FolderLength(2))->hasFocus()) << "the focus goes back";
  EXPECT_TRUE(Checked(3)) << "a length of 0 after checking is reported, not undone";
}

TEST_F(Folders, UncheckingAFolderClosesTheRestOfItsGroupOnly)
{
  for (int folder = 1; folder <= 6; ++folder)
    Enable(folder, "2");
  Enable(9, "2");
  Enable(10, "2");
  Click(FolderActive(2)); // folder 3
  EXPECT_FALSE(Checked(3));
  // The box of folder 3 stays usable because folder 2 before it is still checked.
  EXPECT_TRUE(BoxEnabled(3));
  EXPECT_FALSE(FieldsEnabled(3));
  for (int folder = 4; folder <= 8; ++folder) {
    EXPECT_FALSE(Checked(folder)) << folder;
    EXPECT_FALSE(BoxEnabled(folder)) << folder;
    EXPECT_FALSE(FieldsEnabled(folder)) << folder;
  }
  for (int folder : {1, 2, 9, 10}) {
    EXPECT_TRUE(Checked(folder)) << folder;
    EXPECT_TRUE(FieldsEnabled(folder)) << folder;
  }
  // Folder 10 is still checked, so the next box of the second group remains open.
  EXPECT_TRUE(BoxEnabled(11));
  EXPECT_EQ(Length(5), "2") << "texts survive";
}

TEST_F(Folders, SettingsOverTheTotalAreNeverTrimmedBelowOne)
{
  // Loaded settings may hold more than 99: lengths set after checking.
  for (int folder = 1; folder <= 3; ++folder)
    Enable(folder, "1");
  for (int folder = 1; folder <= 3; ++folder)
    tk::SetText(f.edit(FolderLength(folder - 1)), "99");
  // Three times 99 is 297, which is 198 over 99.
  EXPECT_EQ(TotalLengthExcess(f), 198u);

  qsizetype mark = Log().size();
  // Taking 198 off folder 2 would leave less than nothing, so it stops at 1. The total is then 99
  // + 1 + 99 = 199, still 100 over.
  SetAndLeave(FolderLength(1), "99");
  EXPECT_EQ(Length(2), "1");
  EXPECT_EQ(LogSince(mark), QStringList{trimmed});
  EXPECT_EQ(TotalLengthExcess(f), 100u);

  // A folder that is not checked does not count, and is not trimmed.
  mark = Log().size();
  tk::SetText(f.edit(FolderLength(3)), "40");
  // Index 3 is folder 4, which is open for input but not checked.
  pubboxlengthExit(f, 3);
  EXPECT_EQ(Length(4), "40");
  EXPECT_TRUE(LogSince(mark).isEmpty());
}
