#include "app/application.h"

#include "app/quick_start_style.h"
#include "base/toolkit.h"
#include "base/version.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
  setApplicationName("pagerprog");
  setApplicationVersion(QString::fromLatin1(ProgramVersion));
  // Keeps the style chosen, with the menu bar's arrow read when drawn. A
  // style sheet wraps the style in its own; that case stays as it is.
  if (styleSheet().isEmpty())
    setStyle(new QuickStartStyle(style()));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    tk::ReportCurrentException();
  }
  return false;
}
