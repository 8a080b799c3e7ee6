#include "app/application.h"
#include "app/early_start.h"
#include "app/main_window.h"
#include "app/shown_probe.h"
#include "app/translations.h"
#include "base/toolkit.h"
#include "base/xdg_dirs.h"

#include "base/version.h"

#include <QWindow>

#include <cstdio>
#include <string_view>

namespace {

// Help and version are answered before a display is opened, so they work
// from a terminal without one (and for the manual page's making).
bool AnsweredHelpOrVersion(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--")
      return false;
    if (a == "-h" || a == "--help") {
      std::fputs("Usage: pagerprog [FILE]\n"
                 "Read, edit and write the settings of M61QX and M62QX pagers through their\n"
                 "USB desk cradle.\n"
                 "\n"
                 "FILE is a settings file to open at start: a pager image (.bin, .eep) or\n"
                 "a CSV export (.csv).\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help     Displays this help.\n"
                 "  -v, --version  Displays the version.\n",
                 stdout);
      return true;
    }
    if (a == "-v" || a == "--version") {
      std::printf("pagerprog %s\n", ProgramVersion);
      return true;
    }
  }
  return false;
}

} // namespace

int main(int argc, char** argv)
{
  if (AnsweredHelpOrVersion(argc, argv))
    return 0;
  IgnoreRelativeXdgDirectories();
  EarlyStart early;
  Application app(argc, argv);
  early.ApplicationMade();
  InstallTranslations();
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
