#include "app/application.h"
#include "app/main_window.h"
#include "app/shown_probe.h"
#include "base/toolkit.h"

#include <QImageReader>
#include <QWindow>

#include <thread>

int main(int argc, char** argv)
{
  Application app(argc, argv);
  // The menu bar's overflow arrow is the first image the window reads, and
  // the image reader first loads every image-format plug-in to ask each
  // whether it knows the file. Loaded on the other core while the form is
  // built, they are ready when the menu bar asks.
  std::jthread plugins([] { QImageReader::supportedImageFormats(); });
  int result = 0;
  const bool ok = tk::Guarded([&] {
    // The report window and its printer are made when a preview asks.
    TForm1 form(nullptr, nullptr, nullptr, TForm1::LinkStart::AfterFirstFrame);
    plugins.join();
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
