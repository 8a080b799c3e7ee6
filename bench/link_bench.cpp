// Read and write transfers against the cradle simulator with the real 40 ms
// tick: how long a full read and a full write take, and the longest tick.

#include "../tests/link/sim_process.h"
#include "app/application.h"
#include "base/log_messages.h"
#include "app/main_window.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

double longestTickMs = 0;

// Runs the event loop with the tick until the link is idle again.
double RunUntilIdle(TForm1& form, const std::function<void()>& start)
{
  QElapsedTimer clock;
  clock.start();
  start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (form.link().State() == LinkStates::Idle)
      loop.quit();
  });
  poll.start(5);
  loop.exec();
  return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  SimProcess sim({});
  TForm1 form;
  if (!form.port().OpenPort(sim.path())) {
    std::fprintf(stderr, "cannot open %s\n", sim.path().c_str());
    return 1;
  }
  // The window's own tick, timed.
  QTimer tick;
  tick.setInterval(40);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    QElapsedTimer t;
    t.start();
    form.link().Tick();
    longestTickMs = std::max(longestTickMs, double(t.nsecsElapsed()) / 1e6);
  });
  tick.start();

  form.link().ForceState(LinkStates::Identify);
  form.link().SilenceTicks = PagerLink::kSilenceTicks - 1;
  RunUntilIdle(form, [] {});
  const double read = RunUntilIdle(form, [&] { form.ReadFromPagerClick(); });
  form.Repair1->setChecked(true);
  const double write = RunUntilIdle(form, [&] { form.WriteToPagerClick(); });
  longestTickMs = 0;
  RunUntilIdle(form, [&] { form.ReadFromPagerClick(); });
  const double readTick = longestTickMs;
  longestTickMs = 0;
  RunUntilIdle(form, [&] { form.WriteToPagerClick(); });
  const double writeTick = longestTickMs;
  const QString last =
      form.fields().widget("Memo1")->property("plainText").toString().split('\n').last();
  std::printf("full read %.2f s, full write %.2f s, longest tick %.2f ms (read) %.2f ms (write); "
              "last line: %s\n",
              read, write, readTick, writeTick, qPrintable(last));
  return 0;
}
