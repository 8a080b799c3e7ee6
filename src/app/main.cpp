#include "app/application.h"
#include "app/early_start.h"
#include "app/main_window.h"
#include "app/shown_probe.h"
#include "base/toolkit.h"
#include "base/xdg_dirs.h"

#include <QWindow>

int main(int argc, char** argv)
{
  IgnoreRelativeXdgDirectories();
  EarlyStart early;
  Application app(argc, argv);
  early.ApplicationMade();
  int result = 0;
  const bool ok = tk::Guarded([&] {
    // The report window and its printer are made when a preview asks.
    TForm1 form(nullptr, nullptr, nullptr, TForm1::LinkStart::AfterFirstFrame);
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
