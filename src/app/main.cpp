#include "app/application.h"
#include "app/main_window.h"
#include "app/shown_probe.h"
#include "base/toolkit.h"
#include "report/print_report.h"

#include <QWindow>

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
