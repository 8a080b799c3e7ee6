// Files from the file system's other corners: FIFOs, devices, directories,
// links, unreadable and endless files, and saves that cannot happen. Each
// ends at once with the format's failure line, or loads in bounded memory;
// a failed save leaves the previous file as it was.

#include "base/log_messages.h"
#include "file_helpers.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "settings/settings_form.h"
#include "system_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Loader = Outcome (*)(Fields&, const QString&);
using Saver = Outcome (*)(Fields&, const QString&);

struct Format {
  const char* extension;
  Loader load;
  Saver save;
};
const Format kFormats[] = {{".bin", LoadBinaryFile, SaveBinaryFile},
                           {".csv", ImportCsvFile, ExportCsvFile}};

long PeakRssKib()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class FileCorners : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(FileCorners, LoadsOfWhatIsNoRegularFileEndAtOnceWithTheFailureLine)
{
  // A load that blocked for good would end the test here instead.
  alarm(60);
  for (const Format& format : kFormats) {
    const QString ext = format.extension;
    SCOPED_TRACE(ext.toStdString());
    ASSERT_EQ(mkfifo(Path("fifo" + ext).toLocal8Bit().constData(), 0600), 0);
    // A FIFO whose writer stays open never reaches its end.
    ASSERT_EQ(mkfifo(Path("held" + ext).toLocal8Bit().constData(), 0600), 0);
    const int writer = open(Path("held" + ext).toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    QDir().mkpath(Path("folder" + ext));
    QFile::link(Path("nowhere"), Path("dangling" + ext));
    QFile::link("/dev/zero", Path("zero" + ext));
    QFile::link("/dev/null", Path("null" + ext));
    // A regular file whose every read fails (EIO).
    QFile::link("/proc/self/mem", Path("unreadable-blocks" + ext));
    const QString names[] = {
        "fifo",    "held",           "folder", "dangling", "zero", "null", "unreadable-blocks",
        "missing", QString(300, 'n') /* longer than a name may be */};
    for (const QString& name : names) {
      SCOPED_TRACE(name.left(20).toStdString());
      SettingsForm form;
      const Outcome outcome = format.load(form.fields(), Path(name + ext));
      EXPECT_FALSE(outcome.ok);
      EXPECT_EQ(outcome.line, LogMessages[MsgLoadFailed]);
      EXPECT_EQ(form.fields().LastLogLine(), LogMessages[MsgLoadFailed]);
    }
    close(writer);
  }
  alarm(0);
}

TEST_F(FileCorners, AHugeSparseFileLoadsInBoundedMemory)
{
  const long before = PeakRssKib();
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    const QString path = Path(QString("sparse") + format.extension);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_TRUE(file.resize(2LL * 1024 * 1024 * 1024));
    }
    SettingsForm form;
    const Outcome outcome = format.load(form.fields(), path);
    // 1024 zero bytes hold matching check values; a CSV file of no lines
    // leaves every setting as it was.
    EXPECT_EQ(outcome.line, LogMessages[MsgLoadedDataFrom] + path);
    QFile::remove(path);
  }
  EXPECT_LT(PeakRssKib() - before, 100 * 1024) << "KiB of growth";
}

TEST_F(FileCorners, AnUnreadableFileFailsForAnOrdinaryUser)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "dropping to nobody needs root";
  ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    const QString path = Path(QString("secret") + format.extension);
    {
      SettingsForm form;
      ASSERT_TRUE(format.save(form.fields(), path).ok);
    }
    ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0600), 0);
    const std::string said = AsNobody([&] {
      SettingsForm form;
      return format.load(form.fields(), path).line.toStdString();
    });
    EXPECT_EQ(said, LogMessages[MsgLoadFailed].toStdString());
  }
}

TEST_F(FileCorners, SavesThatCannotHappenSayFailedAndKeepThePreviousFile)
{
  for (const Format& format : kFormats) {
    const QString ext = format.extension;
    SCOPED_TRACE(ext.toStdString());
    QDir().mkpath(Path("target-folder" + ext));
    struct Case {
      const char* what;
      QString path;
    };
    const Case cases[] = {
        {"a folder that is gone", Path("gone/x" + ext)},
        {"a folder as the target", Path("target-folder" + ext)},
        {"a name longer than allowed", Path(QString(300, 'n') + ext)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SettingsForm form;
      const Outcome outcome = format.save(form.fields(), c.path);
      EXPECT_FALSE(outcome.ok);
      EXPECT_EQ(outcome.line, LogMessages[MsgSaveFailed]);
    }
    EXPECT_TRUE(QFileInfo(Path("target-folder" + ext)).isDir());

    // The disk fills after 100 bytes of the new file.
    const QString kept = Path("kept" + ext);
    WriteAll(kept, "previous contents");
    SettingsForm form;
    Outcome outcome;
    WithDiskFullAfter(100, [&] { outcome = format.save(form.fields(), kept); });
    EXPECT_EQ(outcome.line, LogMessages[MsgSaveFailed]);
    EXPECT_EQ(ReadAll(kept), QByteArray("previous contents"));
  }
}

TEST_F(FileCorners, AReadOnlyFolderKeepsItsFileFromAnOrdinaryUsersSave)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "dropping to nobody needs root";
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.extension);
    const QString folder = Path(QString("locked") + format.extension + "-folder");
    QDir().mkpath(folder);
    const QString path = folder + "/kept" + format.extension;
    WriteAll(path, "previous contents");
    // The file itself may be written; the folder takes no new file.
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);
    ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0666), 0);
    const std::string said = AsNobody([&] {
      SettingsForm form;
      return format.save(form.fields(), path).line.toStdString();
    });
    EXPECT_EQ(said, LogMessages[MsgSaveFailed].toStdString());
    EXPECT_EQ(ReadAll(path), QByteArray("previous contents"));
  }
}

#include "base/append_file.h"
#include "files/atomic_write.h"

#include <optional>

// Saves in a batch: each file replaced whole at the commit, its mode kept;
// a batch given up replaces nothing; a write the disk refuses fails that
// file alone. No temporary file is left either way.
TEST(AtomicWriteBatches, EachFileWholeOrNotAtAll)
{
  QTemporaryDir dir;
  QDir folder(dir.path());
  const QString kept = folder.filePath("kept.bin");
  WriteAll(kept, "old");
  ASSERT_EQ(chmod(kept.toLocal8Bit().constData(), 0640), 0);
  const auto leftovers = [&] {
    QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    files.removeAll("kept.bin");
    files.removeAll("fresh.csv");
    return files;
  };
  {
    AtomicWriteBatch givenUp;
    EXPECT_TRUE(WriteFileAtomically(kept, "new"));
    EXPECT_EQ(ReadAll(kept), "old") << "not before the commit";
  }
  EXPECT_EQ(ReadAll(kept), "old") << "a batch given up replaces nothing";
  EXPECT_TRUE(leftovers().isEmpty());

  AtomicWriteBatch batch;
  EXPECT_TRUE(WriteFileAtomically(kept, "new"));
  EXPECT_TRUE(WriteFileAtomically(folder.filePath("fresh.csv"), "csv"));
  QString reason;
  EXPECT_FALSE(WriteFileAtomically(folder.filePath("no/such/x.bin"), "x", &reason));
  EXPECT_EQ(reason, "No such file or directory");
  WithDiskFullAfter(100, [&] {
    EXPECT_FALSE(WriteFileAtomically(folder.filePath("big.bin"), QByteArray(1024, 'b'), &reason));
  });
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(batch.Pending(), 2);
  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(ReadAll(kept), "new");
  EXPECT_EQ(ReadAll(folder.filePath("fresh.csv")), "csv");
  EXPECT_FALSE(QFile::exists(folder.filePath("big.bin")));
  struct stat st {};
  ASSERT_EQ(stat(kept.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file's own mode kept";
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// Someone else's symbolic link at the name a save is given (a shared
// folder): the save replaces the link with its own file and never writes
// the file it points to, one at a time or in a batch; a device or FIFO
// there is refused; a file appended to is never reached through a link.
TEST(AtomicWrites, ALinkAtTheNameIsReplacedNeverFollowed)
{
  QTemporaryDir dir;
  QDir folder(dir.path());
  const QString victim = folder.filePath("victim.txt");
  WriteAll(victim, "theirs");
  for (const bool inBatch : {false, true}) {
    SCOPED_TRACE(inBatch ? "batch" : "one file");
    const QString link = folder.filePath(inBatch ? "batch.bin" : "single.bin");
    ASSERT_TRUE(QFile::link(victim, link));
    {
      std::optional<AtomicWriteBatch> batch;
      if (inBatch)
        batch.emplace();
      QString reason;
      EXPECT_TRUE(WriteFileAtomically(link, "mine", &reason)) << reason.toStdString();
      if (batch) {
        EXPECT_TRUE(batch->Commit().empty());
      }
    }
    EXPECT_EQ(ReadAll(victim), "theirs");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(link), "mine");
  }
  const QString fifo = folder.filePath("fifo.bin");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  QString reason;
  EXPECT_FALSE(WriteFileAtomically(fifo, "x", &reason));
  EXPECT_EQ(reason, "not a regular file");
  EXPECT_FALSE(CanWriteAtomically(fifo));
  struct stat st {};
  ASSERT_EQ(lstat(fifo.toLocal8Bit().constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";

  const QString journal = folder.filePath("journal.csv");
  ASSERT_TRUE(QFile::link(victim, journal));
  QFile file;
  EXPECT_FALSE(OpenForAppend(journal, file, &reason));
  EXPECT_EQ(reason, "a symbolic link");
  EXPECT_EQ(ReadAll(victim), "theirs");
  EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden).filter("pagerprog-").isEmpty());
}

// A batch killed before its commit leaves hidden temporary files; the next
// batch into that folder removes those of its own pattern an hour old, and
// nothing else.
TEST(AtomicWriteBatches, AKilledBatchsFilesAreHiddenAndGoWithTheNext)
{
  QTemporaryDir dir;
  QDir folder(dir.path());
  const QString abandoned = ".a.bin.pagerprog-Ab12Cd";
  const QString underWay = ".b.bin.pagerprog-Zx98Yw"; // another batch's, fresh
  const QStringList others = {".notes.pagerprog-x", "c.bin.Ab12Cd", ".hidden"};
  for (const QString& name : QStringList{abandoned, underWay} + others) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(name == underWay ? 0 : -7200),
                     QFileDevice::FileModificationTime);
  }
  AtomicWriteBatch batch;
  ASSERT_TRUE(WriteFileAtomically(folder.filePath("out.bin"), "new"));
  const QStringList visible = folder.entryList(QDir::Files);
  EXPECT_EQ(visible, QStringList{"c.bin.Ab12Cd"}) << "the pending file is hidden";
  EXPECT_FALSE(folder.exists(abandoned));
  EXPECT_TRUE(folder.exists(underWay));
  for (const QString& name : others)
    EXPECT_TRUE(folder.exists(name)) << name.toStdString();
  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(ReadAll(folder.filePath("out.bin")), "new");
}
