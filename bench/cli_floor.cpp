// The floors for pagerprog-cli's start-up, timed beside it by
// bench/cli_convert.sh, each named by what it loads. cli_floor links Qt
// Widgets, as pagerprog-cli does: "core" makes a Qt Core application and
// prints a line (the dynamic loader still loads Widgets and what it needs);
// "widgets" makes a Qt Widgets application on the offscreen platform, as
// the command line does, loads nothing and ends (the floor for show and
// convert of one file). cli_floor_core (PAGERPROG_FLOOR_CORE_ONLY) links Qt
// Core alone and prints a line.

#ifndef PAGERPROG_FLOOR_CORE_ONLY
#include <QApplication>
#endif
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
#ifndef PAGERPROG_FLOOR_CORE_ONLY
  if (argc > 1 && std::strcmp(argv[1], "widgets") == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::puts("ready");
    return 0;
  }
#endif
  QCoreApplication app(argc, argv);
  std::puts("hello");
  return 0;
}
