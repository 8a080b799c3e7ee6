// A series from the window's Series panel on every cradle connected
// (PAGERPROG_EXTRA_PORTS names simulated ones), as a technician would run
// it: the window's settings (eight rows far apart, each stepped by 8 a
// pager), each cradle ticked, COUNT pagers, each keeping its own serial. The bench ticks the series
// itself, at the panel's period, to time each tick of all the cradles' links, and asks for a
// repaint of the summary line every 5 ms to see how late the event loop's turns come. Prints the
// cradles, the seconds from Start to the last pager, the pagers per
// minute, the longest tick of all the links, the longest whole tick (the
// links, then the records, the journal and the next sets), and the longest
// gap between two turns of the event loop, in milliseconds.
// Usage: series_window_bench COUNT SETTINGS_FILE

#include "app/application.h"
#include "app/main_window.h"
#include "app/series_panel.h"
#include "registry/home_thread.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
  Application app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: series_window_bench COUNT SETTINGS_FILE\n");
    return 2;
  }
  const int count = QString::fromLocal8Bit(argv[1]).toInt();
  TForm1 form;
  form.show();
  form.LoadSettingsFile(QString::fromLocal8Bit(argv[2]));
  // Rows far apart: no pager's set meets another's.
  for (int n = 1; n <= 8; ++n)
    form.fields()
        .edit(QStringLiteral("address%1").arg(n))
        ->setText(QString::number(1000000 + 10000 * n));
  form.ShowSeriesClick();
  SeriesPanel& panel = *form.Series;
  const int cradles = panel.SeriesCradles->count();
  panel.SeriesCount->setValue(count);
  panel.SeriesStep->setValue(8);
  panel.SeriesKeepSerial->setChecked(true);

  // The event loop's turns: a repaint of the summary line asked for every
  // 5 ms.
  QElapsedTimer clock;
  clock.start();
  qint64 lastTurn = 0;
  qint64 longestTurn = 0;
  QTimer turns;
  turns.setTimerType(Qt::PreciseTimer);
  turns.setInterval(5);
  QObject::connect(&turns, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (lastTurn > 0)
      longestTurn = std::max(longestTurn, now - lastTurn);
    lastTurn = now;
    // A small part of the window: the loop's answer, not the cost of
    // painting all of it, is what is timed.
    panel.SeriesSummary->update();
  });

  panel.StartClick();
  if (!panel.Running()) {
    std::fprintf(stderr, "the series did not start: %s\n", qPrintable(panel.SeriesSummary->text()));
    return 1;
  }
  // The bench ticks the series, to time each tick.
  panel.SeriesClock->stop();
  qint64 longestTick = 0;
  QElapsedTimer started;
  started.start();
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(LinkTickMs());
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    // As the panel's own clock: never inside a wait for the registry, and
    // a tick never overlaps the next.
    if (HomeThread::Waiting())
      return;
    ticks.stop();
    QElapsedTimer one;
    one.start();
    panel.SeriesClockTimer();
    longestTick = std::max(longestTick, one.nsecsElapsed());
    ticks.start();
    if (!panel.Running())
      app.quit();
    static int n = 0;
    if (qEnvironmentVariableIsSet("BENCH_DEBUG") && ++n % 25 == 0 && panel.RowOf(1))
      std::fprintf(stderr, "%s | %s | %s\n", qPrintable(panel.RowOf(1)->state->text()),
                   qPrintable(panel.RowOf(1)->outcome->text()),
                   qPrintable(panel.SeriesSummary->text()));
  });
  ticks.start();
  turns.start();
  app.exec();
  const double seconds = double(started.elapsed()) / 1000.0;
  if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
    std::fprintf(stderr, "%s\n",
                 qPrintable(form.fields().widget("Memo1")->property("plainText").toString()));
  std::printf("%d %.2f %.1f %.2f %.2f %.1f %s\n", cradles, seconds, count / seconds * 60.0,
              double(panel.LongestLinkTickNs()) / 1e6, double(longestTick) / 1e6,
              double(longestTurn) / 1e6,
              qPrintable(panel.SeriesSummary->text()
                             .remove(QChar(0x2714))
                             .remove(QChar(0x2716))
                             .trimmed()
                             .replace(QLatin1Char(' '), QLatin1Char('_'))));
  return 0;
}
