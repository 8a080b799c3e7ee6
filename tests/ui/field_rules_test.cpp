#include "base/log_messages.h"
#include "form_fixture.h"
#include "settings/range_checks.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
using FieldRules = ShownForm;
}

TEST_F(FieldRules, KeyFiltersKeepTheirSetsAndLogDroppedKeys)
{
  // The hardware page's fields are in the window only in Repair.
  form.Repair1->setChecked(true);
  const QString numbers = LogMessages[MsgNumberKeysOnly];
  const QString hex = LogMessages[MsgHexKeysOnly];
  const QString alnum = LogMessages[MsgAlnumKeysOnly];
  struct Case {
    const char* field;
    QString typed;
    const char* shown;
    QStringList log;
  };
  const Case cases[] = {
      {"address5", "2a0", "20", {AddressInvalidText(5), numbers}},
      {"pubboxlength0", "1.", "1", {numbers}},
      {"TxtPagerNumber", "12-3", "123", {numbers}},
      {"password", QString::fromUtf8("9é5"), "95", {numbers}},
      {"lcdholdtime", " 1", "1", {numbers}},
      {"tonepatternA", "bg0F", "B0F", {hex}},
      {"tonepatternUcall", QString::fromUtf8("Aü"), "A", {hex}},
      {"serial", "Ab-9", "Ab9", {alnum}},
      {"serial", QString::fromUtf8("xß"), "x", {alnum}},
      {"overheatVoltage", "0xq", "0x", {}},
      {"overheatVoltage", "Xf", "Xf", {}},
      {"channelfreq", "4.", "4", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    f.widget(c.field)->setEnabled(true); // folder lengths open with their folder
    Type(c.field, "");
    const qsizetype mark = Log().size();
    Keys(f.edit(c.field), c.typed);
    EXPECT_EQ(Text(c.field), c.shown);
    EXPECT_EQ(LogSince(mark), c.log);
  }
}

// A letter typed with Alt, Meta or AltGr held is text the field would
// insert: every filter judges it like any other key.
TEST_F(FieldRules, ModifiedLettersMeetTheFilters)
{
  // The hardware page's fields are in the window only in Repair.
  form.Repair1->setChecked(true);
  const char* fields[] = {"address5",
                          "pubboxlength0",
                          "TxtPagerNumber",
                          "lcdholdtime",
                          "contrast",
                          "rangetime",
                          "bs1",
                          "bs3",
                          "password",
                          "tonepatternA",
                          "tonepatternUcall",
                          "channelfreq",
                          "overheatVoltage"};
  const Qt::KeyboardModifiers held[] = {Qt::AltModifier, Qt::MetaModifier,
                                        Qt::ControlModifier | Qt::AltModifier};
  for (const char* name : fields) {
    SCOPED_TRACE(name);
    f.widget(name)->setEnabled(true);
    QLineEdit* edit = f.edit(name);
    tk::SetText(edit, "1"); // room for one more character in every field
    Focus(name);
    edit->end(false);
    const QString before = edit->text();
    for (Qt::KeyboardModifiers modifiers : held) {
      // As the X server sends them: the key's own text with the modifiers.
      QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_Q, QStringLiteral("q"), modifiers);
      QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_Q, QStringLiteral("q"), modifiers);
    }
    EXPECT_EQ(edit->text(), before);
  }
}

TEST_F(FieldRules, BackspaceAndPastePassEveryFilter)
{
  // The hardware page's fields are in the window only in Repair.
  form.Repair1->setChecked(true);
  QGuiApplication::clipboard()->setText("a-");
  struct Case {
    const char* field;
    const char* after; // pasted "a-", then one backspace
  };
  const Case cases[] = {
      {"rangetime", "a"}, {"tonepatternB", "A"}, {"serial", "a"}, {"overheatVoltage", "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Type(c.field, "");
    QLineEdit* edit = f.edit(c.field);
    const qsizetype mark = Log().size();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), c.after);
    EXPECT_TRUE(LogSince(mark).isEmpty());
  }
}

// The third digit brings the separator with it: "457" becomes "457." and the next keys continue
// behind it.
TEST_F(FieldRules, ChannelFrequencyTypingInsertsTheSeparatorAfterThreeDigits)
{
  Type("channelfreq", "457125");
  EXPECT_EQ(Text("channelfreq"), "457.125");
  // Wherever the caret was.
  Type("channelfreq", "45");
  // With the caret at the front a plain insertion would give "845". The expected "458." shows that
  // the digit goes to the end. The key is sent directly because Type would empty the field first.
  f.edit("channelfreq")->setCursorPosition(0);
  QTest::keyClicks(f.edit("channelfreq"), "8");
  EXPECT_EQ(Text("channelfreq"), "458.");
}

TEST_F(FieldRules, ChannelFrequencyLeftSnapsToTheRaster)
{
  struct Case {
    const char* typed;
    const char* shown;
  };
  // Results lie on multiples of 0.025 MHz. 457.01 is 0.010 above 457.000 and 0.015 below 457.025,
  // so it goes down; 457.02 is nearer to 457.025 and goes up. 520 must stay last, since the image
  // byte checked after the loop belongs to the frequency left last.
  const Case cases[] = {{"457", "457.00000"},
                        {"45701", "457.00000"},
                        {"45702", "457.02500"},
                        {"45712", "457.12500"},
                        {"520", "520.00000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndLeave("channelfreq", c.typed);
    EXPECT_EQ(Text("channelfreq"), c.shown);
  }
  const uint8_t* pll = f.image.outgoing() + 256;
  // The mask 0xF3 leaves bits 2 and 3 out of the comparison.
  EXPECT_EQ(pll[0] & 0xF3, 0x02); // 25 kHz, prescaler 2 at 520 MHz
}

TEST_F(FieldRules, CompletionOnLeavingToTheFieldWidth)
{
  struct Case {
    const char* field;
    const char* typed;
    const char* completed;
  };
  // Filling is on the right, with zeros for the tone pattern and the password and with spaces for
  // the others. A leading space, as in " HI", is kept.
  const Case cases[] = {
      {"tonepatternC", "F", "F000"},
      {"password", "12", "1200"},
      {"serial", "AB12", "AB12    "},
      {"hellomsg1", " HI", " HI           "},
      {"otaKillMsg", "OFF", "OFF                                     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TypeAndLeave(c.field, c.typed);
    EXPECT_EQ(Text(c.field), c.completed);
  }
  // A folder title can take the focus only once its folder is open, so a message type is picked
  // and the first folder checked beforehand.
  Pick("msgtype1", 1);
  Click("pubboxact0");
  TypeAndLeave("pubbox0", "AB");
  EXPECT_EQ(Text("pubbox0"), "AB       ");
}

TEST_F(FieldRules, ContrastIsCorrectedIntoItsRange)
{
  // The field starts disabled, and a disabled field cannot take the focus that TypeAndLeave needs.
  Click("contrastUnlock");
  ASSERT_TRUE(f.widget("contrast")->isEnabled());
  struct Case {
    const char* typed;
    const char* after;
  };
  // The range is 1 to 63. A value inside it keeps its spelling, so "05" stays, while "00" counts
  // as 0 and is replaced by "1".
  const Case cases[] = {{"99", "63"}, {"64", "63"}, {"63", "63"}, {"0", "1"},
                        {"00", "1"},  {"05", "05"}, {"1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndLeave("contrast", c.typed);
    EXPECT_EQ(Text("contrast"), c.after);
  }
  const qsizetype mark = Log().size();
  // An empty field has no value to correct, so it is reported and the focus returns to it.
  TypeAndLeave("contrast", "");
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgEnterValidNumber]});
  EXPECT_TRUE(f.widget("contrast")->hasFocus());
}

TEST_F(FieldRules, EmptyContrastOrBsFieldStopsTheCallerEvenWhenDisabled)
{
  tk::SetText(f.edit("contrast"), "");
  ASSERT_FALSE(f.widget("contrast")->isEnabled());
  qsizetype mark = Log().size();
  // Called directly, because a disabled field is not left by the user. The false result is what
  // tells the caller to stop.
  EXPECT_FALSE(ContrastExit(f));
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgEnterValidNumber]});

  tk::SetText(f.edit("bs3"), "");
  mark = Log().size();
  // Leaving bs1 compares it with bs3, so an empty bs3 stops this rule too, and bs1 keeps its text.
  EXPECT_FALSE(Bs1Exit(f));
  EXPECT_EQ(Text("bs1"), "30");
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgEnterValidNumber]});
  tk::SetText(f.edit("bs3"), "31");
  EXPECT_TRUE(Bs1Exit(f));
  EXPECT_TRUE(Bs3Exit(f));
}

TEST_F(FieldRules, LcdHoldTimeCapsAndOpensTheOnOffTimesOnlyAtZero)
{
  Type("lcdholdtime", "30");
  EXPECT_EQ(Text("lcdholdtime"), "30");
  // The cap acts while typing: the third key would make 300, which becomes 255 without leaving the
  // field.
  QTest::keyClicks(f.edit("lcdholdtime"), "0");
  EXPECT_EQ(Text("lcdholdtime"), "255") << "at the third key";

  Type("lcdholdtime", "0");
  EXPECT_TRUE(f.widget("lcd_on_time")->isEnabled());
  EXPECT_TRUE(f.widget("lcd_off_time")->isEnabled());
  // Items other than the first are picked so that the later return to index 0 can be seen.
  Pick("lcd_on_time", 3);
  Pick("lcd_off_time", 8);
  Focus("lcdholdtime");
  // The caret goes behind the 0, so the 5 makes "05". Its value is no longer zero, which closes
  // both lists and resets them.
  QTest::keyClick(f.edit("lcdholdtime"), Qt::Key_End);
  QTest::keyClicks(f.edit("lcdholdtime"), "5");
  EXPECT_EQ(Text("lcdholdtime"), "05");
  EXPECT_FALSE(f.widget("lcd_on_time")->isEnabled());
  EXPECT_EQ(f.list("lcd_on_time")->currentIndex(), 0);
  EXPECT_EQ(f.list("lcd_off_time")->currentIndex(), 0);

  const qsizetype mark = Log().size();
  TypeAndLeave("lcdholdtime", "");
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgEnterValidNumber]});
  EXPECT_TRUE(f.widget("lcdholdtime")->hasFocus());
}

TEST_F(FieldRules, RangeTimeIsCappedOnlyForFirmwareBelowThree)
{
  struct Case {
    int firmware;
    const char* text;
    const char* after;
  };
  // Below firmware 3 the limit is 255. From 3 on 600 stays, and an empty field becomes "30" either
  // way.
  const Case cases[] = {{2, "600", "255"}, {2, "255", "255"}, {3, "600", "600"},
                        {4, "999", "999"}, {2, "", "30"},     {3, "", "30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firmware << " " << c.text);
    f.PagerFirmwareMajor = uint8_t(c.firmware);
    tk::SetText(f.edit("rangetime"), c.text);
    RangeTimeExit(f);
    EXPECT_EQ(Text("rangetime"), c.after);
  }
}

TEST_F(FieldRules, BsOneStaysBelowBsThree)
{
  // The decoder group stays hidden, so these rules run from the save and write paths.
  struct Case {
    const char* bs1;
    const char* bs3;
    bool leaveBs1;
    const char* bs1After;
    const char* bs3After;
  };
  // The field being left gives way: with 40 and 35, leaving bs1 makes it 35 - 1 = 34, and leaving
  // bs3 makes it 40 + 1 = 41. Either exit also brings both fields into range, raising a bs1 of 1
  // to 2 and lowering a bs3 of 99 to 62.
  const Case cases[] = {
      {.bs1 = "40", .bs3 = "35", .leaveBs1 = true, .bs1After = "34", .bs3After = "35"},
      {.bs1 = "40", .bs3 = "35", .leaveBs1 = false, .bs1After = "40", .bs3After = "41"},
      {.bs1 = "1", .bs3 = "31", .leaveBs1 = true, .bs1After = "2", .bs3After = "31"},
      {.bs1 = "1", .bs3 = "31", .leaveBs1 = false, .bs1After = "2", .bs3After = "31"},
      {.bs1 = "30", .bs3 = "99", .leaveBs1 = true, .bs1After = "30", .bs3After = "62"},
      {.bs1 = "30", .bs3 = "99", .leaveBs1 = false, .bs1After = "30", .bs3After = "62"},
      {.bs1 = "61", .bs3 = "3", .leaveBs1 = true, .bs1After = "2", .bs3After = "3"},
      {.bs1 = "61", .bs3 = "3", .leaveBs1 = false, .bs1After = "61", .bs3After = "62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bs1 << "/" << c.bs3 << (c.leaveBs1 ? " bs1" : " bs3"));
    tk::SetText(f.edit("bs1"), c.bs1);
    tk::SetText(f.edit("bs3"), c.bs3);
    // A correction still returns true; it does not stop the caller as an empty field does.
    EXPECT_TRUE(c.leaveBs1 ? Bs1Exit(f) : Bs3Exit(f));
    EXPECT_EQ(Text("bs1"), c.bs1After);
    EXPECT_EQ(Text("bs3"), c.bs3After);
  }
}

TEST_F(FieldRules, Interlocks)
{
  Click("contrastUnlock");
  EXPECT_TRUE(f.widget("contrast")->isEnabled());
  Click("contrastUnlock");
  EXPECT_FALSE(f.widget("contrast")->isEnabled());

  Pick("repeatcallcheck", 2);
  EXPECT_FALSE(f.widget("repeatcallreject")->isEnabled());
  Pick("repeatcallcheck", 1);
  EXPECT_TRUE(f.widget("repeatcallreject")->isEnabled());
  // Selecting by program leaves the reject box enabled, although the same item picked by the user
  // disabled it above.
  tk::SelectItem(f.list("repeatcallcheck"), 2); // a program path runs no rule
  EXPECT_TRUE(f.widget("repeatcallreject")->isEnabled());

  Click("privateFunControl");
  EXPECT_FALSE(f.widget("delMenu")->isEnabled());
  EXPECT_FALSE(f.widget("delall_w_unread")->isEnabled());
  // Here the rule does follow a change made by program, unlike the list above.
  tk::SetChecked(f.check("privateFunControl"), true);
  EXPECT_TRUE(f.widget("delMenu")->isEnabled());
  EXPECT_TRUE(f.widget("delall_w_unread")->isEnabled());

  // The OTA-kill state can be cleared but not set by the user.
  QCheckBox* kill = f.check("otaKillCmd");
  // Clearing the box also disables it, so the user cannot tick it again.
  kill->setEnabled(true);
  tk::SetChecked(kill, true);
  EXPECT_TRUE(kill->isEnabled());
  Click("otaKillCmd");
  EXPECT_FALSE(kill->isChecked());
  EXPECT_FALSE(kill->isEnabled());
}
