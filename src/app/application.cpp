#include "app/application.h"

#include "base/toolkit.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
  setApplicationName("pagerprog");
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
