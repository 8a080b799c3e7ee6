// Every field of the main window after start-up, checked against the
// documented defaults: kind, items, default, maximum length, hint, state.

#include "app/main_window.h"
#include "base/toolkit.h"
#include "settings/field_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Bit flags, tested one by one in ExpectState. On is zero, so it means that neither bit is set.
// Hide alone expects a field that is hidden yet still enabled, as for urgcalltype; a field
// expected to be both would need Off | Hide.
enum State : unsigned { On = 0, Off = 1, Hide = 2 }; // enabled and shown / disabled / hidden

// Filled by position in the tables below. maxLength and state both accept small integers, so
// swapping them in a row still compiles and shows up only as a failing check.
struct TextCase {
  QString name;
  QString text;
  int maxLength;
  unsigned state;
  QString hint;
};

// items is the whole list in display order, and index is the zero-based position selected at
// start-up, so 1 in the alerttime row means "8 sec".
struct ListCase {
  QString name;
  QStringList items;
  int index;
  unsigned state;
  QString hint;
};

// caption is compared as an exact string: an empty caption and a single space are different
// expectations.
struct CheckCase {
  QString name;
  QString caption;
  bool checked;
  unsigned state;
  QString hint;
};

// Each letter is appended to a name stem to form the per-address fields. One more letter here
// would demand eight more fields in each of three families: CapcodeNToneX, addrNformatX and
// UrgentCallNX.
const QString kTones = "ABCD";

// Builds the expectations for the line edits: 19 written out, 7 for each of the 8 addresses and 2
// for each of the 16 folders, 107 in all. The coverage test uses the same names, so a text field
// added to the field table needs a case here too.
std::vector<TextCase> TextCases()
{
  // Leading and trailing spaces are part of the expected text. The hellomsg1 default fills its 14
  // characters only with the space at either end.
  std::vector<TextCase> cases = {
      {"TxtPagerNumber", "00000000", 8, On, ""},
      {"hellomsg1", " KALMO PAGING ", 14, On, ""},
      {"tonepatternA", "FFFC", 4, On, ""},
      {"tonepatternB", "CFFC", 4, On, ""},
      {"tonepatternC", "CCC0", 4, On, ""},
      {"tonepatternD", "264C", 4, On, ""},
      {"tonepatternPon", "A000", 4, On, ""},
      {"tonepatternLcell", "8000", 4, On, ""},
      {"tonepatternUcall", "D1B1", 4, On, ""},
      {"lcdholdtime", "20", 3, On, "1-255 sec, 0=always on"},
      {"contrast", "10", 2, Off, "range 01-63"},
      {"rangetime", "240", 3, On, "0: always on"},
      {"channelfreq", "457.00000", 9, On, ""},
      {"otaKillMsg", "PAGER DISABLED! CALL SERVICE PROVIDER!  ", 40, On, ""},
      {"password", "9530", 4, On, ""},
      {"serial", "00000000", 8, On, ""},
      {"overheatVoltage", "0xB6", 4, On, ""},
      {"bs1", "30", 2, On, "range 2 - 61"},
      {"bs3", "31", 2, On, "range 3 - 62"},
  };
  for (int n = 1; n <= 8; ++n) {
    // The defaults are 8 apart: address1 is 2004000, address2 is 2004008 and address8 is 2004056.
    // All are multiples of 8, so the remainder by 8 is 0 for each, the same as the "0" expected in
    // the matching frame field.
    cases.push_back(
        {QString("address%1").arg(n), QString::number(2004000 + 8 * (n - 1)), 7, On, ""});
    cases.push_back({QString("frame%1").arg(n), "0", 1, Off, ""});
    cases.push_back({QString("Capcode%1Name").arg(n), "", 16, On, ""});
    for (QChar x : kTones)
      cases.push_back({QString("Capcode%1Tone%2").arg(n).arg(x), "", 16, On, ""});
  }
  for (int k = 0; k < 16; ++k) {
    // Folder names end in one upper-case hex digit. The case matters, because the coverage test
    // compares names exactly: k = 10 has to give "A", not "a".
    const QString K = QString::number(k, 16).toUpper();
    // The name counts in hex but the text in two-digit decimal: k = 10 gives pubboxA with "FOLDER
    // 10", and k = 15 gives pubboxF with "FOLDER 15". The padding keeps each text at 9 characters,
    // which is also the maximum length.
    cases.push_back({"pubbox" + K, QString("FOLDER %1").arg(k, 2, 10, QChar('0')), 9, Off, ""});
    cases.push_back({"pubboxlength" + K, "1", 2, Off, ""});
  }
  return cases;
}

// Builds the expectations for the drop-down lists: 32 written out and 6 for each of the 8
// addresses, 80 in all.
std::vector<ListCase> ListCases()
{
  const QStringList seconds = {"Disabled", "1s", "2s", "3s", "4s", "5s", "6s", "7s", "8s"};
  // Positions count, not only texts: lcd_tc repeats "Reserved", so its entries can be told apart
  // only by index. To check a default, count from zero; language 7 is "U.K.".
  std::vector<ListCase> cases = {
      {"lcd_on_time", seconds, 0, Off, ""},
      {"lcd_off_time", seconds, 0, Off, ""},
      {"dateformat", {"DD/MM/YY", "MM/DD/YY", "YY/MM/DD"}, 0, On, ""},
      {"autospace", {"Disabled", "Enabled"}, 1, On, ""},
      {"msgdisptime", {"4 sec", "8 sec", "16 sec", "32 sec", "64 sec"}, 2, On, ""},
      {"alerttime",
       {"4 sec", "8 sec", "16 sec", "32 sec", "64 sec", "120 sec", "Endless"},
       1,
       On,
       ""},
      {"lowcell", {"0 sec", "16 sec"}, 1, On, ""},
      {"pubcallno", {"Visible", "Invisible"}, 0, On, ""},
      {"baudrate", {"512 bps", "1200 bps", "2400 bps"}, 0, On, ""},
      {"polarity", {"Normal", "Inverse"}, 0, On, ""},
      {"channelspace", {"25 kHz", "20 kHz", "12.5 kHz", "10 kHz", "6.25 kHz", "5 kHz"}, 0, On, ""},
      {"backlight", {"9:1", "7:3", "5:5", "3:7"}, 1, On, ""},
      {"delMenu", {"Protect, del, del all", "Del all, del, protect"}, 1, On, ""},
      {"urgcallmode", {"Normal", "Continuous"}, 0, On, ""},
      {"urgcalltype", {"A tone", "B tone", "C tone", "D tone"}, 0, Hide, ""},
      {"pubfoldermode", {"Continuous", "Discontinuous"}, 0, On, ""},
      {"repeatcallcheck", {"CT independent", "CT dependent", "Disable"}, 0, On, ""},
      {"repeatcallreject", {"Disabled", "1-2 min", "2-3 min", "5-6 min", "10-11 min"}, 0, On, ""},
      {"numset", {"0-9,'NL'U'SP'-][", "0-9,ABCDE'SP'"}, 0, On, ""},
      {"language",
       {"U.S.", "GERMAN", "SWISS", "FRENCH", "SWEDEN", "PORTUGAL", "SPAIN", "U.K.", "ITALY",
        "DENMARK/NORWAY"},
       7,
       On,
       ""},
      {"menulanguage",
       {"English", "German", "French", "Swedish", "Danish", "Norwegian", "Portuguese", "Spanish",
        "Italian", "Finnish", "Dutch"},
       0,
       On,
       ""},
      {"cmbNameDisplay", {"Address name", "Tone name", "Nothing"}, 2, On, ""},
      {"pll", {"SM5170", "FS8170", "FS8108"}, 0, On, ""},
      {"lcddrv", {"SD1815"}, 0, Off, ""},
      {"lcd_opa", {"3", "4", "5", "6", "7"}, 2, On, ""},
      {"lcd_fosc",
       {"60.6 Hz", "63.6 Hz", "68.5 Hz", "72.5 Hz", "74.4 Hz", "79.9 Hz", "89.3 Hz", "98.3 Hz"},
       0,
       On,
       ""},
      {"lcd_tc",
       {"-0.01%/C", "Reserved", "-0.15%/C", "Reserved", "-0.2%/C", "Reserved", "Reserved",
        "-0.3%/C"},
       0,
       On,
       ""},
      {"lcd_bias", {"00", "01", "10"}, 2, On, ""},
      {"decoder", {"SM8212"}, 0, Off, ""},
      {"error_rate",
       {"1 CNT", "2 CNT", "3 CNT", "4 CNT", "5 CNT", "6 CNT", "7 CNT", "8 CNT"},
       1,
       On,
       "Preamble mode rate error detection"},
      {"clko", {"76.8 kHz", "38.4 kHz", "Off"}, 2, On, ""},
      {"filter_strength", {"1", "2", "3", "4", "Off"}, 1, On, ""},
  };
  // One hint for each address, read with n - 1: msgtype1 has none and msgtype2 takes the second
  // entry. The loop below reads up to index 7, so the array must keep eight entries.
  const char* msgtypeHints[] = {"",
                                "Select Private will disable message folder 1-4",
                                "Select Private will disable message folder 5-8",
                                "Select Private will disable message folder 9-12",
                                "Select Private will disable message folder 9-12",
                                "Select Private will disable message folder 9-12",
                                "Select Private will disable message folder 9-12",
                                "Select Private will disable message folder 9-12"};
  for (int n = 1; n <= 8; ++n) {
    cases.push_back(
        {QString("autoinc%1").arg(n), {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, 0, On, ""});
    cases.push_back(
        {QString("msgtype%1").arg(n), {"Private", "Public"}, 0, On, msgtypeHints[n - 1]});
    for (QChar x : kTones)
      cases.push_back({QString("addr%1format%2").arg(n).arg(x),
                       {"Numeric", "Alpha", "Disable", "Tone"},
                       1,
                       On,
                       ""});
  }
  return cases;
}

// Builds the expectations for the check boxes: 22 written out, 6 for each of the 8 addresses and
// 16 for the folders, 86 in all.
std::vector<CheckCase> CheckCases()
{
  std::vector<CheckCase> cases = {
      {"contrastUnlock", "LCD contrast", false, On, ""},
      {"privateFunControl", "Del menu", true, On, ""},
      {"capcodeNameDisplay", "Use address names in menu", false, On, ""},
      {"msgInfoMode", "Message info mode", false, On, ""},
      {"autobacklight", "Auto backlight", false, On, ""},
      {"delall_w_unread", "Del all includes unread messages", true, On, ""},
      {"handProgram", "Hand programming", true, On, ""},
      {"method28a", "Individually assigned urgent calls", true, On, ""},
      {"unreadRemind", "Remind alert", false, On, ""},
      {"ota", "Public folder OTA disable", false, Hide, "Can be control by OTA +++ or --- command"},
      {"qsound", "Quiet sound", false, On, ""},
      {"outrangespecial", "Out of range special display", false, On, ""},
      {"lowbatteryspecial", "Special low battery option", false, On, ""},
      {"chargerBeepRemind", "Beep when charger loses power", true, On, ""},
      {"lockVibrate", "Lock alert mode to vibrator", false, On, ""},
      {"rejectBadMsg", "Reject corrupted private messages", false, On, ""},
      {"mostRecentMsg", "Most recent message mode", false, On, ""},
      {"showPowerOffMenu", "Show power off menu", true, On, ""},
      {"useInternalBuzzer", "Use pager buzzer when charging", false, On, ""},
      {"otaKillCmd", "Reception disabled (OTA-kill)", false, Off, ""},
      {"bs2_option", "BS2 mid-adj", false, On, ""},
      {"end_of_msg", "end_of_msg", false, On, ""},
  };
  for (int n = 1; n <= 8; ++n) {
    cases.push_back({QString("addr%1en").arg(n), QString("[%1]").arg(n), true, On, ""});
    cases.push_back({QString("permission%1").arg(n), " ", false, On, ""});
    for (QChar x : kTones)
      cases.push_back({QString("UrgentCall%1%2").arg(n).arg(x), "", false, On, ""});
  }
  // The caption counts from 1 in decimal while the name counts from 0 in hex: k = 10 gives
  // pubboxactA with the caption "[11]".
  for (int k = 0; k < 16; ++k)
    cases.push_back({"pubboxact" + QString::number(k, 16).toUpper(), QString("[%1]").arg(k + 1),
                     false, Off, ""});
  return cases;
}

// GoogleTest makes a new fixture for each test, so every test starts with a freshly built window
// and edits made in one cannot reach another. form has to be declared before f, because members
// are initialised in that order and f refers into form.
class FieldDefaults : public ::testing::Test {
protected:
  TForm1 form;
  Fields& f = form.fields();

  // Uses isHidden() rather than isVisible(), which is also false for a child whose window is not
  // shown. isEnabled() does depend on the parents, so On also requires the enclosing widgets to be
  // enabled.
  void ExpectState(QWidget* w, unsigned state, const QString& hint)
  {
    EXPECT_EQ(w->isEnabled(), !(state & Off));
    EXPECT_EQ(w->isHidden(), bool(state & Hide));
    EXPECT_EQ(w->toolTip(), hint);
  }
};

} // namespace

TEST_F(FieldDefaults, TextFields)
{
  const auto cases = TextCases();
  for (const TextCase& c : cases) {
    // Adds the field name to any failure in this round, including those raised inside ExpectState,
    // whose own line number would not tell which field was meant.
    SCOPED_TRACE(c.name.toStdString());
    QLineEdit* e = f.edit(c.name);
    EXPECT_EQ(e->text(), c.text);
    EXPECT_EQ(tk::MaxLength(e), c.maxLength);
    ExpectState(e, c.state, c.hint);
  }
  // Pins the padded length by itself: the two trailing spaces bring the message to its full 40
  // characters, and they are easily lost when the table is edited.
  EXPECT_EQ(f.edit("otaKillMsg")->text().size(), 40);
  EXPECT_TRUE(f.edit("frame1")->isReadOnly());
}

TEST_F(FieldDefaults, DropDownLists)
{
  const auto cases = ListCases();
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QComboBox* l = f.list(c.name);
    QStringList items;
    // Collects the items in order, so a missing, extra or moved entry fails the comparison below.
    for (int i = 0; i < l->count(); ++i)
      items << l->itemText(i);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(l->currentIndex(), c.index);
    EXPECT_FALSE(l->isEditable());
    ExpectState(l, c.state, c.hint);
  }
  // The limits equal the item counts, 10 and 11, so each list can open without scrolling. Qt shows
  // 10 by default, so menulanguage needs its limit raised.
  EXPECT_GE(f.list("language")->maxVisibleItems(), 10);
  EXPECT_GE(f.list("menulanguage")->maxVisibleItems(), 11);
}

TEST_F(FieldDefaults, CheckBoxes)
{
  const auto cases = CheckCases();
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    QCheckBox* b = f.check(c.name);
    EXPECT_EQ(b->text(), c.caption);
    EXPECT_EQ(b->isChecked(), c.checked);
    ExpectState(b, c.state, c.hint);
  }
}

TEST_F(FieldDefaults, EveryControlIsCoveredAndNamedOnce)
{
  // The hardware page is in the window only in Repair.
  form.Repair1->setChecked(true);
  QSet<QString> expected;
  for (const auto& c : TextCases())
    expected << c.name;
  for (const auto& c : ListCases())
    expected << c.name;
  for (const auto& c : CheckCases())
    expected << c.name;
  QSet<QString> built;
  for (const FieldDescriptor& d : FieldTable()) {
    if (d.kind == FieldKind::Text || d.kind == FieldKind::List || d.kind == FieldKind::Check) {
      EXPECT_FALSE(built.contains(d.name)) << d.name.toStdString();
      built << d.name;
    }
    EXPECT_EQ(form.findChildren<QWidget*>(d.name).size(), 1) << d.name.toStdString();
  }
  EXPECT_EQ(built, expected);
}

TEST_F(FieldDefaults, NamedLabelsAndButtons)
{
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"LblPagerNumber", "Pager number:"},
      {"LblInfoRWPager", "Pager"},
      {"LblUrgentCallA", "UC"},
      {"LblUrgentCallD", "UC"},
      {"LblUrgentCallType", "Urgent call type"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.label(c.name)->text(), QString(c.text)) << c.name;
  EXPECT_TRUE(f.label("LblInfoRWPager")->isHidden());
  // The ampersand is part of the text and marks the shortcut letter. Both widgets must remain
  // buttons, because the cast yields null for any other type.
  EXPECT_EQ(qobject_cast<QAbstractButton*>(f.widget("Preview"))->text(), "&Preview and Print");
  EXPECT_EQ(qobject_cast<QAbstractButton*>(f.widget("read_write_stop"))->text(), "&Stop");
  EXPECT_TRUE(f.widget("read_write_stop")->isHidden());
  EXPECT_TRUE(f.widget("ProgressBar1")->isHidden());
}

TEST_F(FieldDefaults, FontsOfTheFixedPitchFieldsTheNoticeAndTheLog)
{
  // What the user sees of a fixed pitch: every glyph one advance wide. (A
  // monospace family may not say it is fixed-pitch: QFontInfo's flag is
  // false for some that are.)
  for (const char* name : {"pubbox0", "pubboxF", "password", "serial", "hellomsg1", "numset"}) {
    SCOPED_TRACE(name);
    const QFontMetricsF metrics(f.widget(name)->font());
    // The width of "0" is the reference. The characters compared with it include narrow, wide and
    // blank ones, whose widths would differ in a proportional font.
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
    for (const QChar c : QStringLiteral("iW.M1 "))
      EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(c), advance) << QString(c).toStdString();
  }
  const QFont hello = f.widget("hellomsg1")->font();
  EXPECT_TRUE(hello.bold());
  // Compares with another field instead of a fixed size, so the test does not depend on the
  // default font size of the machine.
  EXPECT_GT(hello.pointSizeF(), f.widget("serial")->font().pointSizeF());

  QLabel* notice = f.label("LblInfoRWPager");
  EXPECT_TRUE(notice->font().bold());
  // pointSize() is -1 for a font sized in pixels, so this also requires the size to be set in
  // points.
  EXPECT_EQ(notice->font().pointSize(), 16);
  EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(Qt::red));
  // The log's colour is read from the Text role, which Qt uses for the contents of input widgets,
  // whereas a label draws with WindowText.
  EXPECT_EQ(f.widget("Memo1")->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(FieldDefaults, ToneFieldsAreUpperCase)
{
  for (const char* name : {"tonepatternA", "tonepatternD", "tonepatternPon", "tonepatternUcall"}) {
    SCOPED_TRACE(name);
    // Sets the text from code rather than by typing, so the upper case must hold for loaded values
    // as well. The sample has four characters, the most these fields take, and its digit must come
    // through unchanged.
    tk::SetText(f.edit(name), "ab1c");
    EXPECT_EQ(f.edit(name)->text(), "AB1C");
  }
}
