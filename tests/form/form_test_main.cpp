#include "base/toolkit.h"

#include <QApplication>

#include <gtest/gtest.h>

// The settings form with nothing above it: a plain application object, no
// main window, no link, no report.
int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  tk::SetErrorReporter([](const QString& message) {
    ADD_FAILURE() << "unexpected error report: " << message.toStdString();
  });
  return RUN_ALL_TESTS();
}
