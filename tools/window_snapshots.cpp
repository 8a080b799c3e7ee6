// Saves a picture of the main window on each of its tabs, and of the
// Pagers view, for looking at the layout without a display:
// window_snapshots OUTDIR [WIDTHxHEIGHT]
#include "app/application.h"
#include "app/main_window.h"
#include "app/pagers_view.h"

#include <QDir>
#include <QTabWidget>

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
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
  form.ShowPagersClick();
  QCoreApplication::processEvents();
  form.Pagers()->grab().save(QDir(out).filePath(QStringLiteral("pagers.png")));
  return 0;
}
