// The floors for pagerprog-cli's start-up, timed beside it by
// bench/cli_convert.sh: "core" is a Qt Core program that prints a line
// (the floor for --version); "widgets" makes a Qt Widgets application on
// the offscreen platform, as the command line does, loads nothing and
// ends (the floor for show and convert of one file).

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
  if (argc > 1 && std::strcmp(argv[1], "widgets") == 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::puts("ready");
    return 0;
  }
  QCoreApplication app(argc, argv);
  std::puts("hello");
  return 0;
}
