// The window as a desktop program: it fits small screens, names its fields
// for screen readers, marks unsaved changes and asks before losing them,
// remembers its place, shows its manual.

#include "app/main_window.h"
#include "app/window_memory.h"
#include "base/log_messages.h"
#include "base/version.h"
#include "base/visible_text.h"
#include "form_fixture.h"
#include "registry/registry.h"
#include "settings/field_table.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <memory>
#include <set>

namespace {

// The tab page holding a control, or -1 for the panel above the tabs and
// the log below them.
int TabOf(TForm1& form, QWidget* w)
{
  for (int i = 0; i < form.PageControl1->count(); ++i)
    if (form.PageControl1->widget(i)->isAncestorOf(w))
      return i;
  return -1;
}

std::string Show(const QRect& r)
{
  return QStringLiteral("%1,%2 %3x%4")
      .arg(r.x())
      .arg(r.y())
      .arg(r.width())
      .arg(r.height())
      .toStdString();
}

QScrollArea* ScrollAreaOf(QWidget* w)
{
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p))
      return area;
  return nullptr;
}

} // namespace

TEST(WindowFit, EveryFieldCanBeReachedOnSmallScreens)
{
  struct Case {
    const char* what;
    QSize size;
  };
  // The window at the screen's size, and less a title bar and a panel of
  // 60 pixels.
  const Case cases[] = {
      {"1024 x 768 whole", {1024, 768}},
      {"1024 x 768", {1024, 768 - 60}},
      {"2560 x 1440 at twice the scale", {1280, 720 - 60}},
      {"800 x 600", {800, 600 - 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TForm1 form;
    // The Hardware tab too, as a repair shows it.
    form.Repair1->setChecked(true);
    form.show();
    form.resize(c.size);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.size(), c.size) << "the window's minimum is larger than the screen";
    int reached = 0;
    for (const FieldDescriptor& d : FieldTable()) {
      if (d.kind == FieldKind::Label)
        continue;
      QWidget* w = form.fields().widget(d.name);
      const int tab = TabOf(form, w);
      if (tab >= 0)
        form.PageControl1->setCurrentIndex(tab);
      QCoreApplication::processEvents();
      // Hidden by design (a hidden group, the progress shown only during a
      // transfer): nothing to reach.
      if (!w->isVisible())
        continue;
      QWidget* frame = &form;
      if (QScrollArea* area = ScrollAreaOf(w)) {
        // The whole control, not just a line edit's cursor, as scrolling
        // by hand would bring it.
        const QPoint centre = w->mapTo(area->widget(), w->rect().center());
        area->ensureVisible(centre.x(), centre.y(), w->width() / 2 + 1, w->height() / 2 + 1);
        QCoreApplication::processEvents();
        frame = area->viewport();
      }
      const QRect at(w->mapTo(frame, QPoint(0, 0)), w->size());
      EXPECT_TRUE(frame->rect().contains(at)) << d.name.toStdString() << " out of view at "
                                              << Show(at) << " in " << Show(frame->rect());
      // Smaller than it asks to be only where its size is fixed.
      if (w->minimumWidth() != w->maximumWidth()) {
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << d.name.toStdString() << " squeezed";
      }
      if (w->minimumHeight() != w->maximumHeight()) {
        EXPECT_GE(w->height(), w->minimumSizeHint().height())
            << d.name.toStdString() << " squeezed";
      }
      ++reached;
    }
    EXPECT_GT(reached, 250);
    // The tabs themselves, all four, and the log stay in view.
    for (int i = 0; i < form.PageControl1->count(); ++i) {
      const QRect tab = form.PageControl1->tabBar()->tabRect(i);
      EXPECT_TRUE(form.PageControl1->tabBar()->rect().contains(tab)) << i;
    }
    QWidget* log = form.fields().widget("Memo1");
    EXPECT_TRUE(form.rect().contains(QRect(log->mapTo(&form, QPoint(0, 0)), log->size())));
    // As wide as 1024 pixels, no page scrolls sideways: columns that do not
    // fit side by side stand under each other.
    if (c.size.width() >= 1024) {
      for (int i = 0; i < form.PageControl1->count(); ++i) {
        form.PageControl1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        const auto* area = form.PageControl1->widget(i)->findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0)
            << form.PageControl1->tabText(i).toStdString();
      }
    }
  }
}

// What a screen reader can reach: the accessible tree from the window
// down, without what reports itself invisible.
void Reachable(QAccessibleInterface* face, QList<QAccessibleInterface*>& out)
{
  if (face == nullptr || face->state().invisible)
    return;
  out << face;
  for (int i = 0; i < face->childCount(); ++i)
    Reachable(face->child(i), out);
}

QList<QAccessibleInterface*> Reachable(QWidget& window)
{
  QList<QAccessibleInterface*> out;
  Reachable(QAccessible::queryAccessibleInterface(&window), out);
  return out;
}

TEST(Accessibility, TheHardwarePageIsReachedOnlyInRepair)
{
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QWidget* pll = form.fields().widget("pll");
  QWidget* overheat = form.fields().widget("overheatVoltage");
  for (const bool repair : {false, true, false}) {
    SCOPED_TRACE(repair ? "repair" : "no repair");
    if (form.Repair1->isChecked() != repair)
      form.Repair1Click();
    // The page shown if it can be: without Repair there is none to show.
    form.PageControl1->setCurrentIndex(PageHardware);
    QCoreApplication::processEvents();
    bool tab = false;
    bool chip = false;
    for (QAccessibleInterface* face : Reachable(form)) {
      tab |= face->role() == QAccessible::PageTab && face->text(QAccessible::Name) == "Hardware";
      chip |= face->object() == pll;
    }
    EXPECT_EQ(tab, repair);
    EXPECT_EQ(chip, repair);
    // Nor, hidden, among the window's invisible parts, where an assistive
    // tool could still set its fields.
    bool anywhere = false;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* face) {
      if (face == nullptr)
        return;
      anywhere |= face->object() == overheat;
      for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&form));
    EXPECT_EQ(anywhere, repair);
  }
}

// The pages take the height the window gives them and the log the rest:
// a page that fits shows every field without scrolling, and no empty band
// stands between the pages and the log or below the log.
TEST(WindowFit, ThePagesFillTheWindowAndTheLogTakesTheRest)
{
  for (const QSize size : {QSize(1920, 1080), QSize(1024, 768)}) {
    SCOPED_TRACE(Show(QRect(QPoint(), size)));
    TForm1 form;
    form.Repair1->setChecked(true);
    form.show();
    form.resize(size);
    QCoreApplication::processEvents();
    const int row = form.fields().edit("address1")->height();
    const QList<QWidget*> all = form.fields().controls().values();
    const QSet<QWidget*> fields(all.begin(), all.end());
    QWidget* log = form.fields().widget("Memo1");
    const QRect logAt(log->mapTo(&form, QPoint(0, 0)), log->size());
    for (int tab = 0; tab < form.PageControl1->count(); ++tab) {
      form.PageControl1->setCurrentIndex(tab);
      QCoreApplication::processEvents();
      auto* area = form.PageControl1->widget(tab)->findChild<QScrollArea*>();
      ASSERT_NE(area, nullptr);
      const QRect pagesAt(form.PageControl1->mapTo(&form, QPoint(0, 0)), form.PageControl1->size());
      EXPECT_LE(logAt.top() - pagesAt.bottom(), row) << "a band between the pages and the log";
      // The log has what the pages do not need.
      EXPECT_LE(pagesAt.height(),
                std::max(form.PageControl1->sizeHint().height(),
                         form.PagesAndLog->height() - 4 * log->fontMetrics().lineSpacing() - row))
          << "the pages keep room they do not need";
      // Below the log, only the status line of the last transfer's outcome.
      EXPECT_LE(form.rect().bottom() - logAt.bottom() - form.statusBar()->height(), row)
          << "a band below the log";
      const QRect view = area->viewport()->rect();
      // A page whose columns wrap is as tall as they stand at this width.
      QSize needs = area->widget()->minimumSizeHint();
      if (area->widget()->hasHeightForWidth())
        needs.setHeight(area->widget()->heightForWidth(view.width()));
      for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
        if (!w->isVisible() || !fields.contains(w))
          continue;
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        if (needs.height() <= view.height()) {
          EXPECT_TRUE(at.top() >= view.top() && at.bottom() <= view.bottom())
              << w->objectName().toStdString() << " at " << Show(at) << " in " << Show(view);
        }
        if (needs.width() <= view.width()) {
          EXPECT_TRUE(at.left() >= view.left() && at.right() <= view.right())
              << w->objectName().toStdString() << " at " << Show(at) << " in " << Show(view);
        }
      }
    }
  }
}

// A transfer's progress and Stop stand beside the log, every line of it in
// view; the divide the user moves holds, and is remembered, as the one the
// window chose is not.
TEST(WindowFit, TheProgressStandsBesideTheLogAndTheUsersDivideHolds)
{
  TForm1 form;
  form.show();
  form.resize(1920, 1080);
  QCoreApplication::processEvents();
  QWidget* log = form.fields().widget("Memo1");
  QWidget* progress = form.fields().widget("ProgressBar1");
  QWidget* stop = form.fields().widget("read_write_stop");
  progress->show();
  stop->show();
  QCoreApplication::processEvents();
  const auto at = [&](QWidget* w) { return QRect(w->mapTo(&form, QPoint(0, 0)), w->size()); };
  EXPECT_FALSE(at(progress).intersects(at(log))) << Show(at(progress)) << " over " << Show(at(log));
  EXPECT_FALSE(at(stop).intersects(at(log))) << Show(at(stop)) << " over " << Show(at(log));
  EXPECT_GE(at(progress).width(), 100);
  progress->hide();
  stop->hide();
  QCoreApplication::processEvents();
  EXPECT_GE(log->width(), form.PageControl1->width()) << "the log's width back";

  // Dragged up by 100 pixels, the divide stays where it was put, also when
  // the window is made larger.
  QSplitterHandle* handle = form.PagesAndLog->handle(1);
  const int before = log->height();
  const QPoint middle = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, middle);
  QTest::mouseMove(handle, middle - QPoint(0, 100));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 100));
  QCoreApplication::processEvents();
  const int dragged = log->height();
  EXPECT_GT(dragged, before + 50);
  const int pages = form.PageControl1->height();
  form.resize(1920, 1060);
  QCoreApplication::processEvents();
  EXPECT_LT(form.PageControl1->height(), pages)
      << "the window's change shared, not given to the log";
  form.close();
  EXPECT_FALSE(window_memory::SplitterState().isEmpty());
  window_memory::SetSplitterState({});
}

// The keyboard path as a screen reader follows it: the focus starts on the
// first field, every stop has a name, no container stops the Tab key, and
// the log, where outcomes appear, is one of the stops.
TEST(Accessibility, TheTabPathStopsOnlyAtNamedControlsAndReachesTheLog)
{
  TForm1 form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName(), "TxtPagerNumber");
  form.PageControl1->setCurrentIndex(PageAddresses);
  QCoreApplication::processEvents();

  QWidget* log = form.fields().widget("Memo1");
  QStringList path;
  bool reachedLog = false;
  for (int press = 0; press < 200; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(at);
    const QString name = face->text(QAccessible::Name);
    path << at->objectName() + '=' + name;
    EXPECT_FALSE(name.trimmed().isEmpty())
        << at->metaObject()->className() << " " << at->objectName().toStdString();
    EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(at) && at != log)
        << at->objectName().toStdString() << " is a container";
    reachedLog |= at == log;
    if (at == first)
      break;
  }
  EXPECT_TRUE(reachedLog) << path.join(" > ").toStdString();
  EXPECT_EQ(QApplication::focusWidget(), first) << "the path comes round";

  // The log is read, not edited, and says what it is.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(log);
  EXPECT_EQ(face->text(QAccessible::Name), "Message log");
  EXPECT_TRUE(face->state().readOnly);
  EXPECT_TRUE(face->state().focusable);
}

// Each new log line is announced: an alert whose name is the line stands
// in the accessible tree, as a message box would, and is reported shown
// (the report itself reaches only a running screen reader).
TEST(Accessibility, EachLogLineIsAnnounced)
{
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto alerts = [&] {
    QStringList said;
    for (QAccessibleInterface* face : Reachable(form))
      if (face->role() == QAccessible::AlertMessage)
        said << face->text(QAccessible::Name);
    return said;
  };
  for (const QString& line :
       {QStringLiteral("Read eeprom OK!"), QStringLiteral("Pager\x01 disconnected.")}) {
    form.AppendLog(line);
    EXPECT_EQ(alerts(), QStringList{VisibleText(line)});
  }
  // The alert takes no room and no stop of the Tab key.
  QWidget* announcer = form.findChild<QWidget*>("logAnnouncer");
  ASSERT_NE(announcer, nullptr);
  EXPECT_TRUE(announcer->size().isEmpty());
  EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus);
}

TEST(Accessibility, EveryFieldHasANameOfItsOwnWithinItsTab)
{
  TForm1 form;
  std::map<int, std::set<QString>> names;
  for (const FieldDescriptor& d : FieldTable()) {
    if (d.kind == FieldKind::Label)
      continue;
    QWidget* w = form.fields().widget(d.name);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(face, nullptr) << d.name.toStdString();
    const QString heard = face->text(QAccessible::Name);
    EXPECT_FALSE(heard.trimmed().isEmpty()) << d.name.toStdString();
    EXPECT_TRUE(names[TabOf(form, w)].insert(heard).second)
        << d.name.toStdString() << ": " << heard.toStdString() << " twice";
  }

  const std::pair<const char*, const char*> examples[] = {
      {"addr3formatB", "Address 3, B tone format"},
      {"UrgentCall5D", "Address 5, D tone urgent call"},
      {"address8", "Address 8, capcode"},
      {"Capcode2Name", "Address 2, name"},
      {"pubboxlengthB", "Folder 12, length"},
      {"tonepatternC", "Tone pattern C"},
      {"lcdholdtime", "LCD hold time"},
      {"TxtPagerNumber", "Pager number"},
      {"Preview", "Preview and Print"},
      {"Memo1", "Message log"},
  };
  for (const auto& [name, heard] : examples) {
    QWidget* w = form.fields().widget(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->accessibleName(), heard) << name;
  }

  // The short column captions say what they mean.
  for (const char* header : {"lblPN", "lblFm", "lblAutoInc", "lblPermission", "lblMsgType",
                             "lblToneA", "LblUrgentCallD", "lblTitleC", "lblLengthB"})
    EXPECT_FALSE(form.fields().label(header)->toolTip().isEmpty()) << header;
}

class ModifiedMark : public ShownForm {
protected:
  QTemporaryDir dir;
  int asked = 0;
  TForm1::DiscardAnswer answer = TForm1::DiscardAnswer::Cancel;
  QString chosen; // what the file dialog returns
  int dialogs = 0;

  void SetUp() override
  {
    ShownForm::SetUp();
    form.SetDiscardQuestion([this] {
      ++asked;
      return answer;
    });
    form.SetFileChooser([this](TForm1::FileDialogKind) {
      ++dialogs;
      return chosen;
    });
  }

  void Settle() { QCoreApplication::processEvents(); }
  QString Title() const { return form.windowHandle()->title(); }
};

TEST_F(ModifiedMark, ExitOpenAndDropAskOnceEachWhileChangedAndCancelKeepsEverything)
{
  EXPECT_FALSE(form.isWindowModified());
  EXPECT_EQ(Title(), AppTitle);
  TypeAndLeave("hellomsg1", "CHANGED");
  const QString changed = Text("hellomsg1");
  Settle();
  EXPECT_TRUE(form.isWindowModified());
  EXPECT_EQ(Title(), "*" + QString(AppTitle));

  const qsizetype lines = Log().size();
  form.Exit1->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.isVisible());
  form.Open1->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dialogs, 0) << "cancelled before the file dialog";
  DropFiles(form, {PAGERPROG_TEST_DATA "/defaults.csv"});
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Text("hellomsg1"), changed);
  EXPECT_EQ(Log().size(), lines) << "nothing loaded";
  EXPECT_TRUE(form.isWindowModified());

  // Discarded: the dropped file loads and its settings are unchanged again.
  answer = TForm1::DiscardAnswer::Discard;
  DropFiles(form, {PAGERPROG_TEST_DATA "/defaults.csv"});
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(Text("hellomsg1"), " KALMO PAGING ");
  Settle();
  EXPECT_FALSE(form.isWindowModified());

  // Saved on the way out: the file is written, then the window closes.
  TypeAndLeave("hellomsg1", "KEEP ME");
  answer = TForm1::DiscardAnswer::Save;
  chosen = dir.filePath("kept.csv");
  form.Exit1->trigger();
  EXPECT_EQ(asked, 5);
  EXPECT_TRUE(QFile::exists(chosen));
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ModifiedMark, ASaveThatDoesNotHappenKeepsTheWindowOpen)
{
  TypeAndLeave("hellomsg1", "CHANGED");
  answer = TForm1::DiscardAnswer::Save;
  chosen.clear(); // the save dialog cancelled
  form.Exit1->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.isVisible());
  chosen = dir.filePath("missing/folder/kept.bin"); // cannot be written
  form.Exit1->trigger();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.SettingsModified());
}

TEST_F(ModifiedMark, AfterASaveNothingAsksAndAChangeUndoneIsNoChange)
{
  TypeAndLeave("hellomsg1", "CHANGED");
  chosen = dir.filePath("saved.bin");
  form.Save1->trigger();
  EXPECT_TRUE(QFile::exists(chosen));
  Settle();
  EXPECT_FALSE(form.isWindowModified());

  Pick("baudrate", 2);
  Settle();
  EXPECT_TRUE(form.isWindowModified());
  Pick("baudrate", 0);
  Settle();
  EXPECT_FALSE(form.isWindowModified()) << "back as saved";

  // The steps of a series are no settings: no file holds them.
  Pick("autoinc1", 3);
  Settle();
  EXPECT_FALSE(form.isWindowModified());

  chosen.clear();
  form.Open1->trigger();
  form.Exit1->trigger();
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(form.isVisible());
}

TEST(WindowMemory, GeometryAndLastFolderAreRememberedAndABadFileGivesDefaults)
{
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, "pagerprog", "pagerprog");
  const QString file = store.fileName();
  ASSERT_TRUE(file.startsWith(QDir::tempPath()))
      << "tests keep to their own settings: " << file.toStdString();
  QTemporaryDir dir;
  int logHeight = 0;
  {
    TForm1 form;
    form.SetFileChooser([&](TForm1::FileDialogKind) { return dir.filePath("a.csv"); });
    form.show();
    form.resize(900, 560);
    form.Open1Click();
    // The log given more room by the user, dragging the divide.
    QCoreApplication::processEvents();
    QSplitterHandle* handle = form.PagesAndLog->handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle - QPoint(0, 80));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 80));
    QCoreApplication::processEvents();
    logHeight = form.PagesAndLog->sizes().at(1);
    form.close();
  }
  EXPECT_EQ(window_memory::LastFolder(), dir.path());
  {
    TForm1 form;
    form.show();
    EXPECT_EQ(form.size(), QSize(900, 560));
    QCoreApplication::processEvents();
    EXPECT_EQ(form.PagesAndLog->sizes().at(1), logHeight);
  }

  // Garbage where the settings were: no error, the defaults.
  {
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("\x01\x02[window\n geometry=@ByteArray(\xff\xfe\n\0\0", 24);
  }
  {
    TForm1 form;
    form.show();
    EXPECT_NE(form.size(), QSize(900, 560));
    EXPECT_TRUE(window_memory::LastFolder().isEmpty());
  }
  QFile::remove(file);
}

TEST(Manual, HelpManualShowsTheUserGuide)
{
  TForm1 form;
  QString shown;
  form.SetHelpDialogShower([&](QDialog& dialog) {
    auto* text = dialog.findChild<QTextBrowser*>("ManualText");
    ASSERT_NE(text, nullptr);
    shown = text->toPlainText();
  });
  form.Manual1->trigger();
  for (const char* section :
       {"Series programming", "Backups", "Cradle permissions", "Command line"})
    EXPECT_TRUE(shown.contains(section)) << section;
  EXPECT_FALSE(shown.contains("](")) << "rendered, not shown as Markdown source";
}

// The about box names the version the log's first line does not, and where
// the user's files are; the log keeps its version line.
TEST(About, HelpAboutLogsTheLineAndShowsTheBox)
{
  TForm1 form;
  QString shown;
  form.SetHelpDialogShower([&](QDialog& dialog) {
    auto* box = qobject_cast<QMessageBox*>(&dialog);
    ASSERT_NE(box, nullptr);
    shown = box->text() + '\n' + box->informativeText();
  });
  form.About1->trigger();
  const QStringList log =
      form.fields().widget("Memo1")->property("plainText").toString().split('\n');
  EXPECT_EQ(log.last(), AboutText);
  for (const QString& says :
       {QStringLiteral("pagerprog %1").arg(ProgramVersion), QStringLiteral("M61QX and M62QX"),
        QStringLiteral("Licence"), form.session().BackupDirectory, DefaultRegistryPath(),
        QStringLiteral("pagerprog.conf")})
    EXPECT_TRUE(shown.contains(says)) << says.toStdString() << " in " << shown.toStdString();
}

// The program starts its link, hot-plug watch and icon once its first frame
// is on the screen; the log starts with the version all the same.
TEST(StartUpOrder, TheLinkAndTheIconWaitForTheFirstFrame)
{
  int listed = 0;
  TForm1 form(
      nullptr, nullptr,
      [&] {
        ++listed;
        return QStringList();
      },
      TForm1::LinkStart::AfterFirstFrame);
  EXPECT_EQ(listed, 0);
  EXPECT_TRUE(form.windowIcon().isNull());
  EXPECT_FALSE(form.relist_ports->isActive());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTRY_COMPARE(listed, 1);
  EXPECT_FALSE(form.windowIcon().isNull());
  EXPECT_TRUE(form.relist_ports->isActive());
  EXPECT_EQ(form.fields().widget("Memo1")->property("plainText").toString(), AboutText);
}

// The menu bar's overflow arrow is read when first drawn, not when the
// window is made. Drawn, it is the arrow the style itself gives, pointing
// against the reading direction of the moment the menu bar was made.
TEST(StartUpOrder, TheMenuBarArrowIsTheStylesOwnWhenDrawn)
{
  const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
  ASSERT_NE(plain, nullptr);
  QImage drawn[2];
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
    QGuiApplication::setLayoutDirection(direction);
    QMenuBar bar;
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    // Drawn later, when the reading direction may have changed.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    const auto* arrow = bar.findChild<QToolButton*>("qt_menubar_ext_button");
    ASSERT_NE(arrow, nullptr);
    for (const int size : {16, 32})
      EXPECT_EQ(arrow->icon().pixmap(size).toImage(), expected.pixmap(size).toImage()) << size;
    drawn[direction == Qt::RightToLeft] = arrow->icon().pixmap(16).toImage();
  }
  EXPECT_NE(drawn[0], drawn[1]) << "the two directions draw the same arrow";
}

// Fusion's group box frame, a picture, is read without loading the image
// plug-ins (some milliseconds before the first frame), and drawn as the
// style itself draws it.
TEST(StartUpOrder, TheGroupBoxFrameIsReadWithoutTheImagePlugIns)
{
  const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
  ASSERT_NE(proxy, nullptr);
  if (proxy->baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
    GTEST_SKIP() << "the style is not Fusion";
  const auto plugInsLoaded = [] {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
  };
  ASSERT_FALSE(plugInsLoaded()) << "a picture was read before the test";
  const QString title = QStringLiteral("Folder");
  QGroupBox box(title);
  box.resize(160, 90);
  const QImage drawn = box.grab().toImage();
  EXPECT_FALSE(plugInsLoaded());

  // The plain style reads the picture itself, through the plug-ins.
  QPixmapCache::clear();
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
  QGroupBox same(title);
  same.setStyle(plain.get());
  same.resize(box.size());
  EXPECT_EQ(same.grab().toImage(), drawn);
  EXPECT_TRUE(plugInsLoaded()) << "what the test watches for is not seen";
}

// A read replaces every setting: changes not saved are asked about first;
// a write's read ahead of it, which takes over only the hardware, asks
// nothing.
TEST_F(ModifiedMark, AReadAsksBeforeItReplacesUnsavedSettings)
{
  TypeAndLeave("hellomsg1", "CHANGED");
  const qsizetype lines = Log().size();
  answer = TForm1::DiscardAnswer::Cancel;
  form.ReadFromPagerClick();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Log().size(), lines) << "nothing read";
  EXPECT_EQ(form.link().State(), LinkStates::Idle);

  answer = TForm1::DiscardAnswer::Discard;
  form.ReadFromPagerClick();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(form.link().State(), LinkStates::Reading);
  EXPECT_TRUE(Log().mid(lines).contains(LogMessages[MsgReadDataFromPager]));
  form.session().read_write_stopClick();

  form.WriteToPagerClick();
  EXPECT_EQ(asked, 2) << "a write asks nothing";
  form.session().read_write_stopClick();
}

// The Open dialog starts in the home folder until a folder has been used,
// and offers every pager file first.
TEST(FileDialogs, TheFirstOpenStartsAtHomeWithEveryPagerFile)
{
  QTemporaryDir used;
  window_memory::SetLastFolder(QString());
  QFileDialog open;
  PrepareFileDialog(open, TForm1::FileDialogKind::Open);
  EXPECT_EQ(QDir(open.directory()).canonicalPath(), QDir(QDir::homePath()).canonicalPath());
  EXPECT_EQ(open.nameFilters(),
            (QStringList{"All pager files (*.bin *.eep *.csv)", "Pager Settings (*.bin *.eep)",
                         "CSV (comma delimited) (*.csv)"}));
  window_memory::SetLastFolder(used.path());
  QFileDialog again;
  PrepareFileDialog(again, TForm1::FileDialogKind::Save);
  EXPECT_EQ(QDir(again.directory()).canonicalPath(), QDir(used.path()).canonicalPath());
  window_memory::SetLastFolder(QString());
}

// Where no file manager can be started, the log says where the backups are.
TEST(Menus, OpenBackupFolderSaysWhereWhenNothingCanShowIt)
{
  QTemporaryDir dir;
  TForm1 form;
  form.session().BackupDirectory = dir.filePath("backups");
  form.SetFolderOpener([](const QString&) { return false; });
  form.OpenBackupFolder->trigger();
  EXPECT_EQ(form.fields().LastLogLine(),
            "No file manager could show the backups: they are in " + dir.filePath("backups"));
}
