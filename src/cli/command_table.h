#pragma once

// The commands of pagerprog-cli: how each is written, what it does, the
// arguments and options it takes, and what runs it. The help, the manual
// page made from it and the dispatch all come from this one table; each
// command's file gives its rows.

#include "cli/cli_options.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class CliRun;

// What a command was given.
struct Invocation {
  CliRun& run;
  const CliOptions& o;
  QStringList args;
};

struct CliCommand {
  const char* name;
  std::vector<std::pair<const char*, const char*>> usages; // synopsis, summary
  int minArgs;
  int maxArgs; // -1: any number
  // The options it takes besides those every command takes.
  std::vector<Opt> options;
  int (*run)(const Invocation&);
};

// The rows of each family of commands, in the help's order.
std::vector<CliCommand> PagerCommands();    // ports, read, write, verify
std::vector<CliCommand> SeriesCommands();   // series
std::vector<CliCommand> FileCommands();     // convert, show, diff
std::vector<CliCommand> RegistryCommands(); // registry and its subcommands

const std::vector<CliCommand>& Commands();

// The help's text above the options: what the program does, its commands
// and its exit codes.
QString HelpDescription();
// The names of the commands, as the help's synopsis gives them.
QString CommandNames();
