#include "app/application.h"
#include "app/main_window.h"
#include "base/toolkit.h"
#include "report/print_report.h"

#include <QFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

// PAGERPROG_BENCH=1: print when the window was first shown and the peak
// resident memory, then quit. Used by bench/startup.sh.
class ShownProbe : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window->isExposed() && !done_) {
      done_ = true;
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      QTimer::singleShot(0, [now] {
        std::printf("shown_ns %lld\npeak_rss_kib %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, PeakRssKib());
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    }
    return false;
  }

private:
  static long long PeakRssKib()
  {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
      return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmHWM:"))
        return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
  }
  bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
  Application app(argc, argv);
  int result = 0;
  const bool ok = tk::Guarded([&] {
    TForm1 form;
    TPrintReport report; // hidden until a preview asks for its page
    form.SetPrintReport(&report);
    form.show();
    // A file named on the command line (the desktop's "Open with") loads
    // as a dropped one does.
    if (const QStringList args = QCoreApplication::arguments(); args.size() > 1)
      form.LoadSettingsFile(args[1]);
    if (qEnvironmentVariableIsSet("PAGERPROG_BENCH"))
      form.windowHandle()->installEventFilter(new ShownProbe(&form));
    result = app.exec();
  });
  return ok ? result : 0;
}
