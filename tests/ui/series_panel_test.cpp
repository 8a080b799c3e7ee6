// The window's Series panel against three simulated cradles: one that
// programs every pager, one whose pager fails its verify, one unplugged
// mid-series. Each row ends in the outcome its cradle caused, and the
// journal and the registry hold every pager the panel handled.

#include "app/main_window.h"
#include "app/series_panel.h"
#include "base/toolkit.h"
#include "registry/registry.h"
#include "sim_process.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// An environment value for the test's length.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
  {
    qputenv(name, value);
  }
  ~ScopedEnv()
  {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

QString Log(TForm1& form)
{
  return form.fields().widget("Memo1")->property("plainText").toString();
}

} // namespace

TEST(SeriesPanel, EveryCradleEndsInTheOutcomeItsPagerHad)
{
  QTemporaryDir dir;
  const QString registryPath = dir.filePath("registry.sqlite");
  const ScopedEnv registry("PAGERPROG_REGISTRY", registryPath.toLocal8Bit());
  const ScopedEnv tick("PAGERPROG_TICK_MS", QByteArray::number(kSimTickMs));
  SimProcess good({"--first-cradle", "1", "--series"});
  SimProcess failing({"--first-cradle", "2", "--series", "--verify-failed"});
  std::optional<SimProcess> pulled;
  pulled.emplace(std::vector<std::string>{"--first-cradle", "3", "--series"});
  const QStringList ports{QString::fromStdString(good.path()),
                          QString::fromStdString(failing.path()),
                          QString::fromStdString(pulled->path())};
  TForm1 form(nullptr, nullptr, [&] { return ports; });
  // The settings every pager gets: the window's own, as they stand.
  form.LoadSettingsFile(QStringLiteral(PAGERPROG_TEST_DATA "/defaults.csv"));
  // Rows far apart: stepped on, no pager's set meets another's, which the
  // registry's guard would refuse.
  for (int n = 1; n <= 8; ++n)
    tk::SetText(form.fields().edit(QStringLiteral("address%1").arg(n)),
                QString::number(1000000 + 10000 * n));
  form.ShowSeriesClick();
  SeriesPanel& panel = *form.Series;
  ASSERT_EQ(panel.SeriesCradles->count(), 3);
  panel.SeriesCount->setValue(6);
  panel.SeriesStep->setValue(8);
  panel.SeriesKeepSerial->setChecked(true);
  const QString journal = dir.filePath("journal.csv");
  panel.SeriesJournal->setText(journal);
  panel.StartClick();
  ASSERT_TRUE(panel.Running()) << panel.SeriesSummary->text().toStdString();
  EXPECT_FALSE(panel.SeriesStart->isEnabled());
  EXPECT_TRUE(panel.SeriesStop->isEnabled());
  ASSERT_EQ(panel.RowCount(), 3);
  // The panel lists the cradles in its own order: each row by its port.
  const auto rowOf = [&](const std::string& port) {
    for (int cradle = 1; cradle <= panel.RowCount(); ++cradle)
      if (panel.RowOf(cradle)->name->toolTip() == QString::fromStdString(port))
        return cradle;
    return 0;
  };
  const int first = rowOf(good.path());
  const int second = rowOf(failing.path());
  const int third = rowOf(pulled->path());
  ASSERT_EQ(std::set<int>({first, second, third}), (std::set<int>{1, 2, 3}));

  // The third cradle is unplugged once it has programmed a pager.
  bool thirdWent = false;
  QElapsedTimer clock;
  clock.start();
  while (panel.Running() && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (pulled && panel.RowOf(third)->outcome->property("succeeded").toBool()) {
      pulled.reset();
      thirdWent = true;
    }
  }
  ASSERT_FALSE(panel.Running()) << Log(form).toStdString();
  ASSERT_TRUE(thirdWent) << Log(form).toStdString();

  const auto succeeded = [&](int cradle) {
    return panel.RowOf(cradle)->outcome->property("succeeded");
  };
  EXPECT_EQ(succeeded(first), QVariant(true)) << panel.RowOf(first)->outcome->text().toStdString();
  EXPECT_TRUE(panel.RowOf(first)->outcome->text().contains("programmed and verified"));
  EXPECT_EQ(succeeded(second), QVariant(false))
      << panel.RowOf(second)->outcome->text().toStdString();
  EXPECT_TRUE(panel.RowOf(second)->outcome->text().contains(
      "failed: Write failed after the pager stored the settings"))
      << panel.RowOf(second)->outcome->text().toStdString();
  // Its last pager was programmed before it went.
  EXPECT_EQ(succeeded(third), QVariant(true)) << panel.RowOf(third)->outcome->text().toStdString();
  EXPECT_TRUE(Log(form).contains(QStringLiteral("is gone; waiting for it to come back (Stop ends "
                                                "the series).")))
      << Log(form).toStdString();
  EXPECT_EQ(panel.SeriesSummary->property("succeeded"), QVariant(false));
  EXPECT_TRUE(panel.SeriesStart->isEnabled());

  // A line for each pager, with its cradle, and each in the registry as
  // the journal says it.
  QFile file(journal);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 7) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].endsWith(",outcome,cradle,serial written,record"));
  QString error;
  auto opened = Registry::Open(registryPath, &error);
  ASSERT_NE(opened, nullptr) << error.toStdString();
  // Every pager of the second cradle failed its verify, none of the others.
  int failedLines = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(',');
    ASSERT_EQ(cells.size(), 15) << lines[i].toStdString();
    EXPECT_EQ(cells[11] != "ok", cells[12].startsWith(QStringLiteral("%1 ").arg(second)))
        << lines[i].toStdString();
    failedLines += cells[11] != "ok" ? 1 : 0;
    bool found = false;
    for (const RegistryEntry& e : opened->History(cells[2]))
      found = found || (e.kind == RegistryEvent::Kind::Write &&
                        e.pagerNumber.toInt() == cells[1].toInt() && e.cradle == cells[12] &&
                        (e.result == RegistryEvent::Result::Done) == (cells[11] == "ok"));
    EXPECT_TRUE(found) << lines[i].toStdString();
  }
  EXPECT_GE(failedLines, 1);
  EXPECT_TRUE(panel.SeriesSummary->text().startsWith(
      QStringLiteral("\u2716 %1 programmed, %2 failed").arg(6 - failedLines).arg(failedLines)))
      << panel.SeriesSummary->text().toStdString();
}

// Stop ends every running write as Stop ends one, each pager failed and
// journaled; a cradle left out takes no part, and stays left out.
TEST(SeriesPanel, StopEndsEveryWriteAndALeftOutCradleStaysOut)
{
  QTemporaryDir dir;
  const ScopedEnv registry("PAGERPROG_REGISTRY", dir.filePath("registry.sqlite").toLocal8Bit());
  const ScopedEnv tick("PAGERPROG_TICK_MS", QByteArray::number(kSimTickMs));
  SimProcess sims({"--cradles", "3", "--series", "--delay", "20"});
  QStringList ports;
  for (const std::string& path : sims.paths())
    ports << QString::fromStdString(path);
  TForm1 form(nullptr, nullptr, [&] { return ports; });
  form.LoadSettingsFile(QStringLiteral(PAGERPROG_TEST_DATA "/defaults.csv"));
  form.ShowSeriesClick();
  SeriesPanel& panel = *form.Series;
  ASSERT_EQ(panel.SeriesCradles->count(), 3);
  panel.SeriesCradles->item(2)->setCheckState(Qt::Unchecked);
  panel.SeriesKeepSerial->setChecked(true);
  const QString journal = dir.filePath("journal.csv");
  panel.SeriesJournal->setText(journal);
  panel.StartClick();
  ASSERT_TRUE(panel.Running()) << panel.SeriesSummary->text().toStdString();
  ASSERT_EQ(panel.RowCount(), 2);

  const auto writing = [&](int cradle) {
    return panel.RowOf(cradle)->outcome->text().endsWith(QStringLiteral(": writing"));
  };
  QElapsedTimer clock;
  clock.start();
  while (!(writing(1) && writing(2)) && clock.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(writing(1) && writing(2)) << Log(form).toStdString();
  panel.StopClick();
  EXPECT_FALSE(panel.Running());
  for (int cradle = 1; cradle <= 2; ++cradle) {
    SCOPED_TRACE(cradle);
    EXPECT_EQ(panel.RowOf(cradle)->outcome->property("succeeded"), QVariant(false));
    EXPECT_TRUE(panel.RowOf(cradle)->outcome->text().endsWith("Operation cancelled."))
        << panel.RowOf(cradle)->outcome->text().toStdString();
  }
  QFile file(journal);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
  for (qsizetype i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(lines[i].contains(",Operation cancelled.,")) << lines[i].toStdString();

  // The window has its cradle back, and the panel remembers the tick.
  EXPECT_TRUE(panel.SeriesStart->isEnabled());
  panel.RefreshCradles();
  ASSERT_EQ(panel.SeriesCradles->count(), 3);
  EXPECT_EQ(panel.SeriesCradles->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(panel.SeriesCradles->item(2)->checkState(), Qt::Unchecked);
  panel.SeriesCradles->item(2)->setCheckState(Qt::Checked);
  panel.SeriesCount->setValue(1);
  panel.StartClick();
  panel.StopClick();
  panel.RefreshCradles();
  EXPECT_EQ(panel.SeriesCradles->item(2)->checkState(), Qt::Checked);

  // The window closed mid-series: each running write stopped and
  // journaled, as with Stop.
  panel.SeriesCount->setValue(0);
  panel.StartClick();
  ASSERT_TRUE(panel.Running());
  clock.restart();
  while (!(writing(1) && writing(2) && writing(3)) && clock.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(writing(1) && writing(2) && writing(3)) << Log(form).toStdString();
  form.close();
  EXPECT_FALSE(panel.Running());
  file.seek(0);
  EXPECT_EQ(QString::fromUtf8(file.readAll()).count(",Operation cancelled.,"), 2 + 3);
}
