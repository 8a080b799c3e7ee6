#include "app/application.h"

#include "app/toolkit.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
  setApplicationName("pagerprog");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
  bool handled = false;
  tk::Guarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
