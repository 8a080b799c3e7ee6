// The settings form on its own: no main window, no link. What a command
// line or a batch job sees: files in and out, outcomes returned.

#include "base/log_messages.h"
#include "busy_settings.h"
#include "file_helpers.h"
#include "files/backup.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "settings/settings_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <ostream>

#include <gtest/gtest.h>

// A form for a window and one nobody sees (the command line's) hold and
// write the same.
class SettingsFormUses : public ::testing::TestWithParam<FormUse> {};

// Named in the test list, not shown as a byte.
void PrintTo(FormUse use, std::ostream* out)
{
  *out << (use == FormUse::Shown ? "Shown" : "Unseen");
}

INSTANTIATE_TEST_SUITE_P(Uses, SettingsFormUses, ::testing::Values(FormUse::Shown, FormUse::Unseen),
                         [](const ::testing::TestParamInfo<FormUse>& info) {
                           return info.param == FormUse::Shown ? "Shown" : "Unseen";
                         });

TEST_P(SettingsFormUses, LoadsExportsAndSavesWithoutAWindow)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto path = [&](const char* name) { return dir.filePath(name); };

  SettingsForm form(GetParam());
  QStringList sunk;
  form.SetLogSink([&](const QString& line) { sunk << line; });
  EXPECT_FALSE(form.view()->isVisible());

  // The defaults as the documented file has them.
  const Outcome exported = ExportCsvFile(form.fields(), path("defaults.csv"));
  EXPECT_TRUE(exported.ok);
  EXPECT_EQ(exported.line, LogMessages[MsgSavedDataTo] + path("defaults.csv"));
  EXPECT_EQ(sunk, QStringList{exported.line}) << "the sink hears every log line";
  EXPECT_EQ(ReadAll(path("defaults.csv")),
            ReadAll(QStringLiteral(PAGERPROG_TEST_DATA "/defaults.csv")));

  // Busy settings saved as an image and as CSV by one form...
  MakeBusy(form.fields());
  ASSERT_TRUE(PrepareSave(form.fields()).ok);
  const Outcome saved = SaveBinaryFile(form.fields(), path("busy.bin"));
  ASSERT_TRUE(saved.ok) << saved.line.toStdString();
  ASSERT_TRUE(ExportCsvFile(form.fields(), path("busy.csv")).ok);

  // ...come back whole in fresh forms.
  SettingsForm fromImage(GetParam());
  const Outcome loaded = LoadBinaryFile(fromImage.fields(), path("busy.bin"));
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.line, LogMessages[MsgLoadedDataFrom] + path("busy.bin"));
  ASSERT_TRUE(PrepareSave(fromImage.fields()).ok);
  ASSERT_TRUE(SaveBinaryFile(fromImage.fields(), path("again.bin")).ok);
  EXPECT_EQ(ReadAll(path("again.bin")), ReadAll(path("busy.bin")));

  SettingsForm fromCsv(GetParam());
  EXPECT_TRUE(ImportCsvFile(fromCsv.fields(), path("busy.csv")).ok);
  ASSERT_TRUE(ExportCsvFile(fromCsv.fields(), path("again.csv")).ok);
  EXPECT_EQ(ReadAll(path("again.csv")), ReadAll(path("busy.csv")));
}

TEST(SettingsFormAlone, FailuresComeBackWithTheirLine)
{
  QTemporaryDir dir;
  SettingsForm form;
  Fields& f = form.fields();
  QFile corrupt(dir.filePath("corrupt.bin"));
  ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
  corrupt.write(QByteArray(1024, '\x5A'));
  corrupt.close();

  struct Case {
    const char* what;
    std::function<Outcome()> act;
    QString line;
  };
  const Case cases[] = {
      {"missing image", [&] { return LoadBinaryFile(f, dir.filePath("none.bin")); },
       LogMessages[MsgLoadFailed]},
      {"bad check values", [&] { return LoadBinaryFile(f, corrupt.fileName()); },
       LogMessages[MsgFileCorrupted]},
      {"missing CSV", [&] { return ImportCsvFile(f, dir.filePath("none.csv")); },
       LogMessages[MsgLoadFailed]},
      {"no such folder", [&] { return SaveBinaryFile(f, dir.filePath("gone/x.bin")); },
       LogMessages[MsgSaveFailed]},
      {"folders over 99",
       [&] {
         tk::SelectItem(f.list("msgtype1"), 1);
         msgtypeChange(f);
         tk::SetText(f.edit(names::FolderLength(0)), "60");
         tk::SetChecked(f.check(names::FolderActive(0)), true);
         tk::SetChecked(f.check(names::FolderActive(1)), true);
         tk::SetText(f.edit(names::FolderLength(1)), "40");
         return SaveBinaryFile(f, dir.filePath("x.bin"));
       },
       LogMessages[MsgFoldersOver99]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = c.act();
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(f.LastLogLine(), c.line);
  }
}

TEST(Backups, TheNewestAreKeptAndOtherFilesLeftAlone)
{
  QTemporaryDir dir;
  QDir folder(dir.path());
  auto touch = [&](const QString& name) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  // As many as are kept, each a minute older than the next.
  const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
  for (int i = 0; i < kBackupsKept; ++i)
    touch(start.addSecs(60 * i).toString("yyyyMMdd'T'HHmmss.zzz'Z'") + "_SN1_1.bin");
  touch("customer-settings.bin"); // not one of ours
  // Temporary files a killed program left, an hour old and more, go; a
  // fresh one may be another program's write under way.
  const QString stale = "20251231T080000.000Z_SN1_1.bin.Ab12Cd";
  const QString fresh = "20251231T080001.000Z_SN1_1.bin.Zx98Yw";
  for (const QString& name : {stale, fresh, QString("customer-settings.bin.backup")})
    touch(name);
  {
    QFile old(folder.filePath(stale));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    old.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-7200),
                    QFileDevice::FileModificationTime);
  }
  const QString oldest = start.toString("yyyyMMdd'T'HHmmss.zzz'Z'") + "_SN1_1.bin";

  uint8_t image[1024] = {};
  std::memcpy(image + 1, "AB/12 x ", 8); // a serial with characters a file name avoids
  const Outcome kept = SavePagerBackup(dir.path(), image, "0007", start.addDays(30));
  ASSERT_TRUE(kept.ok) << kept.line.toStdString();
  const QString name = "20260131T080000.000Z_AB_12_x_0007.bin";
  EXPECT_EQ(kept.line, BackupText::Saved.arg(folder.filePath(name)));
  EXPECT_TRUE(folder.exists(name));
  EXPECT_FALSE(folder.exists(oldest)) << "the oldest went";
  EXPECT_TRUE(folder.exists("customer-settings.bin"));
  EXPECT_EQ(folder.entryList({"*Z_*.bin"}, QDir::Files).size(), kBackupsKept);
  EXPECT_FALSE(folder.exists(stale));
  EXPECT_TRUE(folder.exists(fresh));
  EXPECT_TRUE(folder.exists("customer-settings.bin.backup"));
}

// Names that sort after every real backup (a desk with a wrong clock, or
// planted in a shared folder) never push out the backup just made: the
// oldest file by its own time goes.
TEST(Backups, NamesFromTheFutureNeverPushOutTheNewBackup)
{
  QTemporaryDir dir;
  QDir folder(dir.path());
  const QDateTime future(QDate(2999, 12, 31), QTime(0, 0), Qt::UTC);
  const QDateTime written = QDateTime::currentDateTimeUtc().addDays(-1);
  for (int i = 0; i < kBackupsKept; ++i) {
    QFile file(
        folder.filePath(future.addSecs(i).toString("yyyyMMdd'T'HHmmss.zzz'Z'") + "_SN9_9.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The one made last is the oldest on disk.
    file.setFileTime(written.addSecs(kBackupsKept - i), QFileDevice::FileModificationTime);
  }
  uint8_t image[1024] = {};
  QString saved;
  const Outcome kept =
      SavePagerBackup(dir.path(), image, "1", QDateTime::currentDateTimeUtc(), &saved);
  ASSERT_TRUE(kept.ok) << kept.line.toStdString();
  EXPECT_TRUE(QFileInfo::exists(saved)) << "the backup said to be saved is there";
  EXPECT_EQ(folder.entryList({"*Z_*.bin"}, QDir::Files).size(), kBackupsKept);
  EXPECT_FALSE(folder.exists(future.addSecs(kBackupsKept - 1).toString("yyyyMMdd'T'HHmmss.zzz'Z'") +
                             "_SN9_9.bin"))
      << "the oldest on disk went";
}
