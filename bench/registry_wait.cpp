// The window while its pager registry does not answer: a server whose
// port takes the connection and never says a word (libpq waits for it up
// to its connect timeout). Opens the window as the program does, then
// opens the Pagers view and searches it; then, with a registry file whose
// lock another desk holds, writes the pager in the cradle
// (bench/registry_wait.sh starts a simulated one). Through all
// of it measures how late the window's frames come: a timer asks for a
// repaint every 5 ms, and each gap between two paints of the window and
// between two turns of its event loop is kept. Prints, for each step, how
// long the step took (the registry's wait), the longest gap between
// frames and between turns, and how many frames came more than 50 ms
// after the one before.
// Usage: registry_wait_bench   (PAGERPROG_EXTRA_PORTS names the cradle)

#include "app/application.h"
#include "app/main_window.h"
#include "app/pagers_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A port that takes connections into its backlog and never accepts one.
int SilentServer(int* port)
{
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(s, 64) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) != 0)
    return -1;
  *port = ntohs(at.sin_port);
  return s;
}

// The gaps between the window's paints and between its event loop's
// turns, from when it was last reset.
class FrameClock : public QObject {
public:
  explicit FrameClock(QWidget* window) : window_(window)
  {
    window->installEventFilter(this);
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(5);
    connect(&tick_, &QTimer::timeout, this, [this] {
      Note(lastTurn_, turns_);
      window_->update();
    });
    tick_.start();
    Reset();
  }
  void Reset()
  {
    frames_.clear();
    turns_.clear();
    clock_.start();
    lastFrame_ = lastTurn_ = 0;
  }
  void Print(const char* step, double stepSeconds) const
  {
    auto longest = [](const std::vector<double>& gaps) {
      return gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end());
    };
    const auto late =
        std::count_if(frames_.begin(), frames_.end(), [](double g) { return g > 50; });
    std::printf("%-34s %6.2f s  %6zu frames, longest gap %6.1f ms, %3td over 50 ms;"
                " event loop's longest gap %6.1f ms\n",
                step, stepSeconds, frames_.size(), longest(frames_), late, longest(turns_));
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == window_ && event->type() == QEvent::Paint)
      Note(lastFrame_, frames_);
    return false;
  }

private:
  void Note(double& last, std::vector<double>& gaps)
  {
    const double now = double(clock_.nsecsElapsed()) / 1e6;
    if (last > 0)
      gaps.push_back(now - last);
    last = now;
  }
  QWidget* window_;
  QTimer tick_;
  QElapsedTimer clock_;
  double lastFrame_ = 0;
  double lastTurn_ = 0;
  std::vector<double> frames_;
  std::vector<double> turns_;
};

// Runs the event loop until `done` or `seconds` pass; the seconds it ran.
double RunUntil(const std::function<bool()>& done, double seconds)
{
  QElapsedTimer clock;
  clock.start();
  while (!done() && double(clock.elapsed()) < seconds * 1000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return double(clock.elapsed()) / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
  int port = 0;
  const int server = SilentServer(&port);
  if (server < 0) {
    std::perror("registry_wait_bench: listen");
    return 1;
  }
  qputenv("PAGERPROG_REGISTRY",
          QStringLiteral("postgresql://bench@127.0.0.1:%1/registry").arg(port).toUtf8());
  Application app(argc, argv);
  TForm1 form(nullptr, nullptr, nullptr, TForm1::LinkStart::AfterFirstFrame);
  form.resize(1274, 636);
  form.show();
  FrameClock clock(&form);
  // Each step's log lines, with when they came.
  QStringList log;
  QElapsedTimer step;
  step.start();
  form.fields().SetLogSink([&](const QString& line) {
    log << QStringLiteral("%1 s  %2").arg(double(step.elapsed()) / 1000.0, 5, 'f', 2).arg(line);
  });
  auto printLog = [&] {
    for (const QString& line : log)
      std::printf("    %s\n", qPrintable(line));
    log.clear();
  };

  // The window opens; the registry is looked for beside it.
  clock.Print("open, the registry not answering", RunUntil([] { return false; }, 8));
  printLog();

  clock.Reset();
  step.restart();
  form.ShowPagersClick();
  if (PagersView* view = form.Pagers())
    view->Search->setText(QStringLiteral("2004000"));
  RunUntil([] { return false; }, 8);
  clock.Print("Pagers view, a search", double(step.elapsed()) / 1000.0);
  printLog();

  // Another desk's record holds the registry file's lock: the write's own
  // record waits for it.
  qunsetenv("PAGERPROG_REGISTRY");
  const QString file = QDir::home().filePath(QStringLiteral("registry.sqlite"));
  if (const QString refused = form.ApplyRegistrySettings(file, false); !refused.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(refused));
    return 1;
  }
  RunUntil([&] { return QFile::exists(file); }, 10);
  RunUntil([] { return false; }, 1);
  QSqlDatabase holder =
      QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("desk"));
  holder.setDatabaseName(file);
  if (!holder.open() || !QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE"))) {
    std::fprintf(stderr, "cannot hold the registry's lock\n");
    return 1;
  }

  // The cradle is found, then the pager in it written.
  RunUntil(
      [&] { return form.discovery().ProbeState == PortDiscovery::Settled && form.port().IsOpen(); },
      15);
  clock.Reset();
  step.restart();
  log.clear();
  form.WriteToPagerClick();
  RunUntil(
      [&] {
        const QString said = log.join(QLatin1Char('\n'));
        return said.contains(QLatin1String("Write eeprom completed")) ||
               said.contains(QLatin1String("Write eeprom failed")) ||
               said.contains(QLatin1String("Nothing was sent"));
      },
      60);
  clock.Print("a write, its record kept waiting", double(step.elapsed()) / 1000.0);
  QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
  printLog();
  close(server);
  return 0;
}
