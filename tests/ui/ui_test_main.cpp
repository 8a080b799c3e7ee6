#include "app/application.h"
#include "base/toolkit.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  Application app(argc, argv);
  // Backups and settings of test runs go to a test location, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  // The window's remembered place and folders: one file per test process,
  // since ctest runs several at once.
  QTemporaryDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  // The pager registry and its outbox too.
  qputenv("PAGERPROG_REGISTRY", config.filePath(QStringLiteral("registry.sqlite")).toLocal8Bit());
  qputenv("PAGERPROG_OUTBOX", config.filePath(QStringLiteral("outbox.sqlite")).toLocal8Bit());
  // A modal error box would hang a headless run; a test that expects a
  // report installs its own observer.
  tk::SetErrorReporter([](const QString& message) {
    ADD_FAILURE() << "unexpected error report: " << message.toStdString();
  });
  return RUN_ALL_TESTS();
}
