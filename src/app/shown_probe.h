#pragma once

// PAGERPROG_BENCH=1: print when the window was first shown and the peak
// resident memory, then quit. Used by bench/startup.sh, for pagerprog and
// for the bare reference window beside it. PAGERPROG_BENCH=stay: print the
// same and keep running, for a clock that waits for the first pixels and
// ends the program itself. PAGERPROG_BENCH_CENSUS set: print, before the
// mark, how many widgets of each kind the window has and how many of them
// it shows ("census QLabel 310 36"), for the census window of
// bench/startup.sh.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <map>
#include <set>
#include <string>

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
      if (auto* top = qobject_cast<QWidget*>(parent());
          top && qEnvironmentVariableIsSet("PAGERPROG_BENCH_CENSUS"))
        PrintCensus(top);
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
  static void PrintCensus(QWidget* top)
  {
    // By the nearest class the census window can make; what that class
    // brings with it (scroll bars, tab bars, viewports) is not counted.
    static const std::set<std::string> kinds = {
        "QLabel",      "QLineEdit", "QComboBox",      "QCheckBox",    "QGroupBox",
        "QPushButton", "QSpinBox",  "QPlainTextEdit", "QProgressBar", "QTabWidget",
        "QScrollArea", "QSplitter", "QMenuBar"};
    std::map<std::string, std::pair<int, int>> counts; // all, shown
    for (const QWidget* w : top->findChildren<QWidget*>()) {
      for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
        if (!kinds.count(m->className()))
          continue;
        auto& [all, shown] = counts[m->className()];
        ++all;
        shown += w->isVisibleTo(top);
        break;
      }
    }
    for (const auto& [name, count] : counts)
      std::printf("census %s %d %d\n", name.c_str(), count.first, count.second);
  }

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
