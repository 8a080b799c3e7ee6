// Read and write transfers of the link alone (no form, no window) against
// the cradle simulator with the real 40 ms tick: how long a full read and a
// full write take, and the longest tick. With --soak N: N reads and N
// writes in one run, and the resident memory, open descriptors and threads
// before and after.

#include "../tests/link/sim_process.h"
#include "link/pager_link.h"
#include "link/serial_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

// Keeps what the benchmark needs of the engine's reports.
class Events : public LinkEvents {
public:
  bool accepted = false;
  LogMessage last = MsgCradleConnected;
  void LinkNotice(LogMessage message) override { last = message; }
  void LinkLine(const QString&) override {}
  void PagerAvailable(bool) override {}
  void TransferBusy(bool) override {}
  void TransferProgress(int) override {}
  void FirmwareReported(uint8_t, uint8_t, uint8_t) override {}
  void PagerAccepted() override { accepted = true; }
  void ReadFinished(ReadResult) override {}
  void WriteFinished(bool) override {}
};

double longestTickMs = 0;

// A value of /proc/self/status ("VmRSS", "Threads").
long Status(const char* key)
{
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(QByteArray(key) + ':'))
      return line.mid(int(std::strlen(key)) + 1).trimmed().split(' ').first().toLong();
  return -1;
}

long OpenDescriptors()
{
  return long(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Runs the event loop with the tick until done() holds.
template <class Done> double RunUntil(const std::function<void()>& start, Done done)
{
  QElapsedTimer clock;
  clock.start();
  start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done())
      loop.quit();
  });
  poll.start(5);
  loop.exec();
  return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  SimProcess sim({}, {}, kRealTickMs);
  RxRing ring;
  SerialPort port(ring);
  ImageBuffer image;
  Events events;
  PagerLink link(events, port, ring, image);
  if (!port.OpenPort(sim.path())) {
    std::fprintf(stderr, "cannot open %s\n", sim.path().c_str());
    return 1;
  }
  // The program's own tick, timed.
  QTimer tick;
  tick.setInterval(PagerLink::kTickMs);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    QElapsedTimer t;
    t.start();
    link.Tick();
    longestTickMs = std::max(longestTickMs, double(t.nsecsElapsed()) / 1e6);
  });
  tick.start();

  const auto idle = [&] { return link.State() == LinkStates::Idle; };
  link.PollNow();
  RunUntil([] {}, [&] { return events.accepted; });
  const double read = RunUntil([&] { link.StartRead(); }, idle);
  const double write = RunUntil([&] { link.StartWrite(); }, idle);
  longestTickMs = 0;
  RunUntil([&] { link.StartRead(); }, idle);
  const double readTick = longestTickMs;
  longestTickMs = 0;
  RunUntil([&] { link.StartWrite(); }, idle);
  const double writeTick = longestTickMs;
  std::printf("full read %.2f s, full write %.2f s, longest tick %.2f ms (read) %.2f ms (write); "
              "last line: %s\n",
              read, write, readTick, writeTick, qPrintable(LogMessages[events.last]));

  if (argc == 3 && std::strcmp(argv[1], "--soak") == 0) {
    const int rounds = std::atoi(argv[2]);
    const long rssBefore = Status("VmRSS");
    const long fdsBefore = OpenDescriptors();
    const long threadsBefore = Status("Threads");
    longestTickMs = 0;
    int failed = 0;
    for (int i = 0; i < rounds; ++i) {
      RunUntil([&] { link.StartRead(); }, idle);
      failed += events.last != MsgReadOk;
      RunUntil([&] { link.StartWrite(); }, idle);
      failed += events.last != MsgWriteCompleted;
    }
    std::printf("soak: %d reads and %d writes, %d failed; RSS %ld -> %ld KiB (%+ld), "
                "descriptors %ld -> %ld, threads %ld -> %ld, longest tick %.2f ms\n",
                rounds, rounds, failed, rssBefore, Status("VmRSS"), Status("VmRSS") - rssBefore,
                fdsBefore, OpenDescriptors(), threadsBefore, Status("Threads"), longestTickMs);
  }
  return 0;
}
