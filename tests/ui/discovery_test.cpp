// Finding the cradle: the probe step by step with injected port lists and a
// fake port, device changes, and the whole road with the simulator.

#include "app/main_window.h"
#include "base/log_messages.h"
#include "base/toolkit.h"
#include "fake_port.h"
#include "sim_process.h"

#include "../link/pty.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

namespace {

class Discovery : public ::testing::Test {
protected:
  QStringList ports; // what the platform lists
  FakePort* fake = nullptr;
  std::unique_ptr<TForm1> form;

  void Start(const QStringList& listed)
  {
    ports = listed;
    form = std::make_unique<TForm1>(
        nullptr,
        [this](RxRing& ring) {
          auto port = std::make_unique<FakePort>(ring);
          fake = port.get();
          return port;
        },
        [this] { return ports; });
  }

  PortDiscovery& d() { return form->discovery(); }
  PagerLink& link() { return form->link(); }
  QString Remembered() { return QString::fromStdString(form->fields().image.CradlePortName); }
  QStringList Log()
  {
    return form->fields().widget("Memo1")->property("plainText").toString().split('\n');
  }

  // The cradle on the open port answers the probe's poll.
  void Answer()
  {
    fake->Receive(0x31);
    link().Tick();
  }
};

} // namespace

TEST_F(Discovery, NoAdapterLeavesEverythingSettled)
{
  Start({});
  EXPECT_EQ(d().ProbeState, PortDiscovery::Settled);
  EXPECT_FALSE(form->Com_clock->isActive());
  EXPECT_FALSE(form->watch_serial->isActive());
  EXPECT_FALSE(form->WriteToPager->isEnabled());
  EXPECT_FALSE(d().watch_serialTimer());
  EXPECT_TRUE(fake->opened.empty());
}

TEST_F(Discovery, OnePortThatAnswersIsConnectedAtTheNextStep)
{
  Start({"/dev/ttyUSB0"});
  EXPECT_EQ(d().ProbeState, PortDiscovery::Searching);
  EXPECT_TRUE(form->Com_clock->isActive());
  EXPECT_TRUE(form->watch_serial->isActive());
  EXPECT_TRUE(d().watch_serialTimer());
  EXPECT_EQ(fake->opened, std::vector<std::string>{"/dev/ttyUSB0"});
  EXPECT_EQ(fake->TakeCommands(), std::vector<uint8_t>{0x32});
  EXPECT_EQ(link().State(), LinkStates::Identify);
  EXPECT_EQ(Remembered(), "/dev/ttyUSB0");
  Answer();
  EXPECT_TRUE(d().watch_serialTimer());
  EXPECT_EQ(Log().last(), LogMessages[MsgCradleConnected]);
  EXPECT_EQ(d().ProbeState, PortDiscovery::Settled);
  EXPECT_FALSE(link().Probing());
  EXPECT_FALSE(d().watch_serialTimer()) << "the probe switches itself off";
  EXPECT_TRUE(fake->IsOpen());
}

TEST_F(Discovery, OfTwoPortsOnlyTheSecondAnswers)
{
  Start({"/dev/ttyUSB1", "/dev/ttyUSB0"});
  EXPECT_EQ(d().CradlePortList, (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"})) << "sorted";
  d().watch_serialTimer(); // opens the first, polls
  d().watch_serialTimer(); // no answer: closed
  EXPECT_FALSE(fake->IsOpen());
  EXPECT_EQ(d().ProbeState, PortDiscovery::Searching);
  d().watch_serialTimer(); // opens the second
  Answer();
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened, (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(Remembered(), "/dev/ttyUSB1");
  // With more than one cradle port, the log says which one is used.
  const QStringList log = Log();
  EXPECT_EQ(log.value(log.size() - 2), LogMessages[MsgCradleConnected]);
  EXPECT_TRUE(log.last().startsWith("Using the cradle on /dev/ttyUSB1 of the 2 cradle ports"))
      << log.last().toStdString();
}

// The cradle chosen at the window's foot is the one Read and Write use,
// remembered; the count of the cradles connected follows them as they
// come and go.
TEST_F(Discovery, TheChosenCradleIsTakenAndTheCountStaysTrue)
{
  Start({"/dev/ttyUSB0", "/dev/ttyUSB1"});
  const auto items = [&] {
    QStringList texts;
    for (int i = 0; i < form->CradleChoice->count(); ++i)
      texts << form->CradleChoice->itemText(i);
    return texts;
  };
  EXPECT_EQ(items(), (QStringList{"Any cradle (2 connected)", "ttyUSB0", "ttyUSB1"}));
  d().watch_serialTimer();
  Answer();
  d().watch_serialTimer();
  ASSERT_EQ(Remembered(), "/dev/ttyUSB0");

  form->CradleChoiceActivated(2);
  EXPECT_FALSE(fake->IsOpen()) << "the other cradle is let go";
  EXPECT_EQ(Log().last(), LogMessages[MsgCradleDisconnected]);
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened.back(), "/dev/ttyUSB1");
  Answer();
  d().watch_serialTimer();
  EXPECT_EQ(Remembered(), "/dev/ttyUSB1");
  EXPECT_EQ(Log().last(), LogMessages[MsgCradleConnected]);

  // Remembered: the next window takes that cradle, and only it.
  Start({"/dev/ttyUSB0", "/dev/ttyUSB1"});
  EXPECT_EQ(form->CradleChoice->currentText(), "ttyUSB1");
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened, std::vector<std::string>{"/dev/ttyUSB1"});

  // Unplugged, it stays the choice and no other is taken.
  ports = {"/dev/ttyUSB0"};
  for (int step = 0; step < 4; ++step) {
    d().watch_serialTimer();
    form->RelistPortsTimer();
  }
  EXPECT_EQ(items(),
            (QStringList{"Any cradle (1 connected)", "ttyUSB0", "ttyUSB1 (not connected)"}));
  EXPECT_EQ(form->CradleChoice->currentIndex(), 2);
  EXPECT_EQ(fake->opened, std::vector<std::string>{"/dev/ttyUSB1"});
  form->CradleChoiceActivated(0);
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened.back(), "/dev/ttyUSB0");
}

TEST_F(Discovery, APortThatDidNotAnswerIsNotOpenedAgainUntilADeviceChange)
{
  Start({"/dev/ttyUSB0"});
  d().watch_serialTimer();
  d().watch_serialTimer();
  for (int step = 0; step < 5; ++step)
    EXPECT_TRUE(d().watch_serialTimer());
  EXPECT_EQ(fake->opened.size(), 1u);
  EXPECT_EQ(Remembered(), "/dev/ttyUSB0");
  EXPECT_EQ(Log().size(), 1) << "nothing logged";

  // The port goes away and comes back: forgotten, then tried again.
  ports = {};
  form->DeviceChanged(DeviceEvent::PortRemoved);
  EXPECT_EQ(Remembered(), "");
  ports = {"/dev/ttyUSB0"};
  form->DeviceChanged(DeviceEvent::PortArrived);
  form->DeviceChanged(DeviceEvent::NodesChanged);
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened.size(), 2u);
}

TEST_F(Discovery, DeviceChangeCodes)
{
  Start({"/dev/ttyUSB0"});
  ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
  EXPECT_EQ(d().ClassifyDeviceChange(DeviceEvent::PortArrived), DeviceChange::None);
  EXPECT_EQ(d().ListedPortCount(), 2) << "the list is refreshed at the arrival";
  EXPECT_EQ(d().ClassifyDeviceChange(DeviceEvent::NodesChanged), DeviceChange::Arrived);
  EXPECT_EQ(d().ClassifyDeviceChange(DeviceEvent::NodesChanged), DeviceChange::None)
      << "reported once";
  ports = {"/dev/ttyUSB1"};
  EXPECT_EQ(d().ClassifyDeviceChange(DeviceEvent::PortRemoved), DeviceChange::Removed);
  EXPECT_EQ(d().CradlePortList, QStringList{"/dev/ttyUSB1"});
  EXPECT_EQ(d().ClassifyDeviceChange(DeviceEvent::Other), DeviceChange::None);
  EXPECT_TRUE(d().IsPortListed("/DEV/TTYUSB1")) << "names compare without case";
  EXPECT_FALSE(d().IsPortListed(""));
}

TEST_F(Discovery, RemovalOfAnotherPortOrOfTheConnectedCradle)
{
  Start({"/dev/ttyUSB0", "/dev/ttyUSB1"});
  d().watch_serialTimer();
  Answer();
  d().watch_serialTimer();
  link().ForceState(LinkStates::Identify);
  fake->Receive(0x48, {1, 3});
  link().Tick();
  ASSERT_TRUE(form->WriteToPager->isEnabled());
  const qsizetype mark = Log().size();

  ports = {"/dev/ttyUSB0"}; // another port goes
  form->DeviceChanged(DeviceEvent::PortRemoved);
  EXPECT_EQ(Log().size(), mark) << "nothing logged";
  EXPECT_EQ(d().ProbeState, PortDiscovery::Searching) << "the probe restarts";
  EXPECT_TRUE(fake->IsOpen());
  EXPECT_TRUE(form->WriteToPager->isEnabled());
  d().watch_serialTimer(); // finds the remembered port: nothing reopened
  EXPECT_EQ(fake->opened.size(), 1u);

  ports = {}; // the cradle goes
  form->DeviceChanged(DeviceEvent::PortRemoved);
  EXPECT_EQ(Log().mid(mark), QStringList{LogMessages[MsgCradleDisconnected]});
  EXPECT_FALSE(form->WriteToPager->isEnabled());
  EXPECT_FALSE(fake->IsOpen());
  EXPECT_EQ(Remembered(), "");
  EXPECT_EQ(d().ProbeState, PortDiscovery::Settled);
  // With no cradle connected any removal says so again: no port is ours.
  form->DeviceChanged(DeviceEvent::PortRemoved);
  EXPECT_EQ(Log().mid(mark), QStringList(2, LogMessages[MsgCradleDisconnected]));
}

TEST_F(Discovery, ListedPortsByIndex)
{
  Start({"/dev/c", "/dev/a", "/dev/b", "/dev/A"});
  ASSERT_EQ(d().ListedPortCount(), 3) << "no duplicates, without regard to case";
  struct Case {
    int index;
    QString name;
    int next;
  };
  const Case cases[] = {{0, "/dev/a", 1}, {2, "/dev/c", 255}, {3, "", 255}, {-1, "", 255}};
  for (const Case& c : cases) {
    QString name = "stale";
    EXPECT_EQ(d().GetListedPort(c.index, name), c.next) << c.index;
    EXPECT_EQ(name, c.name) << c.index;
  }
  // Long names are kept whole.
  Start({"/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"});
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened.back(),
            "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0");
}

TEST(DiscoveryEndToEnd, TheSimulatorIsFoundConnectedReadWrittenAndToldGoodbye)
{
  SimProcess sim({"--unsolicited-present"});
  qputenv("PAGERPROG_EXTRA_PORTS", QByteArray::fromStdString(sim.path()));
  TForm1 form;
  qunsetenv("PAGERPROG_EXTRA_PORTS");
  auto log = [&] {
    return form.fields().widget("Memo1")->property("plainText").toString().split('\n');
  };
  // The timers' handlers by hand: the link's tick with real waits for the
  // bytes, and a probe step every 50 ticks.
  auto pump = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      form.link().Tick();
      if (i % 50 == 0 && form.discovery().ProbeState != PortDiscovery::Settled)
        form.discovery().watch_serialTimer();
      if (done())
        return true;
      SimTickPause();
    }
    return false;
  };
  ASSERT_TRUE(pump([&] { return log().contains(LogMessages[MsgCradleConnected]); }));
  ASSERT_TRUE(pump([&] { return log().contains(LogMessages[MsgPagerConnected]); }));
  EXPECT_TRUE(form.ReadFromPager->isEnabled());
  form.ReadFromPagerClick();
  ASSERT_TRUE(pump([&] { return form.link().State() == LinkStates::Idle; }));
  EXPECT_EQ(log().last(), LogMessages[MsgReadOk]);
  EXPECT_EQ(form.fields().edit("serial")->text(), "SIM00001");
  form.Repair1->setChecked(true);
  form.WriteToPagerClick();
  ASSERT_TRUE(pump([&] { return form.link().State() == LinkStates::Idle; }));
  EXPECT_EQ(log().last(), LogMessages[MsgWriteCompleted]);
}

TEST(DiscoveryEndToEnd, ClosingTheWindowSendsTheEndCommand)
{
  Pty pty;
  {
    TForm1 form;
    ASSERT_TRUE(form.port().OpenPort(pty.path));
  }
  EXPECT_EQ(pty.Receive(6), (std::vector<uint8_t>{0x7E, 0x7E, 0x49, 0x00, 0xB7, 0x54}));
}

TEST_F(Discovery, AnyRemovalWithNoCradleConnectedSaysSo)
{
  Start({});
  const qsizetype mark = Log().size();
  form->DeviceChanged(DeviceEvent::PortRemoved);
  EXPECT_EQ(Log().mid(mark), QStringList{LogMessages[MsgCradleDisconnected]});
  EXPECT_FALSE(form->WriteToPager->isEnabled());
}

TEST_F(Discovery, PortsAreListedAndProbedAgainWhileNoCradleIsConnected)
{
  // A cradle that appears with no device event (no udev daemon, a
  // container, a simulator) is found at the next relisting.
  Start({});
  ports = {"/dev/ttyUSB0"};
  form->RelistPortsTimer();
  EXPECT_EQ(d().ProbeState, PortDiscovery::Searching);
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened, std::vector<std::string>{"/dev/ttyUSB0"});
  d().watch_serialTimer(); // no answer
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened.size(), 1u) << "not reopened at every probe step";

  // The next relisting tries it again; now it answers and stays.
  form->RelistPortsTimer();
  d().watch_serialTimer();
  EXPECT_EQ(fake->opened.size(), 2u);
  Answer();
  d().watch_serialTimer();
  EXPECT_EQ(Log().last(), LogMessages[MsgCradleConnected]);
  form->RelistPortsTimer();
  EXPECT_EQ(d().ProbeState, PortDiscovery::Settled) << "a connected cradle is left alone";
  EXPECT_EQ(fake->opened.size(), 2u);
}

TEST(DiscoveryEndToEnd, ACradleThatHangsUpMidTransferIsReportedAndFoundAgain)
{
  QTemporaryDir dir;
  const std::string cradle = dir.filePath("cradle").toStdString();
  std::optional<SimProcess> sim;
  // A simulator started behind the same path, as a restarted one would be.
  // Its answers come two ticks late so that one tick of a slow (sanitized,
  // loaded) test cannot take in several blocks and finish the transfer
  // before the test sees it under way.
  auto startSim = [&] {
    sim.emplace(std::vector<std::string>{"--unsolicited-present", "--delay",
                                         std::to_string(2 * kSimTickMs)});
    std::filesystem::remove(cradle);
    std::filesystem::create_symlink(sim->path(), cradle);
  };
  startSim();
  TForm1 form(nullptr, nullptr, [&] { return QStringList{QString::fromStdString(cradle)}; });
  auto log = [&] {
    return form.fields().widget("Memo1")->property("plainText").toString().split('\n');
  };
  auto progress = [&] { return form.fields().widget("ProgressBar1")->property("value").toInt(); };
  // The timers' handlers by hand, with real waits for the simulator.
  auto pump = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      form.Com_clockTimer();
      if (i % 25 == 0 && form.discovery().ProbeState != PortDiscovery::Settled)
        form.discovery().watch_serialTimer();
      if (i % 150 == 0)
        form.RelistPortsTimer();
      if (done())
        return true;
      SimTickPause();
    }
    return false;
  };
  ASSERT_TRUE(pump([&] { return log().contains(LogMessages[MsgPagerConnected]); }));

  struct Case {
    const char* what;
    std::function<void()> start;
    LogMessage failure;
  };
  const Case cases[] = {
      {"mid-read", [&] { form.ReadFromPagerClick(); }, MsgReadFailed},
      {"mid-write",
       [&] {
         form.Repair1->setChecked(true);
         form.WriteToPagerClick();
       },
       MsgWriteFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(form.WriteToPager->isEnabled());
    c.start();
    // Into the transfer proper (a write reads the pager for its backup first).
    ASSERT_TRUE(pump([&] {
      return progress() >= 3 &&
             form.link().State() ==
                 (c.failure == MsgReadFailed ? LinkStates::Reading : LinkStates::Writing);
    })) << log().join("|").toStdString()
        << " progress " << progress();
    const qsizetype mark = log().size();
    sim.reset(); // the simulator dies: its end of the line hangs up
    ASSERT_TRUE(pump([&] { return log().mid(mark).contains(LogMessages[MsgCradleDisconnected]); }));
    EXPECT_EQ(log().mid(mark, 2),
              (QStringList{LogMessages[c.failure], LogMessages[MsgCradleDisconnected]}));
    EXPECT_EQ(form.link().State(), LinkStates::Idle);
    EXPECT_FALSE(form.fields().TransferRunning);
    EXPECT_FALSE(form.WriteToPager->isEnabled());
    EXPECT_TRUE(form.File1->menuAction()->isEnabled());

    startSim();
    ASSERT_TRUE(pump([&] { return log().mid(mark).contains(LogMessages[MsgPagerConnected]); }));
    EXPECT_TRUE(log().mid(mark).contains(LogMessages[MsgCradleConnected]));
  }
}

// A cradle port that cannot be opened says why, once for each device and
// cause, not at every probe round; another cause gets its own line.
TEST_F(Discovery, APortThatCannotBeOpenedSaysWhyOnce)
{
  Start({});
  fake->refusals = {{"/dev/ttyUSB0", EACCES}, {"/dev/ttyUSB1", ENOENT}};
  ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
  const qsizetype mark = Log().size();
  for (int round = 0; round < 3; ++round) {
    form->RelistPortsTimer();
    d().watch_serialTimer();
  }
  const QStringList lines = Log().mid(mark);
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  // Which fix it names depends on the machine's device and udev rules (the
  // diagnosis tests check each); that it is said once is what counts here.
  EXPECT_TRUE(lines[0].startsWith("Cannot open /dev/ttyUSB0: permission denied. "))
      << lines[0].toStdString();
  EXPECT_EQ(lines[1], "Cannot open /dev/ttyUSB1: No such file or directory.");

  fake->refusals["/dev/ttyUSB0"] = EBUSY;
  form->RelistPortsTimer();
  d().watch_serialTimer();
  EXPECT_EQ(Log().mid(mark).size(), 3);
  EXPECT_TRUE(Log().last().startsWith("Cannot open /dev/ttyUSB0: it is in use by another program"));

  // Gone and back: said again.
  ports = {"/dev/ttyUSB1"};
  form->RelistPortsTimer();
  ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
  form->RelistPortsTimer();
  d().watch_serialTimer();
  EXPECT_EQ(Log().mid(mark).size(), 4);
}

// An adapter of the cradle's chip that the udev rule did not mark as a
// cradle is never probed unless asked, and said once while it stays.
TEST(AdapterMarks, OnlyMarkedAdaptersAreProbedUnlessEveryOneIsAsked)
{
  const std::vector<Adapter> adapters = {
      {"/dev/ttyUSB0", true}, {"/dev/ttyUSB1", false}, {"/dev/ttyUSB2", true}};
  QStringList unmarked;
  EXPECT_EQ(PortsToProbe(adapters, false, &unmarked),
            (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB2"}));
  EXPECT_EQ(unmarked, QStringList{"/dev/ttyUSB1"});
  unmarked.clear();
  EXPECT_EQ(PortsToProbe(adapters, true, &unmarked),
            (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}));
  EXPECT_TRUE(unmarked.isEmpty());
}

// A cradle is named by the socket its adapter is in: the by-path link to
// its device where there is one (the ttyUSB number changes with a replug),
// else the port as it is.
TEST(AdapterMarks, ACradleIsNamedByItsSocket)
{
  QTemporaryDir dir;
  const QString device = dir.filePath("ttyUSB7");
  QFile(device).open(QIODevice::WriteOnly);
  const QString byPath = dir.filePath("by-path");
  QDir().mkpath(byPath);
  const QString socket = byPath + "/pci-0000:00:14.0-usb-0:2:1.0-port0";
  ASSERT_TRUE(QFile::link(device, socket));
  QFile::link(dir.filePath("elsewhere"), byPath + "/pci-0000:00:14.0-usb-0:3:1.0-port0");
  EXPECT_EQ(PortSocketName(device, byPath), socket);
  EXPECT_EQ(PortSocketName(dir.filePath("ttyUSB8"), byPath), dir.filePath("ttyUSB8"));
  EXPECT_EQ(PortSocketName(device, dir.filePath("none")), device);
}

TEST_F(Discovery, AnUnmarkedAdapterIsSaidOnceWhileItStays)
{
  Start({});
  QStringList left = {"/dev/ttyUSB3"};
  d().unmarked = [&] { return left; };
  const qsizetype mark = Log().size();
  for (int round = 0; round < 3; ++round)
    form->RelistPortsTimer();
  EXPECT_EQ(Log().mid(mark), QStringList{PortText::NotMarked.arg("/dev/ttyUSB3")});
  left.clear();
  form->RelistPortsTimer();
  left = {"/dev/ttyUSB3"};
  form->RelistPortsTimer();
  EXPECT_EQ(Log().mid(mark).size(), 2) << "gone and back: said again";
  EXPECT_TRUE(fake->opened.empty()) << "never opened";
}
