#pragma once

#include <QApplication>

// The application object: no exception crosses Qt's event loop. One that
// reaches it is shown by the error report, and the program goes on.
class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
