// pagerprog-cli run as a user runs it: a separate process, its exit codes
// and its output, against the cradle simulator on a pseudo-terminal.

#include "../link/sim_process.h"
#include "base/log_messages.h"
#include "base/toolkit.h"
#include "base/version.h"
#include "file_helpers.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "image/address_record.h"
#include "image/image_buffer.h"
#include "image/image_map.h"
#include "image/pager_rows.h"
#include "registry/outbox.h"
#include "registry/registry.h"
#include "settings/settings_form.h"
#include "system_helpers.h"
#include "throwaway_postgres.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sys/stat.h>

namespace {

struct CliRun {
  int code = -1;
  QString out;
  QString err;
};

// tickMs: the link's tick period in the program; a simulator plays against
// the same.
QProcessEnvironment CliEnvironment(const QByteArray& extraPorts = {}, int tickMs = kSimTickMs)
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.insert("PAGERPROG_EXTRA_PORTS", QString::fromLatin1(extraPorts));
  env.insert("PAGERPROG_TICK_MS", QString::number(tickMs));
  // The backups of the tests' writes stay out of the user's own.
  env.insert("XDG_DATA_HOME", QDir::temp().filePath("pagerprog-cli-tests"));
  // A pager registry of each test's own, however many run in one process:
  // the runs of one test share it. A process id alone is reused by later
  // processes (and runs), whose registry would then hold this one's
  // pagers: the start time too.
  static const QString run = QStringLiteral("%1-%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch());
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  env.insert("PAGERPROG_REGISTRY",
             QDir::temp().filePath(
                 QStringLiteral("pagerprog-cli-tests/registry-%1-%2.sqlite")
                     .arg(run, test ? QString::fromLatin1(test->name()) : QStringLiteral("none"))));
  return env;
}

CliRun Cli(const QStringList& args, const QByteArray& extraPorts = {}, int tickMs = kSimTickMs)
{
  QProcess cli;
  cli.setProcessEnvironment(CliEnvironment(extraPorts, tickMs));
  cli.start(PAGERPROG_CLI, args);
  // Never a hang: a run that does not end fails the test.
  if (!cli.waitForFinished(60000)) {
    cli.kill();
    cli.waitForFinished();
    ADD_FAILURE() << "no end: " << args.join(' ').toStdString();
    return {};
  }
  return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -2,
          QString::fromLocal8Bit(cli.readAllStandardOutput()),
          QString::fromLocal8Bit(cli.readAllStandardError())};
}

const QString kFixture = QStringLiteral(PAGERPROG_TEST_DATA "/defaults.csv");

// Sends a signal to a program while it runs. One that has ended has no
// process id (0), and kill(0, ...) would signal this test's whole process
// group, the test runner with it.
void Signal(QProcess& program, int signal)
{
  if (const qint64 pid = program.processId(); pid > 0)
    kill(pid_t(pid), signal);
}

} // namespace

TEST(Cli, UsageHelpAndVersion)
{
  struct Case {
    QStringList args;
    int code;
    QString says;
  };
  const Case cases[] = {
      {{}, 2, "a command is needed"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"show"}, 2, "show: wrong arguments: none"},
      {{"--no-such-option"}, 2, "no-such-option"},
      {{"--help"}, 0, "Exit codes: 0 success; 1 the operation failed"},
      {{"--help-all"}, 0, "series FILE"},
      {{"show", "--help"}, 0, "series FILE"},
      {{"--no-such-option", "-h"}, 0, "series FILE"},
      {{"--version"}, 0, QStringLiteral("pagerprog-cli %1\n").arg(ProgramVersion)},
      {{"read", "-o", "x.bin", "-v"}, 0, QStringLiteral("pagerprog-cli %1\n").arg(ProgramVersion)},
      {{"read"}, 2, "-o FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_TRUE((run.out + run.err).contains(c.says)) << (run.out + run.err).toStdString();
    EXPECT_FALSE(run.out.contains("-platform")) << "Qt's own options, which do nothing here";
  }
}

// Help or version anywhere on the line answers and does nothing else.
TEST(Cli, HelpAnywhereNeverActs)
{
  QTemporaryDir dir;
  const std::string saved = dir.filePath("sim-saved.bin").toStdString();
  SimProcess sim({"--save", saved, "--verbose"}, dir.filePath("sim.log").toStdString());
  const QString port = QString::fromStdString(sim.path());
  for (const char* help : {"--help-all", "--help", "-h", "--version"}) {
    SCOPED_TRACE(help);
    const CliRun run = Cli({"write", kFixture, help, "--port", port});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(saved))) << "nothing written";
  EXPECT_EQ(ReadAll(dir.filePath("sim.log")), QByteArray()) << "nothing sent to the cradle";
}

// The command line saves what the window saves, byte for byte.
TEST(Cli, ConvertRoundTripsAsTheWindowSaves)
{
  QTemporaryDir dir;
  const QString bin = dir.filePath("defaults.bin");
  const QString csv = dir.filePath("again.csv");
  ASSERT_EQ(Cli({"convert", kFixture, bin}).code, 0);
  ASSERT_EQ(Cli({"convert", bin, csv}).code, 0);
  EXPECT_EQ(ReadAll(csv), ReadAll(kFixture));

  // What File > Save writes from the same file.
  SettingsForm form;
  ASSERT_TRUE(ImportCsvFile(form.fields(), kFixture).ok);
  ASSERT_TRUE(PrepareSave(form.fields()).ok);
  ASSERT_TRUE(SaveBinaryFile(form.fields(), dir.filePath("window.bin")).ok);
  EXPECT_EQ(ReadAll(bin), ReadAll(dir.filePath("window.bin")));

  // Many at once, each failure said, the others done.
  WriteAll(dir.filePath("short.bin"), QByteArray(10, '\0'));
  const CliRun many = Cli({"convert", "--to", "csv", "--output-dir", dir.filePath("out"), bin,
                           dir.filePath("short.bin")});
  EXPECT_EQ(many.code, 1);
  EXPECT_TRUE(many.err.contains("short.bin: Load failed")) << many.err.toStdString();
  EXPECT_EQ(ReadAll(dir.filePath("out/defaults.csv")), ReadAll(kFixture));
  EXPECT_FALSE(QFile::exists(dir.filePath("out/short.csv")));
}

TEST(Cli, BadInputsSayWhyAndWriteNothing)
{
  QTemporaryDir dir;
  WriteAll(dir.filePath("short.bin"), QByteArray(10, '\0'));
  WriteAll(dir.filePath("corrupt.bin"), QByteArray(1024, 'Z'));
  ASSERT_EQ(mkfifo(dir.filePath("fifo.bin").toLocal8Bit().constData(), 0600), 0);
  QDir(dir.path()).mkdir("folder.csv");
  QByteArray noContrast = ReadAll(kFixture);
  noContrast.replace("LCD contrast:,10,", "LCD contrast:,,");
  WriteAll(dir.filePath("no-contrast.csv"), noContrast);
  QByteArray noHoldTime = ReadAll(kFixture);
  noHoldTime.replace("LCD hold time:,20,", "LCD hold time:,,");
  WriteAll(dir.filePath("no-hold-time.csv"), noHoldTime);
  // Each failure once, as one line: the file, what went wrong, and the
  // system's reason where there is one; the same with -q.
  struct Case {
    QString in;
    QString out;
    QString says;
  };
  const QString out = dir.filePath("out.csv");
  const Case cases[] = {
      {dir.filePath("missing.bin"), out,
       dir.filePath("missing.bin") + ": Load failed (No such file or directory)"},
      {dir.filePath("folder.csv"), out, dir.filePath("folder.csv") + ": Load failed (a folder"},
      {dir.filePath("fifo.bin"), out, dir.filePath("fifo.bin") + ": Load failed (not a regular"},
      {dir.filePath("short.bin"), out, dir.filePath("short.bin") + ": Load failed (10 of 1024"},
      {dir.filePath("corrupt.bin"), out, dir.filePath("corrupt.bin") + ": File corrupted."},
      {kFixture + ".txt", out, "not a .bin, .eep or .csv file"},
      {kFixture, dir.filePath("no/such/folder/out.bin"),
       dir.filePath("no/such/folder/out.bin") + ": Save failed (No such file or directory)"},
      // Reported when loaded, refused when saved: said once.
      {dir.filePath("no-contrast.csv"), dir.filePath("out.bin"),
       dir.filePath("out.bin") + ": Please enter a valid number!"},
      // A number no number ends the load with the conversion's reason.
      {dir.filePath("no-hold-time.csv"), dir.filePath("out.bin"),
       dir.filePath("no-hold-time.csv") + ": '' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    for (const QStringList& quiet : {QStringList{}, QStringList{"-q"}}) {
      SCOPED_TRACE(c.in.toStdString() + " " + quiet.join(' ').toStdString());
      const CliRun run = Cli(quiet + QStringList{"convert", c.in, c.out});
      EXPECT_EQ(run.code, 1);
      EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
      for (const char* failure : {"Load failed", "Save failed", "File corrupted",
                                  "Please enter a valid number!", "not a valid integer value"})
        EXPECT_LE(run.err.count(failure), 1) << run.err.toStdString();
      EXPECT_FALSE(QFile::exists(c.out)) << "no output, not even a part of one";
    }
  }
}

// Exit codes tell the cases apart: 2 for what the command line itself
// refuses, before anything is opened.
TEST(Cli, UsageMistakesAreRefusedWithTwo)
{
  QTemporaryDir dir;
  struct Case {
    QStringList args;
    const char* says;
  };
  const Case cases[] = {
      {{"convert", kFixture, dir.filePath("out.txt")}, "not a .bin, .eep or .csv file"},
      {{"convert", "--json", kFixture, dir.filePath("x.bin")}, "convert does not take --json"},
      {{"read", "--count", "3", "-o", dir.filePath("x.bin")}, "read does not take --count"},
      {{"show", "--port", "/dev/null", kFixture}, "show does not take --port"},
      {{"series", kFixture, "--count", "0"}, "--count takes a whole number from 1"},
      {{"series", kFixture, "--count", "-2"}, "--count takes a whole number from 1"},
      {{"diff", kFixture, dir.filePath("missing.csv")}, "Load failed (No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
  }
  EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "nothing written";
}

// A batch whose outputs share a name is refused before anything is written.
TEST(Cli, ABatchWhoseOutputsClashWritesNothing)
{
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("x");
  QDir(dir.path()).mkpath("y");
  for (const char* name : {"x/a.csv", "y/a.csv"})
    QFile::copy(kFixture, dir.filePath(name));
  ASSERT_EQ(Cli({"convert", kFixture, dir.filePath("y/a.bin")}).code, 0);
  const QString outputs = dir.filePath("o");
  const CliRun run =
      Cli({"convert", "--to", "bin", "--output-dir", outputs, dir.filePath("x/a.csv"),
           dir.filePath("y/a.csv"), dir.filePath("y/a.bin")});
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(run.err.contains(QString("%1, %2, %3 would each be saved as %4")
                                   .arg(dir.filePath("x/a.csv"), dir.filePath("y/a.csv"),
                                        dir.filePath("y/a.bin"), outputs + "/a.bin")))
      << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(outputs));
}

TEST(Cli, ShowAndDiff)
{
  QTemporaryDir dir;
  const CliRun shown = Cli({"show", kFixture});
  ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
  EXPECT_TRUE(shown.out.startsWith("[Pager]\nTxtPagerNumber: 00000000\n"))
      << shown.out.toStdString();
  EXPECT_TRUE(shown.out.contains("\n[Addresses]\naddr1en: "));
  EXPECT_TRUE(shown.out.contains("\nhellomsg1:  KALMO PAGING \n"));
  EXPECT_TRUE(shown.out.contains("\nchannelspace: 25 kHz\n"));
  EXPECT_EQ(Cli({"show", kFixture}).out, shown.out) << "stable from run to run";

  const CliRun json = Cli({"show", "--json", kFixture});
  ASSERT_EQ(json.code, 0);
  const QJsonObject all = QJsonDocument::fromJson(json.out.toUtf8()).object();
  EXPECT_EQ(all["Settings"].toObject()["dateformat"].toString(), "DD/MM/YY");
  EXPECT_EQ(all["Addresses"].toObject()["address1"].toString(), "2004000");

  EXPECT_EQ(Cli({"diff", kFixture, kFixture}).code, 0);
  QByteArray changed = ReadAll(kFixture);
  changed.replace(" KALMO PAGING ", "NEW GREETING  ");
  WriteAll(dir.filePath("changed.csv"), changed);
  ASSERT_EQ(Cli({"convert", dir.filePath("changed.csv"), dir.filePath("changed.bin")}).code, 0);
  const CliRun diff = Cli({"diff", kFixture, dir.filePath("changed.bin")});
  EXPECT_EQ(diff.code, 1);
  EXPECT_EQ(diff.out, "hellomsg1:  KALMO PAGING  | NEW GREETING  \n");
}

// Reading the simulated pager and writing it back gives the pager the same
// settings bytes. The one run at the real tick period, as with a real
// cradle.
TEST(Cli, ReadAndWriteThroughTheSimulator)
{
  QTemporaryDir dir;
  const std::string saved = dir.filePath("sim-saved.bin").toStdString();
  SimProcess sim({"--save", saved}, {}, kRealTickMs);
  const QString port = QString::fromStdString(sim.path());
  const QString read = dir.filePath("read.bin");
  const CliRun r = Cli({"read", "-o", read, "--port", port, "--trace", dir.filePath("trace.txt")},
                       {}, kRealTickMs);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("serial SIM00001, firmware 3.0")) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains("Read eeprom OK!"));
  EXPECT_TRUE(ReadAll(dir.filePath("trace.txt")).contains("\tread block 0x6F\n"));
  ASSERT_EQ(ReadAll(read).size(), 1024);

  const CliRun w = Cli({"write", read, "--port", port}, {}, kRealTickMs);
  ASSERT_EQ(w.code, 0) << w.err.toStdString();
  EXPECT_TRUE(w.err.contains("Write eeprom completed."));
  const QByteArray stored = ReadAll(QString::fromStdString(saved));
  ASSERT_EQ(stored.size(), 1024);
  // Byte 0 is the version in a file and 0 in the pager; the check values
  // cover it.
  EXPECT_EQ(stored.mid(1, 1019), ReadAll(read).mid(1, 1019));

  // Both are in the pager registry, the write with the backup it made.
  const qsizetype at = w.out.indexOf(QLatin1String("backup: "));
  ASSERT_GE(at, 0) << w.out.toStdString();
  const QString backup = w.out.mid(at + 8).section(QLatin1Char('\n'), 0, 0);
  QString error;
  auto registry = Registry::Open(CliEnvironment().value("PAGERPROG_REGISTRY"), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  const auto history = registry->History(QStringLiteral("SIM00001"));
  EXPECT_TRUE(std::any_of(history.begin(), history.end(), [&](const RegistryEntry& e) {
    return e.kind == RegistryEvent::Kind::Write && e.result == RegistryEvent::Result::Done &&
           e.backupFile == backup;
  })) << backup.toStdString();
  EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const RegistryEntry& e) {
    return e.kind == RegistryEvent::Kind::Read;
  }));
}

// The registry from the terminal: pagers, a search, a pager's history, and
// the image it holds, as lines and as JSON; a usage error and a miss.
TEST(Cli, TheRegistryFromTheTerminal)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("registry.sqlite");
  {
    QString error;
    auto registry = Registry::Open(path, &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
    QByteArray before(1024, '\0');
    QByteArray after(1024, '\0');
    std::memcpy(after.data() + 1, "SN000042", 8);
    const auto record = EncodeAddressRecord(0, {true, 2004000});
    std::memcpy(after.data() + imagemap::AddressRecordAt(0).offset, record.data(), record.size());
    RegistryEvent e;
    e.kind = RegistryEvent::Kind::Write;
    e.at = QDateTime::currentDateTimeUtc();
    e.desk = "desk-2/tech";
    e.pagerNumber = "00000042";
    e.imageRead = before;
    e.imageWritten = after;
    ASSERT_TRUE(registry->Record(e).ok);
    // Read again later, changed since: the pager's last image.
    e.kind = RegistryEvent::Kind::Read;
    e.imageRead = after;
    e.imageRead[100] = 'x';
    e.imageWritten.clear();
    ASSERT_TRUE(registry->Record(e).ok);
  }
  auto run = [&](const QStringList& args) {
    QProcess cli;
    cli.setProcessEnvironment(CliEnvironment());
    cli.start(PAGERPROG_CLI, args + QStringList{"--registry", path});
    EXPECT_TRUE(cli.waitForFinished(60000));
    return CliRun{cli.exitCode(), QString::fromLocal8Bit(cli.readAllStandardOutput()),
                  QString::fromLocal8Bit(cli.readAllStandardError())};
  };
  struct Case {
    QStringList args;
    int code;
    QString says;
  };
  const QString image = dir.filePath("held.bin");
  const QString before = dir.filePath("before.bin");
  const QString list = dir.filePath("subscribers.csv");
  // A backup of an earlier version, to take in.
  const QString earlier = dir.filePath("earlier");
  QDir().mkpath(earlier);
  {
    QByteArray backup(1024, '\0');
    std::memcpy(backup.data() + 1, "OLD00001", 8);
    WriteAll(earlier + "/20250101T120000.000Z_OLD00001_3.bin", backup);
  }
  const Case cases[] = {
      {{"registry", "list"}, 0, "#2  SN000042  pager 00000042  read done"},
      {{"registry", "history", "SN000042"}, 0, "#1  SN000042  pager 00000042  write done"},
      {{"registry", "find", "2004000"}, 0, "  [1] 2004000 Private"},
      {{"registry", "find", "nobody"}, 1, ""},
      {{"registry", "history", "SN000042", "--json"}, 0, "\"serial\":\"SN000042\""},
      {{"registry", "image", "SN000042", "-o", image}, 0, image},
      {{"registry", "image", "NOBODY", "-o", image}, 1, "no image of NOBODY"},
      {{"registry", "image", "SN000042", "-o", before, "--event", "1"}, 0, before},
      {{"registry", "image", "SN000042", "-o", before, "--event", "99"},
       1,
       "no image of SN000042 at event 99"},
      {{"registry", "list", "--event", "1"}, 2, "registry: give list"},
      {{"registry", "share", "2004000"}, 0, "2004000 shared"},
      {{"registry", "share", "20040x"}, 2, "an address of up to 7 digits"},
      {{"registry", "export", list}, 0, list},
      {{"registry", "unshare", "2004000"}, 0, "2004000 no longer shared"},
      {{"registry", "export", dir.filePath("list.txt")}, 2, "ending in .csv"},
      {{"registry", "import", earlier}, 0, "Imported 1 backups and 0 journal lines"},
      {{"registry", "import", earlier}, 0, "(1 already in the registry, 0 other files"},
      {{"registry", "history", "OLD00001"},
       0,
       "OLD00001  pager 3  read done  2025-01-01T12:00:00Z"},
      {{"registry", "frobnicate"}, 2, "registry: give list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliRun r = run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains(c.says)) << (r.out + r.err).toStdString();
  }
  QFile held(image);
  ASSERT_TRUE(held.open(QIODevice::ReadOnly));
  EXPECT_EQ(held.readAll()[100], 'x') << "the last image";
  QFile written(before);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray atEvent = written.readAll();
  EXPECT_EQ(atEvent.mid(1, 8), "SN000042");
  EXPECT_EQ(atEvent[100], '\0') << "the image as written at that event";
  QFile subscribers(list);
  ASSERT_TRUE(subscribers.open(QIODevice::ReadOnly));
  EXPECT_EQ(subscribers.readAll(), "serial number,pager number,row,address,name,shared\r\n"
                                   "SN000042,00000042,1,2004000,,yes\r\n");
}

// The address guard: a write that would give a pager an address another
// pager holds by the registry is refused with nothing sent, unless the line
// allows it; allowed, the address is marked shared.
TEST(Cli, TheAddressGuard)
{
  SimProcess first({"--series"});
  ASSERT_EQ(
      Cli({"write", kFixture, "--keep-serial", "--port", QString::fromStdString(first.path())})
          .code,
      0);
  const QStringList write = {"write", kFixture, "--keep-serial"};
  {
    SimProcess sim({"--first-cradle", "2"});
    const CliRun refused = Cli(write + QStringList{"--port", QString::fromStdString(sim.path())});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("Address 2004000 is on pager SIM00001 (written "))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("Write eeprom")) << "nothing sent";
  }
  SimProcess sim({"--first-cradle", "2"});
  const CliRun allowed = Cli(write + QStringList{"--port", QString::fromStdString(sim.path()),
                                                 "--shared", "2004000", "--allow-shared"});
  EXPECT_EQ(allowed.code, 0) << allowed.err.toStdString();
  QString error;
  auto registry = Registry::Open(CliEnvironment().value("PAGERPROG_REGISTRY"), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  EXPECT_TRUE(registry->IsShared(2004000));
  EXPECT_FALSE(registry->HolderOf(2004000, QStringLiteral("SIM00009")).has_value());
}

// The same series run again, on other pagers: the sets the first run's
// pager holds are passed over from the first pager on, on one cradle and
// on several, and no address or serial ends on two pagers. (The fixture's
// rows, eight apart, overlap the next set's at a step of 8.)
TEST(Cli, ASeriesPassesOverSetsPagersHold)
{
  for (const bool several : {false, true}) {
    SCOPED_TRACE(several ? "several cradles" : "one cradle");
    QTemporaryDir dir;
    const QString registryFile = dir.filePath("registry.sqlite");
    for (const char* firstCradle : {"1", "3"}) {
      std::vector<std::unique_ptr<SimProcess>> sims;
      QStringList args{"series",     kFixture,        "--count", "1",     "--step",
                       "8",          "--serial-step", "1",       "--set", "serial=10000001",
                       "--registry", registryFile};
      for (int cradle = 0; cradle < (several ? 2 : 1); ++cradle) {
        sims.push_back(std::make_unique<SimProcess>(std::vector<std::string>{
            "--series", "--first-cradle", std::to_string(std::atoi(firstCradle) + cradle)}));
        args << "--port" << QString::fromStdString(sims.back()->path());
      }
      const CliRun r = Cli(args);
      EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    }
    QString error;
    auto registry = Registry::Open(registryFile, &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
    const std::vector<RegistryEntry> pagers = registry->Find(QString());
    EXPECT_EQ(pagers.size(), 2u);
    std::set<uint32_t> addresses;
    std::set<QString> serials;
    for (const RegistryEntry& pager : pagers) {
      EXPECT_TRUE(serials.insert(pager.serial).second) << pager.serial.toStdString();
      for (const AddressRow& row : pager.rows)
        if (row.enabled) {
          EXPECT_TRUE(addresses.insert(row.address).second) << row.address << " on two pagers";
        }
    }
  }
}

// One pager through a serial change is one pager; a lost pager's image,
// addresses and serial go to its replacement, and a pager retired holds
// nothing from then on.
TEST(Cli, ALostPagerIsReplacedAndAnotherRetired)
{
  QTemporaryDir dir;
  const QString registryFile = dir.filePath("registry.sqlite");
  const auto cli = [&](QStringList args) { return Cli(args << "--registry" << registryFile); };
  SimProcess lost({"--first-cradle", "1"});
  ASSERT_EQ(cli({"write", kFixture, "--set", "serial=10000001", "--port",
                 QString::fromStdString(lost.path())})
                .code,
            0);
  const CliRun list = cli({"registry", "list"});
  EXPECT_EQ(list.out.count(QRegularExpression("^#", QRegularExpression::MultilineOption)), 1)
      << "one pager, under its serial now: " << list.out.toStdString();
  EXPECT_TRUE(list.out.contains("10000001  pager 1  write done")) << list.out.toStdString();
  EXPECT_TRUE(cli({"registry", "history", "SIM00001"}).out.contains("(was SIM00001)"))
      << "its history follows it through the serial change";

  // Its image alone onto another pager meets the guard.
  const QString image = dir.filePath("lost.bin");
  ASSERT_EQ(cli({"registry", "image", "10000001", "-o", image}).code, 0);
  SimProcess replacement({"--first-cradle", "2"});
  const QString port = QString::fromStdString(replacement.path());
  const CliRun refused = cli({"write", image, "--port", port});
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(refused.err.contains("Serial 10000001 is on another pager"))
      << refused.err.toStdString();

  const CliRun replaced = cli({"registry", "replace", "10000001", "--port", port});
  EXPECT_EQ(replaced.code, 0) << replaced.err.toStdString();
  EXPECT_TRUE(replaced.out.contains("Pager 10000001 is lost")) << replaced.out.toStdString();
  const CliRun after = cli({"registry", "list"});
  EXPECT_EQ(after.out.count(QRegularExpression("^#", QRegularExpression::MultilineOption)), 2);
  EXPECT_EQ(cli({"registry", "list", "--limit", "1"})
                .out.count(QRegularExpression("^#", QRegularExpression::MultilineOption)),
            1)
      << "the newest only";
  EXPECT_TRUE(after.out.contains("(lost)")) << after.out.toStdString();
  const CliRun history = cli({"registry", "history", "10000001"});
  EXPECT_TRUE(history.out.contains("Replaces pager 10000001, lost.")) << history.out.toStdString();
  EXPECT_TRUE(history.out.contains("(was S0200001)")) << history.out.toStdString();

  ASSERT_EQ(cli({"registry", "retire", "10000001"}).code, 0);
  EXPECT_TRUE(cli({"registry", "list"}).out.contains("(retired)"));
  QString error;
  auto registry = Registry::Open(registryFile, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  EXPECT_FALSE(registry->HolderOf(2004000, QStringLiteral("X")).has_value());
  EXPECT_FALSE(registry->HolderOfSerial(QStringLiteral("10000001")).has_value());
  const CliRun unknown = cli({"registry", "retire", "NOSUCH"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_TRUE(unknown.err.contains("No pager of serial NOSUCH")) << unknown.err.toStdString();
}

// The registry, the journal and the backups hold the fleet's subscriber
// data: made readable by their owner only.
TEST(Cli, TheFleetsRecordsAreTheOwnersAlone)
{
  QTemporaryDir dir;
  SimProcess sim({"--series"});
  const CliRun r =
      Cli({"series", kFixture, "--count", "1", "--journal", dir.filePath("journal.csv"),
           "--backup-dir", dir.filePath("backups"), "--registry",
           dir.filePath("registry/registry.sqlite"), "--port", QString::fromStdString(sim.path())});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString backup = QDir(dir.filePath("backups")).entryList(QDir::Files).value(0);
  ASSERT_FALSE(backup.isEmpty());
  const std::pair<QString, mode_t> expected[] = {
      {dir.filePath("journal.csv"), 0600},
      {dir.filePath("backups"), 0700},
      {dir.filePath("backups/") + backup, 0600},
      {dir.filePath("registry"), 0700},
      {dir.filePath("registry/registry.sqlite"), 0600},
  };
  for (const auto& [path, mode] : expected) {
    SCOPED_TRACE(path.toStdString());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, mode);
  }
}

// The registry's server restarted in the middle of a series: while it is
// away no pager gets a set (said once), the series goes on when it is back,
// and a record it could not take waits in the outbox and is recorded then,
// once. Every pager ends up recorded, each with a set of its own.
TEST(Cli, ASeriesWaitsForTheRegistryThroughAServerRestart)
{
  ThrowawayPostgres server;
  if (!server.Started()) {
    if (qEnvironmentVariableIsSet("CI"))
      FAIL() << server.Problem().toStdString();
    GTEST_SKIP() << server.Problem().toStdString();
  }
  const QString url = server.NewDatabase(QStringLiteral("restart"));
  ASSERT_FALSE(url.isEmpty()) << server.Problem().toStdString();
  // Slow answers, so that the server goes in the middle of the work.
  SimProcess sim({"--series", "--delay", "15"});
  QProcess cli;
  QProcessEnvironment env = CliEnvironment();
  env.insert("PAGERPROG_REGISTRY_WAIT_MS", "500");
  cli.setProcessEnvironment(env);
  cli.start(PAGERPROG_CLI, {"series", kFixture, "--count", "3", "--step", "8", "--allow-shared",
                            "--serial-step", "1", "--set", "serial=10000001", "--registry", url,
                            "--port", QString::fromStdString(sim.path())});
  QString out;
  const auto waitFor = [&](const char* text) {
    for (int i = 0; i < 400 && !out.contains(QLatin1String(text)); ++i) {
      cli.waitForReadyRead(50);
      out += QString::fromLocal8Bit(cli.readAllStandardOutput());
    }
    return out.contains(QLatin1String(text));
  };
  ASSERT_TRUE(waitFor("Pager 1 programmed"))
      << out.toStdString() << cli.readAllStandardError().toStdString();
  ASSERT_TRUE(server.Stop());
  ASSERT_TRUE(waitFor("No pager gets a set until the pager registry answers again"))
      << out.toStdString();
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(cli.waitForFinished(30000));
  out += QString::fromLocal8Bit(cli.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
  EXPECT_EQ(cli.exitCode(), 0) << out.toStdString() << err.toStdString();
  EXPECT_EQ(out.count("No pager gets a set until"), 1) << "said once: " << out.toStdString();
  EXPECT_TRUE(out.contains("The pager registry answers again")) << out.toStdString();

  QString error;
  auto registry = Registry::Open(url, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  const std::vector<RegistryEntry> pagers = registry->Find(QString());
  ASSERT_EQ(pagers.size(), 3u) << out.toStdString() << err.toStdString();
  std::set<QString> serials;
  for (const RegistryEntry& pager : pagers) {
    EXPECT_EQ(pager.result, RegistryEvent::Result::Done) << pager.serial.toStdString();
    serials.insert(pager.serial);
  }
  EXPECT_EQ(serials, (std::set<QString>{"10000001", "10000002", "10000003"}));
  std::unique_ptr<Outbox> outbox = Outbox::Open(env.value("PAGERPROG_OUTBOX"), &error);
  ASSERT_NE(outbox, nullptr) << error.toStdString();
  EXPECT_EQ(outbox->Waiting(registry->Path()), 0) << "the outbox delivered";
}

// A series from one file would give every pager the same serial: with a
// registry it does not start, and a write of a serial another pager holds
// is refused with nothing sent; a serial step (from the serial given) or
// the pager's own serial tells pagers apart.
TEST(Cli, SerialsThatTellPagersApart)
{
  struct Case {
    QStringList options;
    int code;
    std::vector<QString> serials; // by the registry, newest first
    bool factory = false;         // every pager out of the box: 00000000
  };
  const Case cases[] = {
      {{}, 2, {}},
      {{"--serial-step", "1"}, 0, {"00000001", "00000000"}},
      {{"--serial-step", "1", "--set", "serial=10000001"}, 0, {"10000002", "10000001"}},
      {{"--keep-serial"}, 0, {"SIM00002", "SIM00001"}},
      {{"--keep-serial", "--serial-step", "1"}, 2, {}},
      // Kept, a factory serial would be every pager's.
      {{"--keep-serial"}, 1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.join(' ').toStdString() + (c.factory ? " (factory)" : ""));
    QTemporaryDir dir;
    const QString registryFile = dir.filePath("registry.sqlite");
    SimProcess sim(c.factory ? std::vector<std::string>{"--series", "--factory-serial"}
                             : std::vector<std::string>{"--series"});
    const CliRun r =
        Cli(QStringList{"series", kFixture, "--count", "2", "--allow-shared", "--port",
                        QString::fromStdString(sim.path()), "--registry", registryFile} +
            c.options);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    if (c.factory) {
      EXPECT_TRUE(r.out.contains("Pager 1 programmed (serial 00000000)")) << r.out.toStdString();
      EXPECT_TRUE(r.err.contains("This pager shows serial 00000000, which this series has "
                                 "written to another pager already"))
          << r.err.toStdString();
      continue;
    }
    if (c.code != 0) {
      EXPECT_FALSE(r.out.contains("programmed (")) << r.out.toStdString();
      continue;
    }
    EXPECT_TRUE(r.out.contains(QStringLiteral("Pager 2 programmed (serial %1").arg(c.serials[0])))
        << r.out.toStdString();
    QString error;
    auto registry = Registry::Open(registryFile, &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
    std::vector<QString> serials;
    for (const RegistryEntry& e : registry->Find(QString()))
      serials.push_back(e.serial);
    EXPECT_EQ(serials, c.serials);
    registry.reset();
    // The same serial again, onto a pager the registry has not seen.
    SimProcess next({"--series", "--first-cradle", "7"});
    const CliRun again =
        Cli({"write", kFixture, "--allow-shared", "--set", "serial=" + c.serials[0], "--port",
             QString::fromStdString(next.path()), "--registry", registryFile});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(
        again.err.contains(QStringLiteral("Serial %1 is on another pager").arg(c.serials[0])))
        << again.err.toStdString();
    EXPECT_FALSE(again.err.contains("Write eeprom")) << "nothing sent";
  }
}

// Runs the command lines at once, each a process of its own, and waits for
// all: each must end with 0. What they said, for a failure's report.
std::string RunAtOnce(const std::vector<QStringList>& commands)
{
  std::vector<std::unique_ptr<QProcess>> running;
  for (const QStringList& args : commands) {
    running.push_back(std::make_unique<QProcess>());
    running.back()->setProcessEnvironment(CliEnvironment());
    running.back()->start(PAGERPROG_CLI, args);
  }
  std::string said;
  for (auto& cli : running) {
    EXPECT_TRUE(cli->waitForFinished(60000));
    said += cli->readAllStandardOutput().toStdString() + cli->readAllStandardError().toStdString();
    EXPECT_EQ(cli->exitCode(), 0) << said;
  }
  return said;
}

// Two series at once, each with its own cradle, recording into one
// registry file: every pager of both is recorded.
TEST(Cli, TwoSeriesAtOnceRecordIntoOneRegistry)
{
  QTemporaryDir dir;
  const QString registryFile = dir.filePath("registry.sqlite");
  SimProcess simA({"--series"});
  SimProcess simB({"--series"});
  std::vector<QStringList> series;
  for (const auto& [sim, first] : {std::pair{&simA, 1000}, std::pair{&simB, 2000}})
    series.push_back({"series", kFixture, "--count", "3", "--allow-shared", "--serial-step", "1",
                      "--set", QStringLiteral("serial=%1").arg(first), "--port",
                      QString::fromStdString(sim->path()), "--registry", registryFile});
  SCOPED_TRACE(RunAtOnce(series));
  QString error;
  auto registry = Registry::Open(registryFile, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  // The serial given is the first pager's.
  for (int first : {1000, 2000})
    for (int n = 0; n < 3; ++n) {
      const QString serial = QString::number(first + n);
      SCOPED_TRACE(serial.toStdString());
      const auto history = registry->History(serial);
      ASSERT_EQ(history.size(), 1u);
      EXPECT_EQ(history[0].result, RegistryEvent::Result::Done);
    }
}

// A series killed at any moment (SIGKILL: no clean-up at all) leaves the
// registry whole, and every pager it said was programmed is in it.
TEST(Cli, ASeriesKilledAtAnyMomentLeavesTheRegistryWhole)
{
  QTemporaryDir dir;
  const QString registryFile = dir.filePath("registry.sqlite");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  QStringList programmed; // the serials the series said it gave
  for (int run = 0; run < 10; ++run) {
    SimProcess sim({"--series"});
    QProcess cli;
    cli.setProcessEnvironment(CliEnvironment());
    cli.start(PAGERPROG_CLI, {"series", kFixture, "--count", "3", "--allow-shared", "--serial-step",
                              "1", "--set", QStringLiteral("serial=%1").arg(run * 100), "--port",
                              QString::fromStdString(sim.path()), "--registry", registryFile});
    ASSERT_TRUE(cli.waitForStarted());
    // Killed after some of its lines (the pagers' prompts and results), a
    // moment into whatever comes next.
    const int lines = int(random() % 6);
    QByteArray out;
    while (out.count('\n') < lines && cli.waitForReadyRead(20000))
      out += cli.readAllStandardOutput();
    QThread::usleep(random() % 400000);
    Signal(cli, SIGKILL);
    cli.waitForFinished(20000);
    out += cli.readAllStandardOutput();
    static const QRegularExpression said(QStringLiteral("programmed \\(serial ([0-9]+)"));
    for (auto m = said.globalMatch(QString::fromLatin1(out)); m.hasNext();)
      programmed << m.next().captured(1);
  }
  QString error;
  auto registry = Registry::Open(registryFile, &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(registryFile);
    ASSERT_TRUE(db.open());
    QSqlQuery check(db);
    ASSERT_TRUE(check.exec("PRAGMA integrity_check") && check.next());
    EXPECT_EQ(check.value(0).toString(), "ok");
    db.close();
  }
  QSqlDatabase::removeDatabase("check");
  for (const QString& serial : programmed) {
    SCOPED_TRACE(serial.toStdString());
    const auto history = registry->History(serial);
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const RegistryEntry& e) {
      return e.kind == RegistryEvent::Kind::Write && e.result == RegistryEvent::Result::Done;
    }));
  }
}

// Reads standard output of a running program until it holds `text`.
bool WaitForOutput(QProcess& cli, QByteArray& out, const QByteArray& text)
{
  while (!out.contains(text) && cli.waitForReadyRead(20000))
    out += cli.readAllStandardOutput();
  return out.contains(text);
}

// What a write that failed after the pager began storing says last.
constexpr const char* kStoredThenFailed =
    "Write failed after the pager stored the settings: it may hold them; read it to see what it "
    "holds.";

// Reads a journal: its lines after the header, cells split at commas
// (the cells of these tests hold none).
std::vector<QStringList> JournalLines(const QString& path)
{
  std::vector<QStringList> lines;
  const QStringList all = QString::fromUtf8(ReadAll(path)).split("\r\n", Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < all.size(); ++i)
    lines.push_back(all[i].split(','));
  return lines;
}

// Reservations age by the registry's own clock: a desk whose clock runs
// 13 hours ahead never takes the set another desk's running series holds.
TEST(Cli, ADeskWhoseClockRunsAheadLeavesAnotherSeriesItsSet)
{
  ThrowawayPostgres server;
  if (!server.Started()) {
    if (qEnvironmentVariableIsSet("CI"))
      FAIL() << server.Problem().toStdString();
    GTEST_SKIP() << server.Problem().toStdString();
  }
  const QString url = server.NewDatabase(QStringLiteral("clock"));
  ASSERT_FALSE(url.isEmpty()) << server.Problem().toStdString();
  {
    // Desk A's series holds the file's first set, by the true time.
    QString error;
    auto registry = Registry::Open(url, &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
    std::vector<uint32_t> first;
    for (uint32_t row = 0; row < 8; ++row)
      first.push_back(2004000 + 8 * row);
    ASSERT_EQ(registry->Reserve(first, QString(), QStringLiteral("desk-a-series"),
                                QStringLiteral("desk-a/tech"), &error),
              Registry::Reservation::Made)
        << error.toStdString();
  }
  QTemporaryDir dir;
  const QString journal = dir.filePath("j.csv");
  SimProcess sim({"--series"});
  QProcess cli;
  QProcessEnvironment env = CliEnvironment();
  // Desk B's clock 13 hours ahead; its timers keep the true pace. A
  // sanitized build lets the clock's library load before its own.
  env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
  cli.setProcessEnvironment(env);
  cli.start("faketime", {"-f", "+13h", PAGERPROG_CLI, "series", kFixture, "--count", "1", "--step",
                         "8", "--keep-serial", "--registry", url, "--journal", journal, "--port",
                         QString::fromStdString(sim.path())});
  ASSERT_TRUE(cli.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(cli.readAllStandardOutput());
  ASSERT_EQ(cli.exitCode(), 0) << out.toStdString()
                               << QString::fromLocal8Bit(cli.readAllStandardError()).toStdString();
  const auto lines = JournalLines(journal);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0][0].startsWith(
      QDateTime::currentDateTimeUtc().addSecs(13 * 3600).toString(QStringLiteral("yyyy-MM-dd"))))
      << "desk B's clock is ahead: " << lines[0][0].toStdString();
  // The first set that overlaps none of desk A's addresses.
  EXPECT_EQ(lines[0][3], "2004064") << out.toStdString();
}

// Several cradles at once: every pager gets a number and addresses of its
// own, in the order the pagers were accepted, whichever cradle they sat
// in; a pager that failed before it stored anything gives its set to the
// next pager, one that failed after storing keeps it; a cradle that goes
// away mid-write stops nothing else. Every line names its cradle.
TEST(Cli, ASeriesOnSeveralCradlesHandsOutEachSetOnce)
{
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> cradles; // a simulator each
    int code;
    int failedLines;
    bool failedKeepsItsSet; // the pager may hold it: no other pager gets it
    const char* says;
  };
  const Case cases[] = {
      {"three cradles", {{"--cradles", "3"}}, 0, 0, false, "[3 "},
      {"a pager fails after storing",
       {{"--first-cradle", "1", "--series-fail", "1"}, {"--first-cradle", "2"}},
       1,
       1,
       true,
       "[1 "},
      // Pulled during the read ahead of the write: nothing stored, and its
      // set goes to the next pager.
      {"a cradle gone mid-write",
       {{"--first-cradle", "1", "--hangup-after", "8"},
        {"--first-cradle", "2"},
        {"--first-cradle", "3"}},
       1,
       1,
       false,
       "is gone during the write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList args{"series",
                     kFixture,
                     "--keep-serial",
                     "--count",
                     "6",
                     "--step",
                     "8",
                     "--allow-shared",
                     "--journal",
                     dir.filePath("j.csv"),
                     "--registry",
                     dir.filePath("registry.sqlite")};
    for (const auto& simArgs : c.cradles) {
      std::vector<std::string> all = simArgs;
      all.push_back("--series");
      sims.push_back(std::make_unique<SimProcess>(all));
      for (const std::string& path : sims.back()->paths())
        args << "--port" << QString::fromStdString(path);
    }
    const CliRun r = Cli(args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains(c.says)) << (r.out + r.err).toStdString();
    // A failure is said by the cradle whose pager failed (the first).
    if (c.failedLines > 0) {
      static const QRegularExpression failedLine(
          QStringLiteral("^\\[1 [^\\]]+\\] Pager \\d+ failed: "),
          QRegularExpression::MultilineOption);
      EXPECT_TRUE(failedLine.match(r.out).hasMatch()) << r.out.toStdString();
    }
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts))
      EXPECT_TRUE(line.startsWith('[') || line.contains(" programmed, ")) << line.toStdString();
    // Numbers from 1 each once, done or failed, the addresses of their
    // number (a pager that failed after storing keeps its set, whichever
    // cradle took the first pager; one that stored nothing gives it to the
    // next).
    std::set<int> numbers;
    std::set<int> expected = {1, 2, 3, 4, 5, 6};
    int failed = 0;
    for (const QStringList& cells : JournalLines(dir.filePath("j.csv"))) {
      ASSERT_EQ(cells.size(), 15) << cells.join(',').toStdString();
      if (cells[11] != "ok") {
        ++failed;
        if (c.failedKeepsItsSet)
          expected.erase(cells[1].toInt());
        else
          expected.erase(6);
        continue;
      }
      const int number = cells[1].toInt();
      EXPECT_TRUE(numbers.insert(number).second) << "number " << number << " twice";
      EXPECT_EQ(cells[3].toInt(), 2004000 + 8 * (number - 1)) << "pager " << number;
      EXPECT_TRUE(cells[12].startsWith(QLatin1Char('1')) || cells[12].startsWith('2') ||
                  cells[12].startsWith('3'));
    }
    // Six pagers handled: a failed one counts.
    EXPECT_EQ(failed, c.failedLines);
    EXPECT_EQ(numbers, expected);
    // The registry names each pager's cradle.
    QString error;
    auto registry = Registry::Open(dir.filePath("registry.sqlite"), &error);
    ASSERT_NE(registry, nullptr) << error.toStdString();
    for (const RegistryEntry& e : registry->Find(QString()))
      EXPECT_FALSE(e.cradle.isEmpty()) << e.serial.toStdString();
    const CliRun listed =
        Cli({"registry", "list", "--json", "--registry", dir.filePath("registry.sqlite")});
    static const QRegularExpression named(QStringLiteral("\"cradle\":\"[1-3] "));
    EXPECT_TRUE(named.match(listed.out).hasMatch()) << listed.out.toStdString();
    // Written as it is read, still one JSON array of every pager.
    const QJsonDocument all = QJsonDocument::fromJson(listed.out.toUtf8());
    EXPECT_TRUE(all.isArray()) << listed.out.toStdString();
    EXPECT_EQ(all.array().size(), 6) << "every pager handled, once";
  }
}

// Two cradles take their pagers at once, each reserving its set before the
// other's write holds anything: the rows of the file step onto each
// other's, so the second write's set meets the first's when it starts. It
// is passed over, as at the reservation, and the same pager gets the next
// set; no address goes to two pagers and the series goes on.
TEST(Cli, ASetTheOtherCradlesWriteHoldsIsPassedOver)
{
  QTemporaryDir dir;
  SimProcess sims({"--cradles", "2", "--series"});
  QStringList args{"series", kFixture,    "--keep-serial",      "--count", "4", "--step",
                   "8",      "--journal", dir.filePath("j.csv")};
  for (const std::string& path : sims.paths())
    args << "--port" << QString::fromStdString(path);
  const CliRun run = Cli(args);
  EXPECT_EQ(run.code, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("is passed over: Address ")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("4 programmed, 0 failed.")) << run.out.toStdString();
  std::set<QString> addresses;
  for (const QStringList& cells : JournalLines(dir.filePath("j.csv"))) {
    ASSERT_EQ(cells.size(), 15);
    EXPECT_EQ(cells[11], "ok");
    for (int row = 3; row < 11; ++row)
      EXPECT_TRUE(addresses.insert(cells[row]).second) << cells[row].toStdString() << " twice";
  }
  EXPECT_EQ(addresses.size(), 32u);
}

// Two desks' series on one registry at once (two processes, two cradles
// each): no address is handed to pagers of both, as each set is reserved
// in the registry before its pager is written.
TEST(Cli, TwoDesksOnOneRegistryNeverHandOutTheSameAddress)
{
  for (const int cradles : {2, 1}) {
    SCOPED_TRACE(std::to_string(cradles) + " cradles a desk");
    QTemporaryDir dir;
    const QString registryFile = dir.filePath("registry.sqlite");
    SimProcess deskA({"--cradles", std::to_string(cradles), "--first-cradle", "1", "--series"});
    SimProcess deskB({"--cradles", std::to_string(cradles), "--first-cradle", "3", "--series"});
    std::vector<QStringList> series;
    for (const auto& [sim, journal] : {std::pair{&deskA, "a.csv"}, std::pair{&deskB, "b.csv"}}) {
      // One file and one first serial on both desks: the serials too are
      // reserved, so no serial ends on two pagers.
      QStringList args{"series",
                       kFixture,
                       "--serial-step",
                       "1",
                       "--set",
                       "serial=10000001",
                       "--count",
                       "4",
                       "--step",
                       "8",
                       "--allow-shared",
                       "--journal",
                       dir.filePath(journal),
                       "--registry",
                       registryFile};
      for (const std::string& path : sim->paths())
        args << "--port" << QString::fromStdString(path);
      series.push_back(args);
    }
    SCOPED_TRACE(RunAtOnce(series));
    std::set<QString> desk[2];
    for (int d = 0; d < 2; ++d) {
      const auto lines = JournalLines(dir.filePath(d == 0 ? "a.csv" : "b.csv"));
      EXPECT_EQ(lines.size(), 4u);
      for (const QStringList& cells : lines)
        for (int column = 3; column <= 10; ++column)
          desk[d].insert(cells[column]);
    }
    for (const QString& address : desk[0])
      EXPECT_EQ(desk[1].count(address), 0u) << address.toStdString() << " on both desks";
    std::set<QString> serials;
    for (int d = 0; d < 2; ++d)
      for (const QStringList& cells : JournalLines(dir.filePath(d == 0 ? "a.csv" : "b.csv")))
        EXPECT_TRUE(serials.insert(cells[cradles > 1 ? 13 : 12]).second)
            << cells[cradles > 1 ? 13 : 12].toStdString() << " written on two pagers";
    EXPECT_EQ(serials.size(), 8u);
    // Each series gave its reservations up as it ended.
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reservations");
      db.setDatabaseName(registryFile);
      ASSERT_TRUE(db.open());
      QSqlQuery left(db);
      ASSERT_TRUE(left.exec("SELECT COUNT(*) FROM reservations") && left.next());
      EXPECT_EQ(left.value(0).toInt(), 0);
      db.close();
    }
    QSqlDatabase::removeDatabase("reservations");
  }
}

// --all-cradles takes every cradle listed; a cradle that goes away and
// comes back on its port joins the series again.
TEST(Cli, EveryCradleFoundAndACradleThatComesBack)
{
  QTemporaryDir dir;
  const std::string back = dir.filePath("back").toStdString();
  std::optional<SimProcess> first;
  auto startFirst = [&](const std::vector<std::string>& args) {
    first.emplace(args);
    std::filesystem::remove(back);
    std::filesystem::create_symlink(first->path(), back);
  };
  // The first cradle drops its line after the probe and a poll.
  startFirst({"--first-cradle", "1", "--absent", "--hangup-after", "2"});
  SimProcess second({"--first-cradle", "2", "--series", "--delay", "20"});
  QProcess cli;
  cli.setProcessEnvironment(
      CliEnvironment(QByteArray(back.c_str()) + ":" + QByteArray(second.path().c_str())));
  cli.start(PAGERPROG_CLI, {"series", kFixture, "--keep-serial", "--allow-shared", "--all-cradles",
                            "--step", "8"});
  QByteArray out;
  ASSERT_TRUE(WaitForOutput(cli, out, "is gone; waiting for it to come back")) << out.toStdString();
  startFirst({"--first-cradle", "1", "--series"});
  ASSERT_TRUE(WaitForOutput(cli, out, "The cradle is back.")) << out.toStdString();
  static const QRegularExpression backProgrammed(
      QStringLiteral("\\[1 back\\] Pager \\d+ programmed"));
  while (!backProgrammed.match(QString::fromLatin1(out)).hasMatch() && cli.waitForReadyRead(20000))
    out += cli.readAllStandardOutput();
  EXPECT_TRUE(backProgrammed.match(QString::fromLatin1(out)).hasMatch()) << out.toStdString();
  EXPECT_TRUE(out.contains("] Pager 1 programmed")) << out.toStdString();
  Signal(cli, SIGINT);
  ASSERT_TRUE(cli.waitForFinished(20000));
  EXPECT_EQ(cli.exitCode(), 130);
}

// Ctrl+C stops every running transfer as Stop does, and the series ends
// with 130.
TEST(Cli, CtrlCStopsTheSeriesOnEveryCradle)
{
  SimProcess sim({"--cradles", "3", "--series", "--delay", "30"});
  QStringList args{"series", kFixture, "--keep-serial", "--allow-shared"};
  for (const std::string& path : sim.paths())
    args << "--port" << QString::fromStdString(path);
  QProcess cli;
  cli.setProcessEnvironment(CliEnvironment());
  cli.start(PAGERPROG_CLI, args);
  QByteArray out;
  while (out.count("writing.") < 3 && cli.waitForReadyRead(20000))
    out += cli.readAllStandardOutput();
  ASSERT_EQ(out.count("writing."), 3) << out.toStdString();
  Signal(cli, SIGINT);
  ASSERT_TRUE(cli.waitForFinished(20000));
  EXPECT_EQ(cli.exitCode(), 130);
  const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
  for (int cradle = 1; cradle <= 3; ++cradle) {
    const QRegularExpression cancelled(
        QStringLiteral("^\\[%1 [^\\]]+\\] %2$")
            .arg(cradle)
            .arg(QRegularExpression::escape(LogMessages[MsgCancelled])),
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(cancelled.match(err).hasMatch()) << cradle << ": " << err.toStdString();
  }
}

// A registry that cannot be used is a help that is missing: the write goes
// on and it is said once. Required, the write is refused before anything
// is sent.
TEST(Cli, ARegistryRequiredRefusesTheWriteItCannotGuard)
{
  QTemporaryDir dir;
  const QString damaged = dir.filePath("damaged.sqlite");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  struct Case {
    bool required;
    int code;
    const char* says;
    bool written;
  };
  const Case cases[] = {
      {false, 0, "not a database", true},
      {true, 1, "The pager registry is required and cannot be used (Pager registry ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.required);
    const std::string saved = dir.filePath(c.required ? "required.bin" : "help.bin").toStdString();
    SimProcess sim({"--save", saved});
    QStringList args{"write",      kFixture, "--port", QString::fromStdString(sim.path()),
                     "--registry", damaged};
    if (c.required)
      args << "--registry-required";
    const CliRun r = Cli(args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1String(c.says)), 1) << r.err.toStdString();
    EXPECT_EQ(QFile::exists(QString::fromStdString(saved)), c.written);
  }
}

// A pager the program does not know is said at once, with what it said of
// itself, not waited for as if no pager were there.
TEST(Cli, AnUnsupportedPagerIsSaidAtOnce)
{
  QTemporaryDir dir;
  struct Case {
    std::vector<std::string> sim;
    const char* says;
  };
  const Case cases[] = {
      {{"--identity", "0", "--firmware", "3"}, "identity 0, firmware 3.0"},
      {{"--firmware", "1.1"}, "identity 1, firmware 1.1"},
      {{"--firmware", "4"}, "identity 1, firmware 4.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    SimProcess sim(c.sim);
    const QString port = QString::fromStdString(sim.path());
    const CliRun run = Cli({"read", "-o", dir.filePath("x.bin"), "--port", port});
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.err.contains(
        QString("Pager not supported (%1) in the cradle on %2.").arg(c.says, port)))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("No pager in the cradle")) << run.err.toStdString();
    const CliRun probed = Cli({"ports", "--probe"}, QByteArray::fromStdString(sim.path()));
    EXPECT_TRUE(probed.out.contains(QString("cradle, pager not supported (%1)").arg(c.says)))
        << probed.out.toStdString();
  }
}

// A pager the program does not know, left in the cradle during a series, is
// said once, and the series waits for it to be taken out before it asks for
// the next pager: on one cradle and on several.
TEST(Cli, AnUnsupportedPagerInASeriesIsSaidOnceUntilTakenOut)
{
  struct Case {
    int cradles;
    const char* prompt;
  };
  const Case cases[] = {{1, "Put pager 1 in the cradle."}, {2, "Put a pager in this cradle."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cradles);
    SimProcess sim(
        {"--cradles", std::to_string(c.cradles), "--identity", "2", "--take-out-after", "2000"});
    QStringList args{"series", kFixture, "--keep-serial", "--allow-shared"};
    for (const std::string& path : sim.paths())
      args << "--port" << QString::fromStdString(path);
    QProcess cli;
    cli.setProcessEnvironment(CliEnvironment());
    cli.setProcessChannelMode(QProcess::MergedChannels);
    cli.start(PAGERPROG_CLI, args);
    // Each cradle asks again once its pager is out.
    QByteArray out;
    while (out.count(c.prompt) < 2 * c.cradles && cli.waitForReadyRead(20000))
      out += cli.readAll();
    Signal(cli, SIGINT);
    ASSERT_TRUE(cli.waitForFinished(20000));
    out += cli.readAll();
    // What each cradle said, in order: asked (P), refused (N), pager out (D).
    for (int cradle = 1; cradle <= c.cradles; ++cradle) {
      const QString label = c.cradles > 1 ? QStringLiteral("[%1 ").arg(cradle) : QString();
      QString said;
      for (const QString& line : QString::fromLocal8Bit(out).split('\n')) {
        if (!line.startsWith(label))
          continue;
        if (line.contains(c.prompt))
          said += 'P';
        else if (line.contains("This is no pager for this program"))
          said += 'N';
        else if (line.contains(LogMessages[MsgPagerDisconnected]))
          said += 'D';
      }
      EXPECT_EQ(said.toStdString(), "PNDP") << cradle << ":\n" << out.toStdString();
    }
  }
}

// A read whose file cannot be saved says so before it reads the pager, and
// tells no serial number as if all went well.
TEST(Cli, AReadIntoAFolderThatIsNotThereReadsNothing)
{
  QTemporaryDir dir;
  SimProcess sim({"--verbose"}, dir.filePath("sim.log").toStdString());
  const QString out = dir.filePath("no/such/folder/x.bin");
  const CliRun run = Cli({"read", "-o", out, "--port", QString::fromStdString(sim.path())});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, out + ": Save failed (No such file or directory)\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(ReadAll(dir.filePath("sim.log")).contains("got 60")) << "no block read";
}

// A cradle whose line hangs up mid-transfer ends the transfer at once: the
// cradle is said to be gone, not a time-out.
TEST(Cli, ACradleThatHangsUpEndsTheTransferAtOnce)
{
  QTemporaryDir dir;
  struct Case {
    QStringList args;
    int frames; // answered before the line drops: probe, poll, identity, then blocks
  };
  const Case cases[] = {
      {{"read", "-o", dir.filePath("x.bin")}, 5},
      {{"write", kFixture}, 3 + 16 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.first().toStdString());
    SimProcess sim({"--hangup-after", std::to_string(c.frames)});
    const CliRun run = Cli(c.args + QStringList{"--port", QString::fromStdString(sim.path())});
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.err.contains("Vodoreruze disconnected.")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("timed out")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bin")));
  }
}

TEST(Cli, NoCradleNoPagerAndAPagerTakenOut)
{
  QTemporaryDir dir;
  const QString out = dir.filePath("x.bin");
  const CliRun none = Cli({"read", "-o", out});
  EXPECT_EQ(none.code, 3);
  EXPECT_TRUE(none.err.contains("No cradle found.")) << none.err.toStdString();

  const CliRun notTty = Cli({"read", "-o", out, "--port", "/dev/null"});
  EXPECT_EQ(notTty.code, 3);
  EXPECT_TRUE(notTty.err.contains("Cannot open /dev/null")) << notTty.err.toStdString();

  SimProcess absent({"--absent"});
  const CliRun empty = Cli({"read", "-o", out}, QByteArray::fromStdString(absent.path()));
  EXPECT_EQ(empty.code, 3);
  EXPECT_TRUE(empty.err.contains("No pager in the cradle")) << empty.err.toStdString();

  SimProcess removed({"--remove-during-read", "3"});
  const CliRun gone = Cli({"read", "-o", out, "--port", QString::fromStdString(removed.path())});
  EXPECT_EQ(gone.code, 1);
  EXPECT_TRUE(gone.err.contains("Read eeprom failed.")) << gone.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

// A series of three pagers: each written, the addresses and the pager
// number moved on, one journal line each; a pager that fails is said, and
// the next one gets its settings.
TEST(Cli, SeriesOfPagers)
{
  QTemporaryDir dir;
  struct Case {
    std::vector<std::string> sim;
    int code;
    QStringList outcomes;
    QStringList firstAddresses; // address 1 written into each pager
    QStringList numbers;
  };
  const Case cases[] = {
      {{"--series"}, 0, {"ok", "ok", "ok"}, {"2004000", "2004008", "2004016"}, {"1", "2", "3"}},
      // The pager that failed after it stored the settings may hold them:
      // they are not the next one's.
      {{"--series", "--series-fail", "2"},
       1,
       {"ok", kStoredThenFailed, "ok"},
       {"2004000", "2004008", "2004016"},
       {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sim.back());
    const QString journal = dir.filePath(QString("journal-%1.csv").arg(c.code));
    SimProcess sim(c.sim);
    // Stepped by 8, a pager's rows take the addresses the rows below had on
    // the pager before, which the registry's guard refuses (its own test
    // below): allowed here.
    const CliRun run =
        Cli({"series", kFixture, "--keep-serial", "--allow-shared", "--count", "3", "--step", "8",
             "--journal", journal, "--port", QString::fromStdString(sim.path())});
    EXPECT_EQ(run.code, c.code) << run.err.toStdString();
    EXPECT_EQ(run.out.count("Take the pager out."), 3) << run.out.toStdString();
    const QStringList lines = QString::fromUtf8(ReadAll(journal)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << "a header and three pagers";
    EXPECT_TRUE(lines[0].startsWith("time,pager number,serial number,address 1,"));
    EXPECT_TRUE(lines[0].endsWith(",outcome,serial written,record"));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const QStringList cells = lines[i + 1].split(',');
      ASSERT_EQ(cells.size(), 14);
      EXPECT_EQ(cells[1], c.numbers[i]);
      EXPECT_EQ(cells[2], QString("SIM%1").arg(i + 1, 5, 10, QChar('0'))) << "each pager's own";
      EXPECT_EQ(cells[3], c.firstAddresses[i]);
      EXPECT_EQ(cells[11], c.outcomes[i]);
      // Kept, the serial written is the one read; the pager that may hold
      // its settings has its serial written too. The record's key follows.
      EXPECT_EQ(cells[12], cells[2]);
      EXPECT_EQ(cells[13].size(), 36) << cells[13].toStdString();
    }
    // Prompts and results name the same number.
    QStringList said = run.out.split('\n');
    said.removeIf([](const QString& line) { return line.startsWith("backup: "); });
    if (c.code == 1) {
      EXPECT_TRUE(said.join('\n').contains(QStringLiteral("Pager 2 failed: %1 Take the pager out.\n"
                                                          "Put pager 3 in the cradle.\nPager 3: "
                                                          "writing.\nPager 3 programmed")
                                               .arg(kStoredThenFailed)))
          << run.out.toStdString();
    }
    EXPECT_FALSE(run.err.contains(LogMessages[MsgAddressUsed])) << "no passing duplicate";
  }
}

// The journal is opened before the first pager: a series that cannot keep
// its record does not start. The same for a trace: only a regular file,
// never waited on.
TEST(Cli, ARecordThatCannotBeKeptStopsTheCommandBeforeItStarts)
{
  QTemporaryDir dir;
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  struct Case {
    QStringList args;
    QString says;
  };
  const Case cases[] = {
      {{"series", kFixture, "--keep-serial", "--journal", dir.filePath("no/such/j.csv")},
       "Cannot write the journal " + dir.filePath("no/such/j.csv") +
           " (No such file or directory); no pager programmed."},
      {{"series", kFixture, "--keep-serial", "--journal", fifo},
       "(not a regular file); no pager programmed."},
      {{"series", kFixture, "--keep-serial", "--journal", "/dev/full"}, "(not a regular file)"},
      {{"read", "-o", dir.filePath("x.bin"), "--trace", fifo},
       "Cannot write the trace " + fifo + ": not a regular file"},
      {{"read", "-o", dir.filePath("x.bin"), "--trace", "/dev/full"}, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const QString simLog = dir.filePath("sim.log");
    SimProcess sim({"--verbose"}, simLog.toStdString());
    const CliRun run = Cli(c.args + QStringList{"--port", QString::fromStdString(sim.path())});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_EQ(ReadAll(simLog), QByteArray()) << "nothing sent to the cradle";
  }
}

// A journal line that cannot be written stops the series and says which
// pager was programmed but not recorded.
TEST(Cli, ASeriesThatLosesItsRecordStops)
{
  QTemporaryDir dir;
  const QString journal = dir.filePath("j.csv");
  // An earlier series' lines, and room for one more line only.
  WriteAll(journal, QByteArray(1000, '#') + "\r\n");
  SimProcess sim({"--series"});
  CliRun run;
  WithDiskFullAfter(1200, [&] {
    run = Cli({"series", kFixture, "--keep-serial", "--count", "3", "--journal", journal, "--port",
               QString::fromStdString(sim.path())});
  });
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains("Pager 2 (serial SIM00002) was programmed but is not in the "
                               "journal: cannot write " +
                               journal))
      << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("Pager 1 programmed")) << run.out.toStdString();
  EXPECT_FALSE(run.out.contains("Put pager 3")) << run.out.toStdString();
  EXPECT_EQ(QString::fromLatin1(ReadAll(journal)).count("\r\n"), 2) << "pager 1's line is kept";
}

// Settings every pager would refuse end the series at once: an address
// stepped past the permitted range.
TEST(Cli, AFailureEveryPagerWouldMeetEndsTheSeries)
{
  QTemporaryDir dir;
  QByteArray csv = ReadAll(kFixture);
  csv.replace("[1],Yes,2004000,", "[1],Yes,2097136,");
  WriteAll(dir.filePath("edge.csv"), csv);
  SimProcess sim({"--series"});
  const CliRun run =
      Cli({"series", dir.filePath("edge.csv"), "--keep-serial", "--allow-shared", "--count", "5",
           "--step", "8", "--port", QString::fromStdString(sim.path())});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.contains("Pager 1 programmed")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("Pager 2 failed: ")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("The next pager would fail the same way: series ended.\n"
                               "1 programmed, 1 failed."))
      << run.out.toStdString();
}

// Outside text (a pager's serial, a file's name) never reaches the terminal
// raw; the journal shows its control characters as the terminal does,
// quotes it and makes a formula inert.
TEST(Cli, OutsideTextIsShownEscapedAndRecordedInert)
{
  QTemporaryDir dir;
  ASSERT_EQ(Cli({"convert", kFixture, dir.filePath("p.bin")}).code, 0);
  QByteArray image = ReadAll(dir.filePath("p.bin"));
  ImageBuffer buffer;
  std::copy(image.begin(), image.end(), buffer.outgoing());
  const char serial[8] = {'=', '1', '+', '2', ',', '"', '\x1b', ']'};
  std::copy(serial, serial + 8, buffer.outgoing() + 1);
  SealOutgoingImage(buffer);
  WriteAll(dir.filePath("odd.bin"),
           QByteArray(reinterpret_cast<const char*>(buffer.outgoing()), 1024));

  const QString journal = dir.filePath("j.csv");
  SimProcess sim({"--series", "--image", dir.filePath("odd.bin").toStdString()});
  const CliRun run = Cli({"series", kFixture, "--count", "1", "--journal", journal, "--port",
                          QString::fromStdString(sim.path())});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("(serial 00000000, was =1+2,\"\\x1b])")) << run.out.toStdString();
  EXPECT_FALSE((run.out + run.err).contains('\x1b'));
  const QStringList lines = QString::fromLatin1(ReadAll(journal)).split("\r\n");
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines[1].contains(",\"'=1+2,\"\"\\x1b]\",")) << lines[1].toStdString();

  // A C1 control (CSI, U+009B) from an image, in the JSON of every command.
  const char c1[8] = {'S', 'N', '\x9b', '2', 'J', '0', '0', '1'};
  std::copy(c1, c1 + 8, buffer.outgoing() + 1);
  SealOutgoingImage(buffer);
  WriteAll(dir.filePath("c1.bin"),
           QByteArray(reinterpret_cast<const char*>(buffer.outgoing()), 1024));
  const CliRun shown = Cli({"show", "--json", dir.filePath("c1.bin")});
  EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
  EXPECT_FALSE(shown.out.contains(QChar(0x9B))) << shown.out.toStdString();
  EXPECT_TRUE(shown.out.contains("\"SN\\u009b2J001\"")) << shown.out.toStdString();

  // A file name that would set the title and forge a log line.
  const QString odd = dir.filePath("a\x1b]0;X\x07\nSaved data to x.csv");
  QFile::copy(kFixture, odd);
  const CliRun converted = Cli({"convert", odd, dir.filePath("b.bin")});
  EXPECT_EQ(converted.code, 0) << converted.err.toStdString();
  EXPECT_FALSE(converted.err.contains('\x1b'));
  EXPECT_FALSE(converted.err.contains('\x07'));
  EXPECT_TRUE(converted.err.contains("Loaded data from " + dir.path() +
                                     "/a\\x1b]0;X\\x07\\x0aSaved data to x.csv\n"))
      << converted.err.toStdString();
}

// A series through a pipe: each line reaches it when printed. Its cradle
// hangs up while it waits for a pager; it says so, waits for a cradle on
// the same port and goes on with the same pager. Ctrl+C between pagers
// ends it with 130.
TEST(Cli, ASeriesTalksThroughAPipeAndWaitsForItsCradle)
{
  QTemporaryDir dir;
  const std::string cradle = dir.filePath("cradle").toStdString();
  std::optional<SimProcess> sim;
  auto startSim = [&](const std::vector<std::string>& args) {
    sim.emplace(args);
    std::filesystem::remove(cradle);
    std::filesystem::create_symlink(sim->path(), cradle);
  };
  // No pager, and the line drops after the probe and the first poll.
  startSim({"--absent", "--hangup-after", "2"});
  QProcess cli;
  cli.setProcessEnvironment(CliEnvironment());
  cli.start(PAGERPROG_CLI,
            {"series", kFixture, "--count", "1", "--port", QString::fromStdString(cradle)});
  QByteArray out;
  ASSERT_TRUE(WaitForOutput(cli, out, "waiting for it to come back")) << out.toStdString();
  EXPECT_TRUE(out.startsWith("Put pager 1 in the cradle.\n")) << out.toStdString();
  startSim({"--series"}); // a cradle with a pager, on the same port
  ASSERT_TRUE(cli.waitForFinished(60000));
  out += cli.readAllStandardOutput();
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_EQ(out.count("Put pager 1 in the cradle."), 2) << out.toStdString();
  EXPECT_TRUE(out.contains("Pager 1 programmed (serial 00000000, was SIM00001)"))
      << out.toStdString();

  startSim({"--absent"});
  QProcess waiting;
  waiting.setProcessEnvironment(CliEnvironment());
  waiting.start(PAGERPROG_CLI, {"series", kFixture, "--keep-serial", "--count", "3", "--port",
                                QString::fromStdString(cradle)});
  out.clear();
  ASSERT_TRUE(WaitForOutput(waiting, out, "Put pager 1 in the cradle.\n"));
  Signal(waiting, SIGINT);
  ASSERT_TRUE(waiting.waitForFinished(20000));
  EXPECT_EQ(waiting.exitCode(), 130);
}

// Ctrl+C during a write: stopped as Stop stops it, said, exit 130. At the
// real period, whose wait before the first block gives the signal time.
TEST(Cli, CtrlCStopsAWrite)
{
  SimProcess sim({}, {}, kRealTickMs);
  QProcess cli;
  // The test's own registry and backups: the user's default registry may
  // hold the file's addresses already, and the write would be refused.
  cli.setProcessEnvironment(CliEnvironment({}, kRealTickMs));
  cli.setProcessChannelMode(QProcess::SeparateChannels);
  cli.setReadChannel(QProcess::StandardError);
  cli.start(PAGERPROG_CLI, {"write", kFixture, "--port", QString::fromStdString(sim.path())});
  QByteArray err;
  // The write proper starts after the read for the backup.
  while (!err.contains("Write to Pager...") && cli.waitForReadyRead(20000))
    err += cli.readAllStandardError();
  ASSERT_TRUE(err.contains("Write to Pager...")) << err.toStdString();
  Signal(cli, SIGINT);
  ASSERT_TRUE(cli.waitForFinished(20000));
  err += cli.readAllStandardError();
  EXPECT_EQ(cli.exitCode(), 130);
  EXPECT_TRUE(err.contains("Operation cancelled")) << err.toStdString();
  EXPECT_FALSE(err.contains("Write eeprom completed."));
}

// Many files in one run give what one run per file gives: the form put
// back to its fresh state carries nothing from one file to the next.
TEST(Cli, ManyFilesInOneRunEqualOneRunEach)
{
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("in");
  std::srand(4711);
  QStringList inputs;
  for (int i = 0; i < 12; ++i) {
    ImageBuffer image;
    for (int b = 0; b < 1024; ++b)
      image.outgoing()[b] = uint8_t(std::rand());
    image.outgoing()[0] = uint8_t(2 + i % 2);
    SealOutgoingImage(image);
    const QString path = dir.filePath(QString("in/p%1.bin").arg(i, 2, 10, QChar('0')));
    WriteAll(path, QByteArray(reinterpret_cast<const char*>(image.outgoing()), 1024));
    inputs << path;
  }
  for (const char* to : {"csv", "bin"}) {
    SCOPED_TRACE(to);
    const QString batch = dir.filePath(QString("batch-") + to);
    Cli(QStringList{"convert", "--to", to, "--output-dir", batch} + inputs);
    for (const QString& in : inputs) {
      const QString name = QFileInfo(in).completeBaseName() + "." + to;
      const QString single = dir.filePath(QString("single-") + name);
      Cli({"convert", in, single});
      EXPECT_EQ(QFile::exists(single), QFile::exists(QDir(batch).filePath(name)))
          << name.toStdString();
      EXPECT_EQ(ReadAll(QDir(batch).filePath(name)), ReadAll(single)) << name.toStdString();
    }
    inputs.clear();
    for (const QString& name : QDir(batch).entryList(QDir::Files))
      inputs << QDir(batch).filePath(name); // the CSV files go back to images next
  }
}

TEST(Cli, PortsListAndProbe)
{
  EXPECT_EQ(Cli({"ports"}).code, 3) << "none listed";
  SimProcess sim({});
  SimProcess silent({"--silent"});
  const QByteArray both = QByteArray::fromStdString(sim.path() + ":" + silent.path());
  const CliRun listed = Cli({"ports"}, both);
  EXPECT_EQ(listed.code, 0);
  EXPECT_TRUE(
      listed.out.contains(QString::fromStdString(sim.path()) + "\tfrom PAGERPROG_EXTRA_PORTS\n"))
      << listed.out.toStdString();
  const CliRun probed = Cli({"ports", "--probe"}, both);
  EXPECT_EQ(probed.code, 0);
  EXPECT_TRUE(probed.out.contains(QString::fromStdString(sim.path()) +
                                  "\tfrom PAGERPROG_EXTRA_PORTS\tcradle, pager with firmware 3.0"))
      << probed.out.toStdString();
  EXPECT_TRUE(probed.out.contains("No cradle answers on " + QString::fromStdString(silent.path())));

  const CliRun onlySilent = Cli({"ports", "--probe"}, QByteArray::fromStdString(silent.path()));
  EXPECT_EQ(onlySilent.code, 3) << "listed, but no cradle answers";

  const CliRun notACradle =
      Cli({"read", "-o", "x.bin", "--port", QString::fromStdString(silent.path())});
  EXPECT_EQ(notACradle.code, 3);
  EXPECT_TRUE(notACradle.err.contains("No cradle answers on")) << notACradle.err.toStdString();
}

// A trace that can no longer be written (a full disk) is said, and the
// read goes on.
// Full in the middle of the read, or before the trace's first line: the
// trace stops with its reason, and the read goes on.
TEST(Cli, ATraceThatCannotBeWrittenIsSaidAndTheReadGoesOn)
{
  for (const int earlier : {0, 1100}) {
    SCOPED_TRACE(earlier);
    QTemporaryDir dir;
    SimProcess sim({});
    const QString trace = dir.filePath("trace.txt");
    WriteAll(trace, QByteArray(earlier, '#'));
    CliRun run;
    WithDiskFullAfter(1100, [&] {
      run = Cli({"read", "-o", dir.filePath("x.bin"), "--trace", trace, "--port",
                 QString::fromStdString(sim.path())});
    });
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(QRegularExpression("Link trace stopped: cannot write " +
                                   QRegularExpression::escape(trace) + " \\([^)]+\\)\\.")
                    .match(run.err)
                    .hasMatch())
        << run.err.toStdString();
    EXPECT_EQ(ReadAll(dir.filePath("x.bin")).size(), 1024);
  }
}

// On a terminal, the progress line names what runs and is ended before
// every log line.
TEST(Cli, TheProgressLineOnATerminal)
{
  SimProcess sim({});
  QProcess terminal; // script(1) gives the program a terminal of its own
  terminal.setProcessEnvironment(CliEnvironment());
  terminal.start("script", {"-qec",
                            QStringLiteral("%1 write %2 --port %3")
                                .arg(PAGERPROG_CLI, kFixture, QString::fromStdString(sim.path())),
                            "/dev/null"});
  ASSERT_TRUE(terminal.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(terminal.readAllStandardOutput());
  EXPECT_EQ(terminal.exitCode(), 0) << out.toStdString();
  QStringList shown; // each line as the terminal leaves it
  for (QString line : out.split('\n')) {
    while (line.endsWith('\r'))
      line.chop(1);
    shown << line.section('\r', -1).trimmed();
  }
  EXPECT_TRUE(shown.contains("Reading before the write: 16 of 16 blocks")) << out.toStdString();
  EXPECT_TRUE(shown.contains("Writing: 16 of 16 blocks")) << out.toStdString();
  EXPECT_TRUE(shown.contains("Read eeprom OK!")) << out.toStdString();
  EXPECT_TRUE(shown.contains("Write eeprom completed.")) << out.toStdString();
  for (const QString& line : shown)
    EXPECT_FALSE(line.contains("blocks") && line.contains("eeprom")) << line.toStdString();
}

// A relative XDG_DATA_HOME is ignored, as the XDG rules say: the backup
// goes to the default place, not into whatever folder the program ran in.
TEST(Cli, ARelativeXdgDataHomeIsIgnored)
{
  QTemporaryDir home;
  QDir(home.path()).mkpath("work");
  SimProcess sim({});
  QProcess cli;
  QProcessEnvironment env = CliEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", "relative/data");
  cli.setProcessEnvironment(env);
  cli.setWorkingDirectory(home.filePath("work"));
  cli.start(PAGERPROG_CLI, {"write", kFixture, "--port", QString::fromStdString(sim.path())});
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_FALSE(QDir(home.filePath("work/relative")).exists());
  EXPECT_EQ(QDir(home.filePath(".local/share/pagerprog/backups")).entryList(QDir::Files).size(), 1);
}

// verify compares the pager with a file and writes nothing; a write says
// where the pager's memory before it went; --repair writes the file's
// hardware settings instead of taking over the pager's.
// A pager keeps its own serial when told to, also with Help > Repair
// ticked, whose read is for the backup only: the registry tells pagers
// apart by it.
TEST(Cli, AKeptSerialIsThePagersOwnUnderRepairToo)
{
  QTemporaryDir dir;
  const QString saved = dir.filePath("saved.bin");
  SimProcess sim({"--save", saved.toStdString()});
  for (const QStringList& extra : {QStringList{}, QStringList{"--repair"}}) {
    SCOPED_TRACE(extra.join(' ').toStdString());
    QFile::remove(saved);
    const CliRun run = Cli(QStringList{"write", kFixture, "--keep-serial", "--port",
                                       QString::fromStdString(sim.path())} +
                           extra);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QByteArray image = ReadAll(saved);
    ASSERT_EQ(image.size(), 1024);
    EXPECT_EQ(SerialOf(reinterpret_cast<const uint8_t*>(image.constData())), "SIM00001");
  }
}

TEST(Cli, VerifyRepairAndTheBackupsPath)
{
  QTemporaryDir dir;
  // A pager whose chip settings are not the file's (files of the window's
  // CSV form hold none).
  {
    SettingsForm pager;
    ASSERT_TRUE(ImportCsvFile(pager.fields(), kFixture).ok);
    tk::SetText(pager.fields().edit("bs1"), "12");
    ASSERT_TRUE(PrepareSave(pager.fields()).ok);
    ASSERT_TRUE(SaveBinaryFile(pager.fields(), dir.filePath("pager.bin")).ok);
  }
  const QString saved = dir.filePath("sim-saved.bin");
  SimProcess sim(
      {"--save", saved.toStdString(), "--image", dir.filePath("pager.bin").toStdString()});
  const QString port = QString::fromStdString(sim.path());
  const QString backups = dir.filePath("backups");

  const CliRun written = Cli({"write", kFixture, "--port", port, "--backup-dir", backups});
  ASSERT_EQ(written.code, 0) << written.err.toStdString();
  const QStringList kept = QDir(backups).entryList({"*.bin"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(written.out, "backup: " + QDir(backups).filePath(kept[0]) + "\n");
  const QByteArray takenOver = ReadAll(saved);

  const CliRun same = Cli({"verify", kFixture, "--port", port});
  EXPECT_EQ(same.code, 0) << same.out.toStdString() << same.err.toStdString();
  EXPECT_EQ(same.out, "");
  QByteArray changed = ReadAll(kFixture);
  changed.replace(" KALMO PAGING ", "NEW GREETING  ");
  WriteAll(dir.filePath("changed.csv"), changed);
  const CliRun different = Cli({"verify", dir.filePath("changed.csv"), "--port", port});
  EXPECT_EQ(different.code, 1);
  EXPECT_EQ(different.out, "hellomsg1: NEW GREETING   |  KALMO PAGING \n")
      << "the chip settings taken over are the pager's own, not compared";
  EXPECT_EQ(Cli({"verify", dir.filePath("missing.csv"), "--port", port}).code, 2);
  EXPECT_EQ(ReadAll(saved), takenOver) << "verify wrote nothing";
  const CliRun everything = Cli({"verify", kFixture, "--repair", "--port", port});
  EXPECT_EQ(everything.code, 1);
  EXPECT_EQ(everything.out, "bs1: 30 | 12\n") << "the chip settings compared too";

  // Repairing: the file's own hardware settings reach the pager.
  ASSERT_EQ(Cli({"convert", kFixture, dir.filePath("file.bin")}).code, 0);
  const CliRun repaired =
      Cli({"write", kFixture, "--repair", "--port", port, "--backup-dir", backups});
  ASSERT_EQ(repaired.code, 0) << repaired.err.toStdString();
  EXPECT_EQ(ReadAll(saved).mid(1, 1019), ReadAll(dir.filePath("file.bin")).mid(1, 1019));
  EXPECT_NE(takenOver.mid(1, 1019), ReadAll(dir.filePath("file.bin")).mid(1, 1019))
      << "without --repair the pager's own hardware stayed";
  EXPECT_EQ(Cli({"show", kFixture, "--repair"}).code, 2) << "show writes nothing to repair";
}

// After a command the SQLite registry is its file alone: the write-ahead
// log is moved into it, and a copy of the file holds every record.
TEST(Cli, TheRegistryFileAloneIsTheRegistry)
{
  QTemporaryDir dir;
  const QString file = dir.filePath("registry.sqlite");
  SimProcess sim({});
  const CliRun run =
      Cli({"write", kFixture, "--port", QString::fromStdString(sim.path()), "--registry", file});
  ASSERT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_FALSE(QFileInfo(file + "-wal").size() > 0) << "no log left beside it";
  const QString copy = dir.filePath("copy.sqlite");
  ASSERT_TRUE(QFile::copy(file, copy));
  QString error;
  const std::unique_ptr<Registry> copied = Registry::Open(copy, &error);
  ASSERT_NE(copied, nullptr) << error.toStdString();
  EXPECT_FALSE(copied->History(QStringLiteral("SIM00001")).empty());
}

// verify agrees with a write of the same file on every firmware the
// simulator plays, whatever in the file a write completes, caps or adapts
// (an unticked folder's length, a short folder title, the urgent-call
// type while each address has its own urgent calls, an out-of-range delay,
// message info mode); and it says what a
// write would change, nothing else.
TEST(Cli, VerifyAgreesWithAWriteOfTheSameFile)
{
  QTemporaryDir dir;
  const auto variant = [&](const QString& name,
                           std::initializer_list<std::pair<const char*, const char*>> changes) {
    QByteArray csv = ReadAll(kFixture);
    for (const auto& [from, to] : changes) {
      EXPECT_TRUE(csv.contains(from)) << from;
      csv.replace(from, to);
    }
    WriteAll(dir.filePath(name), csv);
    return dir.filePath(name);
  };
  const QString quirks =
      variant("quirks.csv", {{"[3],No,FOLDER 02,1,", "[3],No,FOLDER 02,7,"},
                             {"[2],No,FOLDER 01,", "[2],No,FOLD 1,"},
                             {"Urgent call type:,A tone,", "Urgent call type:,C tone,"},
                             {"Out of range delay:,240,", "Out of range delay:,600,"},
                             {"Message info mode:,No,", "Message info mode:,Yes,"}});
  const QString info = variant("info.csv", {{"Message info mode:,No,", "Message info mode:,Yes,"}});
  // A pager of each firmware with the file written into it.
  const auto written = [&](const char* firmware, const QString& file) {
    const QString image =
        dir.filePath(QString("%1-%2.bin").arg(QFileInfo(file).baseName(), firmware));
    SimProcess sim({"--firmware", firmware, "--save", image.toStdString()});
    const CliRun run = Cli({"write", file, "--port", QString::fromStdString(sim.path()),
                            "--registry", image + ".sqlite"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    return image;
  };
  const auto verify = [&](const char* firmware, const QString& image, const QString& file) {
    SimProcess sim({"--firmware", firmware, "--image", image.toStdString()});
    return Cli({"verify", file, "--port", QString::fromStdString(sim.path())});
  };
  for (const char* firmware : {"2", "3.0", "3.1", "3.2", "3.3"}) {
    SCOPED_TRACE(firmware);
    const CliRun same = verify(firmware, written(firmware, quirks), quirks);
    EXPECT_EQ(same.code, 0) << same.err.toStdString();
    EXPECT_EQ(same.out.toStdString(), "");
  }
  // Firmware 3.0 unticks message info mode, 3.1 keeps it.
  const CliRun kept = verify("3.0", written("3.0", kFixture), info);
  EXPECT_EQ(kept.code, 0) << kept.out.toStdString();
  const CliRun changed = verify("3.1", written("3.1", kFixture), info);
  EXPECT_EQ(changed.code, 1);
  EXPECT_EQ(changed.out.toStdString(), "msgInfoMode: Yes | No\n");
}

// --set NAME=VALUE goes in as typing it in the window would: the field's
// key rule, its change and exit rules; a refusal says why and nothing is
// written.
TEST(Cli, SetAsTypingItInTheWindowWould)
{
  QTemporaryDir dir;
  const CliRun shown = Cli({"show", kFixture, "--set", "address1=2004064", "--set",
                            "TxtPagerNumber=42", "--set", "channelspace=12.5 kHz", "--set",
                            "addr2en=no", "--set", "contrastUnlock=yes", "--set", "contrast=7"});
  ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
  for (const char* line : {"\naddress1: 2004064\n", "\nTxtPagerNumber: 42\n",
                           "\nchannelspace: 12.5 kHz\n", "\naddr2en: No\n", "\ncontrast: 7\n"})
    EXPECT_TRUE(shown.out.contains(line)) << line << shown.out.toStdString();

  struct Case {
    const char* set;
    const char* says;
  };
  const Case cases[] = {
      {"address1=2004008", "--set address1=2004008: Address has already been used."},
      {"address1=12ab", "address1 does not take \"12ab\" (it took \"12\")"},
      {"bs1=300", "bs1 does not take \"300\""},
      {"channelspace=7 kHz", "channelspace has no item \"7 kHz\"; its items: 25 kHz, 20 kHz"},
      {"contrast=5", "contrast cannot be changed now"},
      {"addr1en=maybe", "addr1en takes yes or no"},
      {"nosuchfield=1", "no setting is named nosuchfield"},
      {"address1", "--set takes NAME=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    const QString out = dir.filePath("out.bin");
    const CliRun run = Cli({"convert", kFixture, out, "--set", c.set});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }

  // Into the pager: what was set is what it holds.
  SimProcess sim({});
  const QString port = QString::fromStdString(sim.path());
  ASSERT_EQ(Cli({"write", kFixture, "--port", port, "--set", "hellomsg1=SET BY CLI"}).code, 0);
  QByteArray expected = ReadAll(kFixture);
  expected.replace(" KALMO PAGING ", "SET BY CLI    ");
  WriteAll(dir.filePath("expected.csv"), expected);
  const CliRun verified = Cli({"verify", dir.filePath("expected.csv"), "--port", port});
  EXPECT_EQ(verified.code, 0) << verified.out.toStdString();
  EXPECT_EQ(Cli({"diff", kFixture, kFixture, "--set", "bs1=1"}).code, 2) << "diff sets nothing";
}

// --json: one document for ports, read, diff and verify; one object a line
// for a series, each line JSON on its own.
TEST(Cli, JsonForScripts)
{
  QTemporaryDir dir;
  SimProcess sim({"--series"});
  const QString port = QString::fromStdString(sim.path());
  const auto object = [](const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document;
  };

  const CliRun ports = Cli({"ports", "--probe", "--json"}, port.toUtf8());
  ASSERT_EQ(ports.code, 0);
  const QJsonObject listed = object(ports.out).array().at(0).toObject();
  EXPECT_EQ(listed["port"].toString(), port);
  EXPECT_TRUE(listed["cradle"].toBool());
  EXPECT_EQ(listed["pager"].toString(), "3.0");

  const CliRun read = Cli({"read", "-o", dir.filePath("r.bin"), "--port", port, "--json"});
  ASSERT_EQ(read.code, 0) << read.err.toStdString();
  const QJsonObject got = object(read.out).object();
  EXPECT_EQ(got["serial"].toString(), "SIM00001");
  EXPECT_EQ(got["firmware"].toString(), "3.0");
  EXPECT_EQ(got["file"].toString(), dir.filePath("r.bin"));

  QByteArray changed = ReadAll(kFixture);
  changed.replace(" KALMO PAGING ", "NEW GREETING  ");
  WriteAll(dir.filePath("changed.csv"), changed);
  const CliRun diff = Cli({"diff", kFixture, dir.filePath("changed.csv"), "--json"});
  EXPECT_EQ(diff.code, 1);
  const QJsonObject differs = object(diff.out).object();
  EXPECT_FALSE(differs["same"].toBool());
  EXPECT_EQ(differs["differences"].toArray().at(0).toObject()["second"].toString(),
            "NEW GREETING  ");
  const CliRun same = Cli({"verify", dir.filePath("r.bin"), "--port", port, "--json"});
  EXPECT_EQ(same.code, 0) << same.out.toStdString();
  EXPECT_TRUE(object(same.out).object()["same"].toBool());

  // A series' events, each with its fields and their types, on one cradle
  // and on two: the same.
  SimProcess two({"--cradles", "2", "--series"});
  std::map<QString, std::map<QString, QJsonValue::Type>> shapes[2];
  for (int several = 0; several < 2; ++several) {
    SCOPED_TRACE(several);
    QStringList args{"series", kFixture, "--keep-serial", "--allow-shared", "--count", "2",
                     "--step", "8",      "--json"};
    for (const std::string& path : several ? two.paths() : std::vector{sim.path()})
      args << "--port" << QString::fromStdString(path);
    const CliRun series = Cli(args);
    ASSERT_EQ(series.code, 0) << series.err.toStdString();
    QStringList events;
    bool secondSeen = false;
    for (const QString& line : series.out.split('\n', Qt::SkipEmptyParts)) {
      const QJsonObject event = object(line).object();
      const QString name = event["event"].toString();
      events << name;
      std::map<QString, QJsonValue::Type> fields;
      for (auto it = event.begin(); it != event.end(); ++it)
        fields[it.key()] = it.value().type();
      if (const auto [seen, added] = shapes[several].emplace(name, fields); !added) {
        EXPECT_EQ(seen->second, fields) << line.toStdString();
      }
      if (name == "programmed" && event["pager"].toInt() == 2) {
        secondSeen = true;
        EXPECT_EQ(event["addresses"].toArray().at(0).toString(), "2004008");
      }
    }
    EXPECT_TRUE(secondSeen) << series.out.toStdString();
    if (!several) {
      EXPECT_EQ(events, (QStringList{"put in", "writing", "backup", "programmed", "put in",
                                     "writing", "backup", "programmed", "summary"}));
    }
  }
  // Every event of the one cradle's run comes on two as well, with the same
  // fields of the same types (two may add one, "not needed", for a pager
  // put in while the other cradle writes the last).
  for (const auto& [name, fields] : shapes[0]) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(shapes[1].count(name) > 0);
    EXPECT_EQ(shapes[1].at(name), fields);
  }
}
