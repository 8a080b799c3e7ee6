#pragma once

// PAGERPROG_BENCH=1: print when the window was first shown and the peak
// resident memory, then quit. Used by bench/startup.sh, for pagerprog and
// for the bare reference window beside it. PAGERPROG_BENCH=stay: print the
// same and keep running, for a clock that waits for the first pixels and
// ends the program itself.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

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
      auto report = [now] {
        std::printf("shown_ns %lld\npeak_rss_kib %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, PeakRssKib());
        std::fflush(stdout);
      };
      // Staying, the mark goes out at once: the clock may end the program
      // as soon as the first pixels follow.
      if (qgetenv("PAGERPROG_BENCH") == "stay") {
        report();
      } else {
        QTimer::singleShot(0, [report] {
          report();
          QCoreApplication::quit();
        });
      }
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
