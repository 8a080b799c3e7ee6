#pragma once

// Every option of pagerprog-cli, declared once: its names, its help, and
// whether every command takes it. A command's row names the options it
// takes; every other option given to it is refused, so a new option is one
// row here and its name in the rows of the commands that take it.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum class Opt : uint8_t {
  Help,
  HelpAll,
  Version,
  Quiet,
  Verbose,
  Port,
  Trace,
  Output,
  Probe,
  Json,
  To,
  OutputDir,
  Count,
  Journal,
  Step,
  Repair,
  BackupDir,
  Set,
  Shared,
  AllowShared,
  Registry,
  RegistryRequired,
  Event,
  SerialStep,
  KeepSerial,
  AllCradles,
  Limit,
};

// The options as the parser found them on the line.
class CliOptions {
public:
  // Declares every option to parser, in the order the help lists them.
  explicit CliOptions(QCommandLineParser& parser);

  bool isSet(Opt o) const { return parser_.isSet(options_[size_t(o)]); }
  QString value(Opt o) const { return parser_.value(options_[size_t(o)]); }
  QStringList values(Opt o) const { return parser_.values(options_[size_t(o)]); }
  // The option's long name, as an error names it ("--to").
  QString name(Opt o) const { return options_[size_t(o)].names().last(); }
  // Whether every command takes it (-q, --verbose, the help and version).
  static bool TakenByEveryCommand(Opt o);
  // Every option, in the help's order.
  static std::vector<Opt> All();

private:
  const QCommandLineParser& parser_;
  std::vector<QCommandLineOption> options_;
};
