// The pager registry in the window: the Pagers view lists, searches as the
// user types, shows a pager's history, loads a pager's image into the form
// for its replacement, marks an address shared and exports the subscriber
// list; the registry's settings never keep a password.

#include "app/main_window.h"
#include "app/pagers_view.h"
#include "app/window_memory.h"
#include "base/toolkit.h"
#include "codec/encoder.h"
#include "registry/registry.h"
#include "settings/field_names.h"
#include "settings/settings_form.h"
#include "ui/scoped_registry.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A pager's image as the program writes it: serial, one address and its name.
QByteArray WrittenImage(const QString& serial, const QString& address, const QString& name)
{
  SettingsForm maker;
  Fields& f = maker.fields();
  tk::SetText(f.edit("serial"), serial);
  tk::SetText(f.edit(names::Address(1)), address);
  tk::SetText(f.edit(names::CapcodeName(1)), name);
  EXPECT_TRUE(EncodeImage(f).ok);
  SealOutgoingImage(f.image);
  return QByteArray(reinterpret_cast<const char*>(f.image.outgoing()), 1024);
}

void RecordWrite(const QByteArray& image, const QByteArray& before = QByteArray(1024, '\0'))
{
  QString error;
  auto registry = Registry::Open(DefaultRegistryPath(), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  RegistryEvent e;
  e.kind = RegistryEvent::Kind::Write;
  e.at = QDateTime::currentDateTimeUtc();
  e.desk = QStringLiteral("desk-2/tech");
  e.pagerNumber = QStringLiteral("00000007");
  e.imageRead = before;
  e.imageWritten = image;
  ASSERT_TRUE(registry->Record(e).ok);
}

QString Cell(QTableView* table, int row, int column)
{
  return table->model()->index(row, column).data().toString();
}

TEST(PagersView, FindsLoadsSharesAndExports)
{
  const ScopedRegistry registryFile;
  RecordWrite(WrittenImage("SN-ONE", "2004000", "Fire"));
  RecordWrite(WrittenImage("SN-TWO", "1001000", "Ward B"));
  TForm1 form;
  form.ShowPagers->trigger();
  PagersView* view = form.Pagers();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->Pagers->model()->rowCount(), 2);

  // Filtered as the user types, by name here (once typing pauses).
  view->SetSearchDelay(0);
  QTest::keyClicks(view->Search, "ward");
  EXPECT_EQ(view->Pagers->model()->rowCount(), 2) << "not while typing";
  QCoreApplication::processEvents();
  ASSERT_EQ(view->Pagers->model()->rowCount(), 1);
  EXPECT_EQ(Cell(view->Pagers, 0, 0), "SN-TWO");
  EXPECT_EQ(Cell(view->Pagers, 0, 5), "in service");
  EXPECT_TRUE(Cell(view->Pagers, 0, 6).startsWith("1001000 Ward B"))
      << Cell(view->Pagers, 0, 6).toStdString();
  EXPECT_FALSE(view->Load->isEnabled()) << "no pager picked yet";
  view->Pagers->selectRow(0);
  ASSERT_EQ(view->History->model()->rowCount(), 1);
  EXPECT_EQ(Cell(view->History, 0, 2), "written");

  // Unsaved changes are asked about first; kept, nothing is loaded.
  tk::SetText(form.fields().edit("serial"), "CHANGED");
  int asked = 0;
  form.SetDiscardQuestion([&] {
    ++asked;
    return asked == 1 ? TForm1::DiscardAnswer::Cancel : TForm1::DiscardAnswer::Discard;
  });
  QTest::mouseClick(view->Load, Qt::LeftButton);
  EXPECT_EQ(form.fields().edit("serial")->text(), "CHANGED");
  QTest::mouseClick(view->Load, Qt::LeftButton);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(form.fields().edit("serial")->text().trimmed(), "SN-TWO");
  EXPECT_EQ(form.fields().edit(names::Address(1))->text(), "1001000");
  EXPECT_TRUE(form.fields().LastLogLine().contains("the pager registry (SN-TWO, event 2)"))
      << form.fields().LastLogLine().toStdString();
  EXPECT_FALSE(form.SettingsModified());

  // A group's address, marked and unmarked.
  QStringList offered;
  view->SetAddressChooser([&](const QStringList& descriptions) -> std::optional<size_t> {
    offered = descriptions;
    return 0;
  });
  QTest::mouseClick(view->Share, Qt::LeftButton);
  EXPECT_EQ(offered.value(0), "1001000 Ward B");
  EXPECT_TRUE(Cell(view->Pagers, 0, 6).endsWith("(shared)"));
  EXPECT_EQ(view->Status->text(), "1001000 marked shared.");

  QTemporaryDir dir;
  const QString list = dir.filePath("subscribers.csv");
  view->SetExportFileChooser([&] { return list; });
  QTest::mouseClick(view->Export, Qt::LeftButton);
  QFile exported(list);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QByteArray csv = exported.readAll();
  for (const char* line :
       {"serial number,pager number,row,address,name,shared\r\n",
        "SN-TWO,00000007,1,1001000,Ward B,yes\r\n", "SN-ONE,00000007,1,2004000,Fire,no\r\n"})
    EXPECT_TRUE(csv.contains(line)) << line << " in " << csv.toStdString();

  QTest::mouseClick(view->Share, Qt::LeftButton);
  EXPECT_EQ(offered.value(0), "1001000 Ward B (shared)");
  EXPECT_EQ(view->Status->text(), "1001000 no longer shared.");

  // Another pager given the same serial: no identity, and said so.
  RecordWrite(WrittenImage("SN-TWO", "1001000", "Ward B"),
              WrittenImage("OTHER", "1001000", "Ward B"));
  view->Refresh();
  EXPECT_EQ(Cell(view->Pagers, 0, 0), "SN-TWO (several pagers) (was OTHER)");

  // A lost pager's image goes into the form for its replacement; a pager
  // retired holds nothing. Each asked first.
  QStringList questions;
  bool yes = false;
  view->SetConfirm([&](const QString& question) {
    questions << question;
    return yes;
  });
  view->Search->clear();
  view->Refresh();
  int one = -1;
  for (int row = 0; row < view->Pagers->model()->rowCount(); ++row)
    if (Cell(view->Pagers, row, 0) == "SN-ONE")
      one = row;
  ASSERT_GE(one, 0);
  view->Pagers->selectRow(one);
  QTest::mouseClick(view->Retire, Qt::LeftButton);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith("Take pager SN-ONE out of service?"));
  EXPECT_EQ(Cell(view->Pagers, one, 5), "in service") << "Cancel changes nothing";
  yes = true;
  QTest::mouseClick(view->Replace, Qt::LeftButton);
  EXPECT_EQ(view->Status->text(),
            "Pager SN-ONE is lost. Put its replacement in the cradle and write it.");
  EXPECT_EQ(form.fields().edit("serial")->text().trimmed(), "SN-ONE");
  EXPECT_EQ(form.fields().edit(names::Address(1))->text(), "2004000");
  QString error;
  auto registry = Registry::Open(DefaultRegistryPath(), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  EXPECT_FALSE(registry->HolderOf(2004000, QStringLiteral("NEW")).has_value())
      << "the lost pager holds nothing";
  EXPECT_FALSE(view->Retire->isEnabled()) << "a lost pager is out of service already";
}

// The window opens its registry on a thread of its own: a registry that
// keeps it waiting (another program holding its file's lock) never holds
// the window up; the registry is there once the lock goes.
TEST(PagersView, TheWindowOpensWhileItsRegistryWaits)
{
  const ScopedRegistry registryFile;
  QString error;
  ASSERT_NE(Registry::Open(DefaultRegistryPath(), &error), nullptr) << error.toStdString();
  const QString name = QStringLiteral("holder");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(DefaultRegistryPath());
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
    {
      TForm1 form;
      bool ran = false;
      QTimer::singleShot(0, &form, [&] { ran = true; });
      QCoreApplication::processEvents();
      EXPECT_TRUE(ran) << "the window's events go on while the registry waits";
      QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
      form.ShowPagers->trigger();
      ASSERT_NE(form.Pagers(), nullptr);
      EXPECT_EQ(form.Pagers()->Where->text(), DefaultRegistryPath()) << "open once the lock went";
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

// The registry's settings: a URL with a password is refused and never
// kept; a location that opens is kept with the required mark, and used.
TEST(PagersView, TheRegistrySettingsKeepNoPassword)
{
  // The desk's override would win over the setting.
  const QByteArray overridden = qgetenv("PAGERPROG_REGISTRY");
  qunsetenv("PAGERPROG_REGISTRY");
  QTemporaryDir dir;
  const QString file = dir.filePath("fleet.sqlite");
  TForm1 form;
  form.ShowPagersClick();
  struct Step {
    QString location;
    bool accepted;
  };
  const Step steps[] = {
      {QStringLiteral("postgresql://tech:Sesame-4711@/fleet?host=%1").arg(dir.path()), false},
      {file, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.location.toStdString());
    bool accepted = false;
    QString refused;
    form.SetHelpDialogShower([&](QDialog& dialog) {
      dialog.findChild<QLineEdit*>("registryLocation")->setText(step.location);
      dialog.findChild<QCheckBox*>("registryRequired")->setChecked(true);
      QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
      accepted = dialog.result() == QDialog::Accepted;
      refused = dialog.findChild<QLabel*>("registryRefused")->text();
    });
    QTest::mouseClick(form.Pagers()->Settings, Qt::LeftButton);
    EXPECT_EQ(accepted, step.accepted) << refused.toStdString();
    EXPECT_EQ(refused.contains("password"), !step.accepted);
  }
  QFile settings(window_memory::FilePath());
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  const QByteArray kept = settings.readAll();
  EXPECT_FALSE(kept.contains("Sesame"));
  EXPECT_EQ(window_memory::RegistryLocation(), file);
  EXPECT_TRUE(form.session().RegistryRequired);
  ASSERT_NE(form.session().PagerRegistry, nullptr);
  EXPECT_EQ(form.session().PagerRegistry->Path(), file);
  EXPECT_EQ(form.Pagers()->Where->text(), file);
  EXPECT_TRUE(QFile::exists(file));
  window_memory::SetRegistryLocation(QString());
  window_memory::SetRegistryRequired(false);
  qputenv("PAGERPROG_REGISTRY", overridden);
}

} // namespace
