// Saves a picture of the main window on each of its tabs, and of the
// Pagers view and the report (a PDF), for looking at the layout without a
// display; with
// "series", also of a series running in the Series panel on the cradles
// connected (PAGERPROG_EXTRA_PORTS names simulated ones), a few seconds in:
// window_snapshots OUTDIR [WIDTHxHEIGHT] [series]
#include "app/application.h"
#include "app/main_window.h"
#include "app/pagers_view.h"
#include "app/series_panel.h"
#include "app/translations.h"
#include "report/print_report.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  // In the locale's language, as the program starts (the manual's are
  // taken under LANG=C).
  InstallTranslations();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  TForm1 form;
  form.Repair1Click(); // shows the tab "Hardware"
  form.show();
  // A size of the user's choosing, as a maximised window would have it.
  if (argc > 2) {
    const QStringList size = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
    if (size.size() == 2)
      form.resize(size[0].toInt(), size[1].toInt());
  }
  const char* names[] = {"addresses", "folders", "settings", "hardware"};
  for (int i = 0; i < form.PageControl1->count(); ++i) {
    form.PageControl1->setCurrentIndex(i);
    QCoreApplication::processEvents();
    form.grab().save(QDir(out).filePath(QStringLiteral("tab-%1.png").arg(names[i])));
  }
  if (argc > 3 && QByteArray(argv[3]) == "series") {
    form.Repair1Click(); // the Hardware tab away again, as at a desk
    form.PageControl1->setCurrentIndex(0);
    // Eight rows far apart, stepped by 8 a pager.
    for (int n = 1; n <= 8; ++n)
      form.fields()
          .edit(QStringLiteral("address%1").arg(n))
          ->setText(QString::number(1000000 + 10000 * n));
    form.ShowSeriesClick();
    form.Series->SeriesStep->setValue(8);
    form.Series->SeriesKeepSerial->setChecked(true);
    form.Series->StartClick();
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 7000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    form.grab().save(QDir(out).filePath(QStringLiteral("series.png")));
    form.Series->StopClick();
  }
  form.ShowPagersClick();
  QCoreApplication::processEvents();
  form.Pagers()->grab().save(QDir(out).filePath(QStringLiteral("pagers.png")));
  // The printed report of the form as it stands.
  TPrintReport report;
  report.Fill(form.fields());
  report.WritePdf(QDir(out).filePath(QStringLiteral("report.pdf")));
  return 0;
}
