/*
 * Checks how the tk helpers put text, selections and ticks into Qt widgets, when the rules
 * attached to those widgets run, and how text is converted to numbers. The edit tests share a
 * fixture whose first field is limited to four characters and counts its changes; the other tests
 * build what they need themselves. Program calls and QTest key presses act on the same widget,
 * because several rules treat the two differently. A conversion error thrown inside a rule or a
 * timer ends up at the error reporter, which a recorder replaces for the length of a test.
 */
#include "base/toolkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records what the error report shows while a test runs.
class ReportRecorder {
public:
  // The reporter holds this object's address, so a recorder must stay where it was built and
  // outlive every report. SetErrorReporter hands back the reporter it replaces, which the
  // destructor puts in place again.
  ReportRecorder()
      : previous_(tk::SetErrorReporter([this](const QString& m) { messages.push_back(m); }))
  {
  }
  ~ReportRecorder() { tk::SetErrorReporter(previous_); }
  // Declared before previous_, so the list exists by the time the reporter that fills it is
  // installed.
  std::vector<QString> messages;

private:
  tk::ErrorReporter previous_;
};

struct EditFixture : ::testing::Test {
  QWidget window;
  // Both fields start without a parent; adding them to the layout in SetUp gives them to the
  // window, which deletes them.
  QLineEdit* edit = new QLineEdit;
  QLineEdit* other = new QLineEdit;
  int changes = 0;

  void SetUp() override
  {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    tk::SetMaxLength(edit, 4);
    tk::OnChange(edit, [this] { ++changes; });
  }

  // Keyboard focus needs an active window, so the focus test calls this first.
  void ShowActive()
  {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

} // namespace

TEST_F(EditFixture, ProgramTextRunsTheChangeRuleOnlyOnAChangeAndIsNotCut)
{
  // SetText is not held to the limit of 4: all seven characters stay, as one change.
  tk::SetText(edit, "ABCDEFG");
  EXPECT_EQ(edit->text(), "ABCDEFG");
  EXPECT_EQ(changes, 1);
  tk::SetText(edit, "ABCDEFG");
  EXPECT_EQ(changes, 1);

  // Typing never makes the text longer than it is, nor longer than the limit.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "X");
  EXPECT_EQ(edit->text(), "ABCDEFG");
  // Backspace leaves six characters, still over the limit of 4, so the X typed next is refused as
  // well.
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, "X");
  EXPECT_EQ(edit->text(), "ABCDEF");

  tk::SetText(edit, "AB");
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "CDE");
  EXPECT_EQ(edit->text(), "ABCD");
  EXPECT_EQ(tk::MaxLength(edit), 4);
}

TEST_F(EditFixture, EmptyThenInsertIsTwoChangesAndTheInsertIsCut)
{
  tk::SetText(edit, "ABCDEFG");
  changes = 0;
  // Emptying the field is the first change and inserting the text the second; of the six
  // characters the limit keeps "1234".
  tk::ClearAndInsert(edit, "123456");
  EXPECT_EQ(edit->text(), "1234");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditFixture, UpperCaseFieldHoldsUpperCaseWhoeverSetsIt)
{
  tk::SetUpperCase(edit);
  tk::SetText(edit, "ab");
  EXPECT_EQ(edit->text(), "AB");
  tk::ClearAndInsert(edit, "c0d");
  EXPECT_EQ(edit->text(), "C0D");
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "e");
  EXPECT_EQ(edit->text(), "C0DE");
}

TEST_F(EditFixture, KeyRuleSeesTypedCharactersButNotControlKeysOrPaste)
{
  std::vector<QChar> seen;
  // The rule gets the key by reference and edits it in place. Dropping x leaves the text alone, so
  // three keys seen make only two changes.
  tk::OnKey(edit, [&](QChar& key) {
    seen.push_back(key);
    if (key == QLatin1Char('x'))
      key = QChar(); // dropped
    else if (key == QLatin1Char(','))
      key = QLatin1Char('.'); // replaced
  });
  QTest::keyClicks(edit, "1x,");
  EXPECT_EQ(edit->text(), "1.");
  EXPECT_EQ(changes, 2);
  ASSERT_EQ(seen.size(), 3u);

  seen.clear();
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "1");
  EXPECT_TRUE(seen.empty());

  // The pasted x stays, although the rule would have dropped a typed one.
  QGuiApplication::clipboard()->setText("xy");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "1xy");
  EXPECT_TRUE(seen.empty());
}

TEST_F(EditFixture, ExitRuleRunsWhenTheUserLeavesTheFieldOnly)
{
  int exits = 0;
  tk::OnExit(edit, [&] { ++exits; });
  ShowActive();

  struct Case {
    Qt::FocusReason reason;
    int exitsAfter;
  };
  // exitsAfter is a running total: the first four reasons each add one exit, the other four leave
  // it at 4.
  const Case cases[] = {
      {Qt::TabFocusReason, 1},      {Qt::BacktabFocusReason, 2},      {Qt::MouseFocusReason, 3},
      {Qt::ShortcutFocusReason, 4}, {Qt::OtherFocusReason, 4},        {Qt::PopupFocusReason, 4},
      {Qt::MenuBarFocusReason, 4},  {Qt::ActiveWindowFocusReason, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.reason));
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    other->setFocus(c.reason);
    EXPECT_EQ(exits, c.exitsAfter);
  }

  // A rule putting the focus into a field leaves no exit behind it.
  edit->setFocus(Qt::TabFocusReason);
  tk::SetFocus(other);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(exits, 4);

  // Tab from the keyboard.
  edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(exits, 5);
}

TEST_F(EditFixture, ConversionErrorEndsTheHandlerAndIsReportedOnce)
{
  ReportRecorder reports;
  int converted = 0;
  tk::OnChange(other, [&] {
    tk::StrToInt(other->text());
    ++converted;
  });
  // "1" converts; "1x" throws, which skips the count but leaves the typed text in the field.
  QTest::keyClicks(other, "1x");
  EXPECT_EQ(converted, 1);
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_EQ(reports.messages[0], "'1x' is not a valid integer value");
  EXPECT_EQ(other->text(), "1x");
}

TEST(Toolkit, AConversionErrorCarriesTheWholeTextWithItsControlCharactersWrittenOut)
{
  // The literal is split after \0 because "\03" would be read as one octal escape. The length 6 is
  // passed since the text would otherwise end at the null character.
  const QString text = QString::fromLatin1("12\0"
                                           "3\t\x7f",
                                           6);
  struct Case {
    std::function<void()> convert;
    QString message;
  };
  const Case cases[] = {
      {[&] { tk::StrToInt(text); }, "'12\\x003\\x09\\x7f' is not a valid integer value"},
      {[&] { tk::StrToFloat(text); }, "'12\\x003\\x09\\x7f' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    try {
      c.convert();
      ADD_FAILURE() << "no error for " << c.message.toStdString();
    } catch (const tk::ConvertError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
  }
}

TEST(Toolkit, ExceptionReachingTheEventLoopIsReportedNotFatal)
{
  ReportRecorder reports;
  // A timer of 0 fires inside processEvents, so the error is thrown from the event loop and not
  // from the test's own call.
  QTimer::singleShot(0, [] { throw tk::ConvertError("'' is not a valid integer value"); });
  QCoreApplication::processEvents();
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_EQ(reports.messages[0], "'' is not a valid integer value");
}

TEST(Toolkit, ListSelectionByProgramRunsNoRuleAndOutOfRangeSelectsNothing)
{
  QComboBox list;
  list.addItems({"a", "b", "c"});
  int picks = 0;
  tk::OnPick(&list, [&] { ++picks; });

  tk::SelectItem(&list, 2);
  EXPECT_EQ(list.currentIndex(), 2);
  for (int bad : {3, -1, 255}) {
    // Selects a valid item first, so that the -1 below comes from the bad index and not from the
    // round before.
    tk::SelectItem(&list, 2);
    tk::SelectItem(&list, bad);
    EXPECT_EQ(list.currentIndex(), -1) << bad;
  }
  EXPECT_EQ(picks, 0);

  tk::SelectItem(&list, 0);
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_EQ(picks, 1);

  tk::SetItemText(&list, 1, "B");
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_EQ(list.currentText(), "B");
}

TEST(Toolkit, CheckBoxClickRuleRunsExactlyOnAStateChange)
{
  QCheckBox box;
  int clicks = 0;
  tk::OnClick(&box, [&] { ++clicks; });
  tk::SetChecked(&box, false);
  EXPECT_EQ(clicks, 0);
  tk::SetChecked(&box, true);
  EXPECT_EQ(clicks, 1);
  tk::SetChecked(&box, true);
  EXPECT_EQ(clicks, 1);
  QTest::keyClick(&box, Qt::Key_Space); // the user's click
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(clicks, 2);
}

TEST(Toolkit, IntegerConversion)
{
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The value counts only where ok is true. The long row of nines does not fit an int, and a
  // leading space is refused, not trimmed.
  const Case cases[] = {
      {"0", true, 0},           {"2004000", true, 2004000},
      {"-12", true, -12},       {"+7", true, 7},
      {"0012345", true, 12345}, {"", false, 0},
      {"12a", false, 0},        {" 1", false, 0},
      {"1.5", false, 0},        {"99999999999", false, 0},
      {"-", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(tk::StrToInt(c.text), c.value);
    } else {
      EXPECT_THROW(tk::StrToInt(c.text), tk::ConvertError);
    }
  }
  // Unicode counts these as digits too, so a test for digits in general would let them through.
  EXPECT_THROW(tk::StrToInt(QString::fromUtf8("１２")), tk::ConvertError); // full-width digits
}

TEST(Toolkit, FloatConversionFollowsTheLocaleAndRefusesGroupSeparators)
{
  const QLocale saved;
  QLocale::setDefault(QLocale::c());
  EXPECT_DOUBLE_EQ(tk::StrToFloat("457.00000"), 457.0);
  EXPECT_THROW(tk::StrToFloat("457,00000"), tk::ConvertError);
  EXPECT_THROW(tk::StrToFloat("1,000.5"), tk::ConvertError);
  EXPECT_THROW(tk::StrToFloat("abc"), tk::ConvertError);

  // In German the comma is the decimal sign and the point separates groups, so "475.1" is refused
  // where the C locale would take it.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_DOUBLE_EQ(tk::StrToFloat("471,5"), 471.5);
  EXPECT_THROW(tk::StrToFloat("475.1"), tk::ConvertError);
  QLocale::setDefault(saved);
}
