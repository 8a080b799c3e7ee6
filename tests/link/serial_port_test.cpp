#include "link/serial_port.h"
#include "pty.h"
#include "system_helpers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using Bytes = std::vector<uint8_t>;

TEST(SerialPort, BytesTravelBothWaysInOrder)
{
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  RxRing ring;
  SerialPort port(ring);
  ASSERT_TRUE(port.OpenPort(pty.path));

  const Bytes out = {0x7E, 0x7E, 0x32, 0x00, 0x63, 0xF7};
  EXPECT_TRUE(port.WritePort(out.data(), int(out.size())));
  EXPECT_EQ(pty.Receive(out.size()), out);

  Bytes in(300);
  for (size_t i = 0; i < in.size(); ++i)
    in[i] = uint8_t(i * 13);
  pty.Send(in);
  EXPECT_EQ(Drain(ring, in.size()), in);
  EXPECT_TRUE(WaitFor([&] { return ring.RxDrained.load(); }));
  EXPECT_TRUE(port.ClosePort());
}

TEST(SerialPort, OpenRefusalsCloseAndWriteRefusals)
{
  Pty first;
  Pty second;
  RxRing ring;
  SerialPort port(ring);
  const uint8_t b = 0x55;
  EXPECT_TRUE(port.ClosePort()) << "nothing open";
  EXPECT_FALSE(port.WritePort(&b, 1)) << "nothing open";
  EXPECT_FALSE(port.OpenPort("/dev/pagerprog-no-such-port"));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.OpenPort("/dev/null")) << "not a terminal";

  ASSERT_TRUE(port.OpenPort(first.path));
  EXPECT_FALSE(port.OpenPort(second.path)) << "one port at a time";
  first.Send({1, 2, 3});
  EXPECT_EQ(Drain(ring, 3), (Bytes{1, 2, 3})) << "the open port still works";

  port.WritesRefused = true;
  EXPECT_FALSE(port.WritePort(&b, 1));
  EXPECT_TRUE(port.ClosePort());
  ASSERT_TRUE(port.OpenPort(first.path));
  EXPECT_FALSE(port.WritesRefused) << "an open clears it";
  const uint8_t next = 0x66;
  EXPECT_TRUE(port.WritePort(&next, 1));
  // The refused byte would have come first.
  EXPECT_EQ(first.Receive(1), Bytes{next});
}

TEST(SerialPort, BytesBeforeTheOpenAreDiscarded)
{
  Pty pty;
  RxRing ring;
  SerialPort port(ring);
  // Someone else holds the line open, so the early bytes wait in its queue.
  const int holder = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  pty.Send({9, 9, 9});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(port.OpenPort(pty.path));
  pty.Send({4, 5});
  // The early bytes, had they been kept, would come first.
  EXPECT_EQ(Drain(ring, 2), (Bytes{4, 5}));
  port.ClosePort();
  close(holder);
}

TEST(SerialPort, CloseThenOpenAnotherPortAtOnceKeepsTheOldThreadOff)
{
  Pty a;
  Pty b;
  RxRing ring;
  SerialPort port(ring);
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(port.OpenPort(a.path));
    a.Send({0xAA});
    ASSERT_TRUE(port.ClosePort());
    ASSERT_TRUE(port.OpenPort(b.path));
    a.Send({0xAB}); // to the closed port: must never reach the ring
    b.Send({uint8_t(round)});
    Bytes got;
    ASSERT_TRUE(WaitFor([&] {
      uint8_t x = 0;
      while (ring.Pop(x))
        got.push_back(x);
      return !got.empty() && got.back() == uint8_t(round);
    })) << round;
    for (uint8_t x : got)
      EXPECT_TRUE(x == 0xAA || x == uint8_t(round)) << round << ": " << int(x);
    ASSERT_TRUE(port.ClosePort());
  }
}

TEST(SerialPort, FarEndHangUpEndsTheThreadWithoutSpinning)
{
  Pty pty;
  RxRing ring;
  SerialPort port(ring);
  ASSERT_TRUE(port.OpenPort(pty.path));
  ASSERT_TRUE(port.Receiving());
  EXPECT_FALSE(port.HungUp());
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  pty.HangUp();
  EXPECT_TRUE(WaitFor([&] { return !port.Receiving(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const double cpu = double(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                     double(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6 +
                     double(after.ru_stime.tv_sec - before.ru_stime.tv_sec) +
                     double(after.ru_stime.tv_usec - before.ru_stime.tv_usec) / 1e6;
  EXPECT_LT(cpu, 0.15) << "no busy loop after the hang-up";
  EXPECT_TRUE(port.HungUp()) << "the window thread can tell the cradle is gone";
  EXPECT_TRUE(port.ClosePort());
  EXPECT_FALSE(port.HungUp());
}

namespace {

// Opens the device as the unprivileged user nobody, as an ordinary user's
// program would (root ignores the exclusive mark): true when it opens.
bool OpensAsNobody(const std::string& path)
{
  const std::string command = "setpriv --reuid=nobody --regid=nogroup --clear-groups -- "
                              "sh -c 'exec 3<>\"$0\"' '" +
                              path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

} // namespace

TEST(SerialPort, AnOrdinaryUserIsShutOutWhileOpenAndLetInAfterTheClose)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "dropping to nobody needs root";
  Pty pty;
  ASSERT_EQ(chmod(pty.path.c_str(), 0666), 0);
  ASSERT_TRUE(OpensAsNobody(pty.path)) << "the device itself is open to all";
  RxRing ring;
  SerialPort port(ring);
  ASSERT_TRUE(port.OpenPort(pty.path));
  EXPECT_FALSE(OpensAsNobody(pty.path)) << "ours while open";
  ASSERT_TRUE(port.ClosePort());
  // The far end stays open, as a simulator's does between runs.
  EXPECT_TRUE(OpensAsNobody(pty.path)) << "the exclusive mark went with the close";
}

TEST(SerialPort, APortAnotherProgramHoldsIsInUse)
{
  Pty pty;
  RxRing ring;
  SerialPort port(ring);
  SerialPort other(ring);
  ASSERT_TRUE(other.OpenPort(pty.path));
  EXPECT_FALSE(port.OpenPort(pty.path)) << "two copies of the program, even as root";
  EXPECT_EQ(port.LastOpenError(), EBUSY);
  ASSERT_TRUE(other.ClosePort());

  // A terminal program that locks the device the way serial tools do.
  const int holder = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(port.OpenPort(pty.path));
  EXPECT_EQ(port.LastOpenError(), EBUSY);
  close(holder);
  EXPECT_TRUE(port.OpenPort(pty.path)) << "free again once the holder lets go";
  EXPECT_EQ(port.LastOpenError(), 0);
}

#include "link/port_diagnosis.h"

// The words for a refused port, from real refusals: a permission refusal
// met by an ordinary user, and a port this very program holds.
TEST(PortDiagnosis, PermissionRefusalAndAPortInUse)
{
  Pty pty;
  if (geteuid() == 0) {
    struct stat st {};
    ASSERT_EQ(stat(pty.path.c_str(), &st), 0);
    const QString device = QString::fromStdString(pty.path);
    const QString group = QString::fromLocal8Bit(getgrgid(st.st_gid)->gr_name);
    const QString rule = QString::fromStdString(::testing::TempDir() + "60-pagerprog-cradle.rules");
    QFile(rule).open(QIODevice::WriteOnly);
    // The fix that applies: the group where the group may read and write,
    // the rule where only the owner may, plugging in again where the rule
    // is installed already.
    const struct {
      mode_t mode;
      QStringList rules;
      QString says;
    } cases[] = {
        {0660,
         {"/nonexistent/rule"},
         QString("Cannot open %1: permission denied. Its group is %2: add your user to it, or "
                 "install the udev rule that comes with pagerprog.")
             .arg(device, group)},
        {0600,
         {"/nonexistent/rule"},
         QString("Cannot open %1: permission denied. Only its owner may open it: install the udev "
                 "rule that comes with pagerprog, then plug the cradle in again.")
             .arg(device)},
        {0640, {}, QString("Cannot open %1: permission denied. Only its owner").arg(device)},
        {0600,
         {"/nonexistent/rule", rule},
         QString("Cannot open %1: permission denied. The udev rule of pagerprog is installed and "
                 "acts when the cradle is plugged in: plug it in again.")
             .arg(device)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.says.toStdString());
      ASSERT_EQ(chmod(pty.path.c_str(), c.mode), 0);
      // As nobody: the device is not the user's.
      const std::string said = AsNobody([&] {
        RxRing ring;
        SerialPort port(ring);
        if (port.OpenPort(pty.path))
          return std::string("opened");
        return PortOpenFailureText(device, port.LastOpenError(), c.rules).toStdString();
      });
      EXPECT_TRUE(QString::fromStdString(said).startsWith(c.says)) << said;
    }
    QFile::remove(rule);
  }

  RxRing ring;
  SerialPort holder(ring);
  SerialPort second(ring);
  ASSERT_TRUE(holder.OpenPort(pty.path));
  ASSERT_FALSE(second.OpenPort(pty.path));
  const QString text =
      PortOpenFailureText(QString::fromStdString(pty.path), second.LastOpenError());
  EXPECT_TRUE(text.startsWith(QString("Cannot open %1: it is in use by another program: ")
                                  .arg(QString::fromStdString(pty.path))))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QString("process %1").arg(getpid()))) << text.toStdString();
}

// Of two programs with the device open, the one holding its lock is named:
// it is the one keeping the cradle from us.
TEST(PortDiagnosis, TheLockHolderIsNamed)
{
  Pty pty;
  const int peeker = open(pty.path.c_str(), O_RDWR | O_NOCTTY); // open, no lock
  ASSERT_GE(peeker, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t locker = fork();
  if (locker == 0) {
    const int fd = open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    const char ok = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
    [[maybe_unused]] const ssize_t n = write(ready[1], &ok, 1);
    pause();
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  EXPECT_EQ(ok, '1');
  EXPECT_TRUE(
      PortHolder(QString::fromStdString(pty.path)).contains(QString("process %1").arg(locker)))
      << PortHolder(QString::fromStdString(pty.path)).toStdString();
  kill(locker, SIGKILL);
  waitpid(locker, nullptr, 0);
  close(peeker);
  close(ready[0]);
  close(ready[1]);
}

// A producer far faster than its consumer: every byte is either read or
// counted as dropped, and (under ThreadSanitizer) the two sides never race.
TEST(RxRingThreads, AnOverrunDropsWithoutARace)
{
  RxRing ring;
  constexpr int kPushed = 200000;
  std::thread producer([&] {
    for (int i = 0; i < kPushed; ++i)
      ring.Push(uint8_t(i));
  });
  long read = 0;
  uint8_t b = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (read + long(ring.Dropped.load()) < kPushed &&
         std::chrono::steady_clock::now() < deadline) {
    if (ring.Pop(b))
      ++read;
    else
      std::this_thread::yield();
  }
  producer.join();
  while (ring.Pop(b))
    ++read;
  EXPECT_EQ(read + long(ring.Dropped.load()), kPushed);
}
