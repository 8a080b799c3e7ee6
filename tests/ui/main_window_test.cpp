// Start-up, menus, Help > Repair and About, dropped files, the window itself.

#include "app/main_window.h"
#include "app/window_memory.h"
#include "base/log_messages.h"
#include "form_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace {

// Records the files that reach the loader instead of loading them.
class RecordingForm : public TForm1 {
public:
  QStringList loads;
  // Overrides the loader, so the paths used in the tests need not exist.
  void LoadSettingsFile(const QString& path) override { loads << path; }
};

// Serves the tests that build a form without the fixture. Splitting an empty text gives one empty
// string, so the list has at least one entry.
QStringList LogLines(TForm1& form)
{
  return form.fields().widget("Memo1")->property("plainText").toString().split('\n');
}

} // namespace

TEST(StartUp, WindowOpensWithTheVersionLineTitleAndSettingsTab)
{
  TForm1 form;
  EXPECT_EQ(LogLines(form), QStringList{AboutText});
  // The title with its place for the modified mark, which nothing set yet.
  EXPECT_EQ(form.windowTitle(), "[*]" + QString(AppTitle));
  EXPECT_FALSE(form.isWindowModified());
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), AppTitle);

  // Hardware is a tab only while Help > Repair is ticked.
  QTabWidget* pages = form.PageControl1;
  EXPECT_EQ(pages->tabPosition(), QTabWidget::West);
  const QStringList tabs = {"Addresses", "Folders", "Settings", "Hardware"};
  const QStringList sheets = {"TabSheet1", "TabSheet4", "TabSheet2", "TabSheet3"};
  for (const int shown : {3, 4}) {
    ASSERT_EQ(pages->count(), shown);
    for (int i = 0; i < shown; ++i) {
      EXPECT_EQ(pages->tabText(i), tabs[i]);
      EXPECT_EQ(pages->widget(i)->objectName(), sheets[i]);
    }
    EXPECT_EQ(pages->currentIndex(), 2);
    form.Repair1Click();
  }
  ASSERT_EQ(pages->count(), 3);
  // Out of the window while hidden: neither a tab nor a part of the window.
  EXPECT_EQ(form.findChild<QGroupBox*>("hw_pll"), nullptr);

  // Only the PLL group of the hardware tab can ever appear.
  form.Repair1Click();
  for (const char* hidden : {"hw_misc", "hw_lcddrv", "hw_decoder"})
    EXPECT_TRUE(form.findChild<QGroupBox*>(hidden)->isHidden()) << hidden;
  EXPECT_FALSE(form.findChild<QGroupBox*>("hw_pll")->isHidden());
}

// The check box method28a chooses between a grid of boxes, eight rows by the columns A to D, and
// one common list. One of the two is hidden at a time.
TEST(StartUp, UrgentCallColumnsFollowTheIndividualAssignment)
{
  TForm1 form;
  Fields& f = form.fields();
  // Checks both sides together, so that a state showing the grid and the list at once fails.
  auto expectIndividual = [&](bool individual) {
    for (QChar x : QStringLiteral("ABCD")) {
      EXPECT_EQ(f.label(QStringLiteral("LblUrgentCall") + x)->isHidden(), !individual);
      for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(f.check(QStringLiteral("UrgentCall%1%2").arg(n).arg(x))->isHidden(), !individual);
    }
    EXPECT_EQ(f.list("urgcalltype")->isHidden(), individual);
    EXPECT_EQ(f.label("LblUrgentCallType")->isHidden(), individual);
  };
  expectIndividual(true);

  // Both sides get a value of their own before switching, so that a reset on hiding would show at
  // the end.
  f.check("UrgentCall3B")->setChecked(true);
  f.list("urgcalltype")->setCurrentIndex(2);
  f.check("method28a")->setChecked(false);
  expectIndividual(false);
  f.check("method28a")->setChecked(true);
  expectIndividual(true);
  // Only visibility changes.
  EXPECT_TRUE(f.check("UrgentCall3B")->isChecked());
  EXPECT_EQ(f.list("urgcalltype")->currentIndex(), 2);
}

TEST(StartUp, PointLocaleKeepsTheDefaultFrequency)
{
  // Skipped rather than failed, because the result depends on the locale the test program runs
  // under.
  if (QLocale().decimalPoint() != QStringLiteral("."))
    GTEST_SKIP() << "needs a locale with a decimal point";
  TForm1 form;
  EXPECT_EQ(form.fields().DecimalSeparatorChar, QLatin1Char('.'));
  EXPECT_EQ(form.fields().edit("channelfreq")->text(), "457.00000");
}

// Run by ctest under de_DE.UTF-8.
TEST(CommaLocale, DefaultFrequencyBecomesTheWholeCommaText)
{
  if (QLocale().decimalPoint() != QStringLiteral(","))
    GTEST_SKIP() << "needs a locale with a decimal comma";
  TForm1 form;
  EXPECT_EQ(form.fields().DecimalSeparatorChar, QLatin1Char(','));
  // The number differs from the one in the point locale, 471 instead of 457, so this is not the
  // same default with its separator exchanged.
  EXPECT_EQ(form.fields().edit("channelfreq")->text(), "471,00000");
}

TEST(Menus, CaptionsShortcutsAndStatesAtStart)
{
  TForm1 form;
  const QList<QAction*> bar = form.menuBar()->actions();
  QStringList captions;
  for (QAction* a : bar)
    captions << a->text();
  EXPECT_EQ(captions, (QStringList{"&File", "&Connect", "&Write_To_Pager", "&Read_From_Pager",
                                   "&Series", "&Help"}));
  // Write and Read are commands on the bar itself.
  EXPECT_EQ(form.WriteToPager->menu(), nullptr);
  EXPECT_EQ(form.ReadFromPager->menu(), nullptr);
  EXPECT_FALSE(form.WriteToPager->isEnabled());
  EXPECT_FALSE(form.ReadFromPager->isEnabled());
  EXPECT_FALSE(form.ConnectPager->isVisible());
  EXPECT_EQ(form.ConnectPager->toolTip(), "Connect to Pager");

  const QList<QAction*> file = bar[0]->menu()->actions();
  ASSERT_EQ(file.size(), 9);
  EXPECT_EQ(file[0]->text(), "&Open...");
  EXPECT_EQ(file[0]->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(file[1]->text(), "&Save...");
  EXPECT_EQ(file[1]->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(file[2]->text(), "Open &Recent");
  EXPECT_EQ(file[2]->menu(), form.OpenRecent);
  EXPECT_TRUE(file[3]->isSeparator());
  EXPECT_EQ(file[4]->text(), "Open &backup folder");
  EXPECT_EQ(file[5]->text(), "&Pagers...");
  EXPECT_EQ(file[6]->text(), "S&eries...");
  EXPECT_TRUE(file[7]->isSeparator());
  EXPECT_EQ(file[8]->text(), "E&xit");
  EXPECT_EQ(file[8]->shortcut(), QKeySequence("Ctrl+Q"));

  const QList<QAction*> help = bar[5]->menu()->actions();
  ASSERT_EQ(help.size(), 4);
  EXPECT_EQ(help[0]->text(), "&Repair");
  EXPECT_TRUE(help[0]->isCheckable());
  EXPECT_FALSE(help[0]->isChecked());
  EXPECT_EQ(help[1]->text(), "Record link &trace...");
  EXPECT_TRUE(help[1]->isCheckable());
  EXPECT_FALSE(help[1]->isChecked());
  EXPECT_EQ(help[2]->text(), "&Manual");
  EXPECT_EQ(help[2]->shortcut(), QKeySequence(QKeySequence::HelpContents));
  EXPECT_EQ(help[3]->text(), "&About");

  form.SetTransferMenus(true);
  EXPECT_TRUE(form.WriteToPager->isEnabled());
  EXPECT_TRUE(form.ReadFromPager->isEnabled());
}

// One Repair click changes three things together: the tick in the menu, the number of tabs and the
// enabled state of the PLL list.
TEST(Menus, RepairTogglesTheMarkTheHardwareTabAndThePllChip)
{
  TForm1 form;
  QComboBox* pll = form.fields().list("pll");
  EXPECT_TRUE(pll->isEnabled()); // enabled at start, on a hidden tab

  form.Repair1Click();
  EXPECT_TRUE(form.Repair1->isChecked());
  EXPECT_TRUE(pll->isEnabled());
  EXPECT_EQ(form.PageControl1->count(), 4);

  form.Repair1Click();
  EXPECT_FALSE(form.Repair1->isChecked());
  // Not the state at start: after Repair has been switched off, the list is disabled as well as
  // out of sight.
  EXPECT_FALSE(pll->isEnabled());
  EXPECT_EQ(form.PageControl1->count(), 3);

  // From the menu, as the user picks it.
  form.Repair1->trigger();
  EXPECT_TRUE(form.Repair1->isChecked());
  EXPECT_EQ(form.PageControl1->count(), 4);
  EXPECT_EQ(LogLines(form).size(), 1); // no log line of its own
}

TEST(Menus, AboutAddsTheVersionLineEachTime)
{
  TForm1 form;
  int boxes = 0;
  // Takes the place of showing the dialog, so that the test does not wait for someone to close it,
  // and counts the calls.
  form.SetHelpDialogShower([&](QDialog&) { ++boxes; });
  form.About1Click();
  form.About1->trigger();
  // The first line is from the start of the window; the direct call and the menu action add one
  // each.
  EXPECT_EQ(LogLines(form), (QStringList{AboutText, AboutText, AboutText}));
  EXPECT_EQ(boxes, 2);
}

TEST(Menus, ExitClosesTheWindowAndConnectDoesNothing)
{
  TForm1 form;
  form.show();
  form.ConnectPagerClick();
  // Still the version line alone, so Connect has logged nothing.
  EXPECT_EQ(LogLines(form).size(), 1);
  form.Exit1->trigger();
  EXPECT_FALSE(form.isVisible());
}

TEST(DroppedFiles, OnlyTheFirstReachesTheLoaderWithItsWholePath)
{
  RecordingForm form;
  EXPECT_TRUE(form.acceptDrops());
  // Three files in one drop must lead to a single load, not to three in turn.
  DropFiles(form, {"/tmp/a.bin", "/tmp/b.bin", "/tmp/c.csv"});
  EXPECT_EQ(form.loads, QStringList{"/tmp/a.bin"});

  // With 300 characters in the name, a path held in a short fixed buffer would come out cut.
  const QString longPath = "/tmp/" + QString(300, 'x') + ".bin";
  DropFiles(form, {longPath});
  ASSERT_EQ(form.loads.size(), 2);
  EXPECT_EQ(form.loads[1], longPath) << "a path cut short names another file";

  // Fields do not swallow a drop as text.
  for (const char* name : {"address1", "channelfreq", "Memo1"})
    EXPECT_FALSE(form.fields().widget(name)->acceptDrops()) << name;
}

// A drop is a copy whatever its source proposes: a file manager that
// honours a move would delete the user's file. A source that allows no copy
// is refused.
TEST(DroppedFiles, AreTakenAsCopiesOnly)
{
  RecordingForm form;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/a.bin")});
  const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(QPoint(10, 10), copyOrMove, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDragMoveEvent move(QPoint(12, 12), copyOrMove, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &move);
  EXPECT_EQ(move.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(12, 12), copyOrMove, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(form.loads, QStringList{"/tmp/a.bin"});

  QDragEnterEvent moveOnly(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &moveOnly);
  EXPECT_FALSE(moveOnly.isAccepted());
  QDropEvent moved(QPointF(12, 12), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &moved);
  EXPECT_FALSE(moved.isAccepted());
  EXPECT_EQ(form.loads.size(), 1) << "nothing loaded from a move";
}

TEST(Window, ResizableMaximisableAndAsksForNoMoreThanALaptopScreen)
{
  // A first start: no place remembered.
  window_memory::SetGeometry({});
  // The remembered geometry and splitter state are both emptied before the form is built, or the
  // sizes below would come from an earlier window.
  window_memory::SetSplitterState({});
  TForm1 form;
  form.show();
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
  // The minimum is what the window insists on and the size hint below is what it would like; each
  // has a limit of its own.
  EXPECT_LT(form.minimumSizeHint().width(), 1024);
  EXPECT_LT(form.minimumSizeHint().height(), 600);
  // Its whole content in view takes no more than 1366 x 768 less a title
  // bar and a task bar.
  EXPECT_LE(form.sizeHint().width(), 1366);
  // The 70 pixels are the allowance for the title bar and the task bar.
  EXPECT_LE(form.sizeHint().height(), 768 - 70);
  // Opened within the screen it is on, as large as its content asks there.
  const QRect screen = form.screen()->availableGeometry();
  EXPECT_LE(form.width(), screen.width());
  EXPECT_LE(form.height(), screen.height());
  // The available area of the screen also has to hold the title bar, which the height of the form
  // does not include.
  const int titleBar = form.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &form);
  // Lets pending layout work finish before the size hint is read.
  QCoreApplication::processEvents();
  const QSize asks = form.sizeHint();
  // On a small screen the window cannot have all it asks for, so the smaller of the wish and the
  // screen is required.
  EXPECT_GE(form.width(), std::min(asks.width(), screen.width()));
  EXPECT_GE(form.height(), std::min(asks.height(), screen.height() - titleBar));
  // The page shown at start fits in height on this screen: the window is
  // taller than its content.
  const QWidget* content = form.PageControl1->currentWidget()->findChild<QScrollArea*>()->widget();
  // The content widget inside the scroll area is measured, because the area itself can be smaller
  // than what it scrolls.
  EXPECT_GT(form.height(), content->sizeHint().height());
  // Once the window has reached the height of the screen, the pages may get less than their hint,
  // so this is checked only when there is room to spare.
  if (form.height() < screen.height() - titleBar) {
    EXPECT_GE(form.PageControl1->height(), form.PageControl1->sizeHint().height());
  }
}

TEST(Window, GroupCaptionsAndLabelsBeforeTheirFields)
{
  TForm1 form;
  form.Repair1Click(); // the hardware page in the window
  struct Case {
    const char* group;
    const char* caption;
  };
  const Case groups[] = {
      {"GroupAddresses", "Addresses"}, {"GroupFolders", "Folders"}, {"GroupBox3", "Hello message"},
      {"GroupBox4", "Tone patterns"},  {"hw_pll", "PLL"},           {"hw_misc", "Misc"},
      {"hw_lcddrv", "LCD driver"},     {"hw_decoder", "Decoder"}};
  for (const Case& c : groups)
    EXPECT_EQ(form.findChild<QGroupBox*>(c.group)->title(), c.caption) << c.group;

  const QStringList columns = {"PN",     "Fm", "Auto inc", "Permission", "Msg type", "A Tone", "UC",
                               "B Tone", "UC", "C Tone",   "UC",         "D Tone",   "UC"};
  QStringList shown;
  QList<QLabel*> headers = form.findChild<QGroupBox*>("GroupAddresses")->findChildren<QLabel*>();
  form.show();
  form.PageControl1->setCurrentIndex(0);
  QCoreApplication::processEvents();
  // Column labels in order from left to right along the top row.
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&](QLabel* l) {
                                 return l->isHidden() ||
                                        l->y() != form.fields().label("lblPN")->y();
                               }),
                headers.end());
  std::sort(headers.begin(), headers.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  for (QLabel* l : headers)
    shown << l->text();
  EXPECT_EQ(shown.mid(0, columns.size()), columns);

  struct LabelCase {
    const char* field;
    const char* caption;
  };
  const LabelCase labels[] = {
      {"lcdholdtime", "LCD hold time"},
      {"rangetime", "Out of range delay"},
      {"channelfreq", "Channel freq"},
      {"otaKillMsg", "OTA kill message"},
      {"password", "Passcode:"},
      {"serial", "Serial no."},
      {"language", "Character set"},
      {"bs1", "BS1"},
      {"overheatVoltage", "Overheat voltage"},
      {"tonepatternPon", "Power on"},
  };
  for (const LabelCase& c : labels) {
    QWidget* field = form.fields().widget(c.field);
    const QList<QLabel*> all = form.findChildren<QLabel*>();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](QLabel* l) { return l->buddy() == field; });
    ASSERT_NE(it, all.end()) << c.field;
    EXPECT_EQ((*it)->text(), c.caption) << c.field;
  }
  EXPECT_EQ(form.fields().label("L_rangetimeSec")->text(), "sec");
  EXPECT_EQ(form.fields().label("LblMHz")->text(), "MHz@");
}

TEST(Window, FoldersFillTwoColumnsForEachGroupOfEightRowByRow)
{
  TForm1 form;
  form.show();
  form.PageControl1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  // The names end in one capital hexadecimal digit, so index 10 is pubboxactA. Mapping to the form
  // gives all boxes the same origin, whatever their parents are.
  auto at = [&](int k) {
    return form.fields()
        .widget("pubboxact" + QString::number(k, 16).toUpper())
        ->mapTo(&form, QPoint());
  };
  // [1] [2] / [3] [4] / ... on the left, [9] [10] / [11] [12] / ... on the right.
  auto column = [](int k) { return (k / 8) * 2 + k % 2; };
  // Index 10, shown as [11], gives column (10 / 8) * 2 + 0 = 2 and row 2 / 2 = 1: the third
  // column, second row.
  auto row = [](int k) { return (k % 8) / 2; };
  // Each pair is compared in both orders, which fixes the order of columns and rows as well as
  // their alignment without naming any pixel position.
  for (int a = 0; a < 16; ++a)
    for (int b = 0; b < 16; ++b) {
      SCOPED_TRACE(testing::Message() << "[" << a + 1 << "] and [" << b + 1 << "]");
      EXPECT_EQ(column(a) < column(b), at(a).x() < at(b).x());
      EXPECT_EQ(column(a) == column(b), at(a).x() == at(b).x());
      EXPECT_EQ(row(a) < row(b), at(a).y() < at(b).y());
      EXPECT_EQ(row(a) == row(b), at(a).y() == at(b).y());
    }
}

// The hidden Hardware page is out of every keyboard path until Help >
// Repair shows it.
TEST(Window, TheHiddenHardwarePageIsReachedByNoKey)
{
  TForm1 form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QWidget* hello = form.fields().widget("hellomsg1");
  // Going back from the first page could reach the last one just as going forward could, so both
  // directions are tried.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Tab, Qt::ControlModifier},
              {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
              {Qt::Key_PageDown, Qt::ControlModifier},
              {Qt::Key_PageUp, Qt::ControlModifier}};
  for (const auto& k : keys) {
    SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
    // Each key starts again from the page next to Hardware, with the focus inside that page.
    form.PageControl1->setCurrentIndex(PageSettings);
    hello->setFocus(Qt::MouseFocusReason);
    // Eight presses are more than there are pages, enough to pass the ends of the tab row.
    for (int press = 0; press < 8; ++press) {
      // Sent to whatever has the focus now, since a change of page can move it away from the hello
      // field.
      QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
      EXPECT_NE(form.PageControl1->currentIndex(), PageHardware) << "press " << press;
    }
  }
  // The tab bar's own arrows neither.
  form.PageControl1->setCurrentIndex(PageSettings);
  // With the focus on the bar itself, plain arrow keys change the page; Down is the forward key
  // for tabs placed on the left.
  form.PageControl1->tabBar()->setFocus(Qt::MouseFocusReason);
  for (int press = 0; press < 4; ++press) {
    QTest::keyClick(form.PageControl1->tabBar(), Qt::Key_Down);
    EXPECT_NE(form.PageControl1->currentIndex(), PageHardware);
  }
  EXPECT_FALSE(form.fields().widget("pll")->isVisible());

  form.Repair1Click();
  form.PageControl1->setCurrentIndex(PageSettings);
  hello->setFocus(Qt::MouseFocusReason);
  // The counterpart: the same key from the same page must now arrive, which shows that the presses
  // above do work.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form.PageControl1->currentIndex(), PageHardware) << "shown, it is reached";
  form.Repair1Click();
}

TEST(Menus, OpenBackupFolderShowsTheBackupsInTheFileManager)
{
  QTemporaryDir dir;
  TForm1 form;
  // Points into the temporary directory at a folder that does not exist yet.
  form.session().BackupDirectory = dir.filePath("backups");
  QStringList opened;
  // Records the folder instead of starting a file manager.
  form.SetFolderOpener([&](const QString& folder) {
    opened << folder;
    return true;
  });
  form.OpenBackupFolder->trigger();
  EXPECT_EQ(opened, QStringList{dir.filePath("backups")});
  EXPECT_TRUE(QDir(dir.filePath("backups")).exists()) << "made, so that it can be shown";
}

TEST(StartUp, PagerprogTraceSwitchesTheLinkTraceOn)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("start.txt");
  // The variable has to be set before the form is built, as the trace is opened during
  // construction. It is removed straight afterwards so that later forms do not pick it up.
  qputenv("PAGERPROG_TRACE", path.toLocal8Bit());
  TForm1 form;
  qunsetenv("PAGERPROG_TRACE");
  EXPECT_TRUE(form.RecordLinkTrace->isChecked());
  EXPECT_TRUE(form.trace().IsOpen());
  EXPECT_TRUE(LogLines(form).contains("Recording the link trace in " + path));

  // A FIFO would block the start for ever: refused at once, the window
  // opens without a trace.
  const QString fifo = dir.filePath("fifo");
  // Opening a FIFO for writing normally waits for a reader, and this one has none. A form that
  // simply opened it would hang the test here.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  qputenv("PAGERPROG_TRACE", fifo.toLocal8Bit());
  TForm1 second;
  qunsetenv("PAGERPROG_TRACE");
  // The constructor has returned, so the refusal did not block, and the reason is in the log of
  // the second form.
  EXPECT_FALSE(second.trace().IsOpen());
  EXPECT_TRUE(LogLines(second).contains("Link trace stopped: cannot write " + fifo +
                                        " (not a regular file)."));
}

// A day of series work fills the log; it keeps the newest lines, its
// memory bounded.
TEST(Window, TheLogKeepsTheNewestLinesWithinItsBound)
{
  TForm1 form;
  Fields& f = form.fields();
  // Goes five lines past the limit, on top of the version line that the form wrote at its start.
  for (int i = 0; i < Fields::kLogLinesKept + 5; ++i)
    f.AppendLog(QString::number(i));
  const QStringList lines = LogLines(form);
  EXPECT_EQ(lines.size(), Fields::kLogLinesKept);
  EXPECT_EQ(lines.last(), QString::number(Fields::kLogLinesKept + 4));
  // Six lines had to go: the version line and the numbers 0 to 4. That leaves 5 as the oldest and
  // exactly kLogLinesKept lines in all.
  EXPECT_EQ(lines.first(), "5");
}

// The transfer notice beside the pager number takes its room from the
// start: the pages below keep their height (no scroll bars appear) while a
// transfer shows it.
TEST_F(ShownForm, TheTransferNoticeLeavesThePagesTheirHeight)
{
  QWidget* notice = f.widget("LblInfoRWPager");
  ASSERT_FALSE(notice->isVisible());
  QCoreApplication::processEvents();
  const int before = form.PageControl1->height();
  notice->setVisible(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.PageControl1->height(), before);
}

// The tabs answer Ctrl+Tab and Ctrl+Shift+Tab wherever the focus is (the
// row above the pages, where the window opens, and the log below them), and
// the vertical tab bar answers Up and Down.
TEST_F(ShownForm, TheTabsAreReachedFromTheWholeWindow)
{
  QTabWidget* tabs = form.PageControl1;
  const int count = tabs->count();
  ASSERT_GE(count, 3);
  for (const char* from : {"TxtPagerNumber", "Memo1", "address1"}) {
    SCOPED_TRACE(from);
    QWidget* w = f.widget(from);
    tabs->setCurrentIndex(0);
    for (int i = 0; i < count; ++i)
      if (tabs->widget(i)->isAncestorOf(w))
        tabs->setCurrentIndex(i);
    const int start = tabs->currentIndex();
    w->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(w->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), (start + 1) % count);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), start);
  }
  QTabBar* bar = tabs->tabBar();
  bar->setFocus(Qt::TabFocusReason);
  tabs->setCurrentIndex(0);
  QTest::keyClick(bar, Qt::Key_Down);
  EXPECT_EQ(tabs->currentIndex(), 1);
  QTest::keyClick(bar, Qt::Key_Up);
  EXPECT_EQ(tabs->currentIndex(), 0);
  QTest::keyClick(bar, Qt::Key_Up);
  EXPECT_EQ(tabs->currentIndex(), 0) << "the first stays first";
}

// The question before changed settings are left: mnemonics on its three
// answers, a name that says what it asks, and Return answering Cancel.
TEST(DiscardQuestion, CancelIsTheDefaultAndEachAnswerHasItsKey)
{
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QMessageBox::StandardButton answer;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, QMessageBox::Cancel},
      {Qt::Key_Escape, Qt::NoModifier, QMessageBox::Cancel},
      {Qt::Key_S, Qt::AltModifier, QMessageBox::Save},
      {Qt::Key_D, Qt::AltModifier, QMessageBox::Discard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    QMessageBox box;
    PrepareDiscardQuestion(box);
    EXPECT_EQ(box.accessibleName(), "Save the changed settings?");
    for (QAbstractButton* button : box.buttons())
      EXPECT_TRUE(button->text().contains('&')) << button->text().toStdString();
    QTimer::singleShot(0, &box, [&] {
      box.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : &box, c.key, c.modifiers);
    });
    // Never a hang: a key that does nothing leaves the box open.
    QTimer::singleShot(5000, &box, [&] { box.done(-1); });
    EXPECT_EQ(box.exec(), c.answer);
  }
}
