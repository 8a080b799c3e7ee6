// pagerprog-cli: the programmer's layers from a terminal, for scripts and
// series work. Same form, codec, rules, files and link as the window. Each
// command lives in a file of its own; here the run starts, the line is
// read, and the command it names runs.

#include "base/version.h"
#include "base/xdg_dirs.h"
#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/command_table.h"
#include "series/cradle_session.h"

#include <QApplication>
#include <QCommandLineParser>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void OnInterrupt(int)
{
  CradleSession::RequestStop();
}

// The parser knows every option, and its help the commands.
void Describe(QCommandLineParser& parser)
{
  parser.setApplicationDescription(HelpDescription());
  parser.addPositionalArgument("command", CommandNames());
}

// Help or version, wherever it stands on the line (up to a "--"), answered
// before anything is opened, sent, or even a Qt application made. -1 when
// neither was asked for.
int AnswerHelpOrVersion(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--")
      break;
    if (a == "-h" || a == "--help" || a == "--help-all") {
      QCommandLineParser parser;
      const CliOptions described(parser);
      Describe(parser);
      // No application names the program yet.
      QString text = parser.helpText();
      text.replace(QStringLiteral("<executable_name>"), QStringLiteral("pagerprog-cli"));
      std::fputs(text.toLocal8Bit().constData(), stdout);
      return Ok;
    }
    if (a == "-v" || a == "--version") {
      Terminal().Out(QStringLiteral("pagerprog-cli ") + QString::fromLatin1(ProgramVersion));
      return Ok;
    }
  }
  return -1;
}

// The options every command reads, from the line; Ok, or Usage when a
// value is refused.
int TakeRunOptions(const CliOptions& o, CliRun& run)
{
  Terminal& t = run.terminal;
  RunOptions& options = run.options;
  t.quiet = o.isSet(Opt::Quiet);
  t.json = o.isSet(Opt::Json);
  options.verbose = o.isSet(Opt::Verbose);
  options.port = o.value(Opt::Port);
  options.trace = o.value(Opt::Trace);
  options.repair = o.isSet(Opt::Repair);
  options.backupDir = o.value(Opt::BackupDir);
  options.sets = o.values(Opt::Set);
  options.shared = o.values(Opt::Shared);
  options.allowShared = o.isSet(Opt::AllowShared);
  options.registry = o.value(Opt::Registry);
  options.registryRequired = o.isSet(Opt::RegistryRequired);
  if (o.isSet(Opt::SerialStep)) {
    bool number = false;
    options.serialStep = o.value(Opt::SerialStep).toInt(&number);
    if (!number || options.serialStep < 0 || options.serialStep > 9999) {
      t.Err("--serial-step takes a whole number from 0 to 9999");
      return Usage;
    }
  }
  options.keepSerial = o.isSet(Opt::KeepSerial);
  if (options.keepSerial && options.serialStep > 0) {
    t.Err("--keep-serial and --serial-step exclude each other: a pager keeps its serial, or gets "
          "the next");
    return Usage;
  }
  return Ok;
}

// The command named on the line, with the arguments and options it takes;
// nullptr, said, when the line does not fit it.
const CliCommand* CommandOf(const QString& command, const QStringList& args, const CliOptions& o,
                            Terminal& t)
{
  const auto known = std::find_if(Commands().begin(), Commands().end(), [&](const CliCommand& c) {
    return command == QLatin1String(c.name);
  });
  if (known == Commands().end()) {
    t.Err(QStringLiteral("pagerprog-cli: unknown command: %1 (see --help)").arg(command));
    return nullptr;
  }
  const CliCommand& c = *known;
  if (args.size() < c.minArgs || (c.maxArgs >= 0 && args.size() > c.maxArgs)) {
    t.Err(QStringLiteral("%1: wrong arguments: %2 (see --help)")
              .arg(command, args.isEmpty() ? QStringLiteral("none") : args.join(' ')));
    return nullptr;
  }
  // One cradle per command, but for a series.
  if (o.values(Opt::Port).size() > 1 && command != QLatin1String("series")) {
    t.Err(QStringLiteral("%1 takes one --port (see --help)").arg(command));
    return nullptr;
  }
  // An option the command does not take is a mistake in the script, not
  // something to ignore.
  for (const Opt option : CliOptions::All()) {
    if (CliOptions::TakenByEveryCommand(option) || !o.isSet(option) ||
        std::find(c.options.begin(), c.options.end(), option) != c.options.end())
      continue;
    t.Err(QStringLiteral("%1 does not take --%2 (see --help)").arg(command, o.name(option)));
    return nullptr;
  }
  return &c;
}

} // namespace

int main(int argc, char** argv)
{
  // Each line reaches a pipe when it is printed: a script that reads the
  // series' prompts must see them as they come.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (const int answered = AnswerHelpOrVersion(argc, argv); answered >= 0)
    return answered;
  IgnoreRelativeXdgDirectories();
  // No window is shown, no display is needed and no text is ever measured:
  // the minimal platform, whose font database is empty, spares every run
  // loading the system's fonts (fontconfig's configuration, the font
  // files), which only a display needs.
  qputenv("QT_QPA_PLATFORM", "minimal");
  // Nor is a GLib main loop needed (no dialogs, no desktop integration):
  // Qt's own wakes once per turn of the loop, where GLib's writes to its
  // wake-up descriptor for every event posted, and every control made
  // posts one.
  qputenv("QT_NO_GLIB", "1");
  // A terminal over SSH or a script may have no runtime folder; the one Qt
  // would fall back to, made beforehand, spares every run its warning.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QByteArray runtime = QByteArray("/tmp/runtime-") + QByteArray::number(getuid());
    if (mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
      qputenv("XDG_RUNTIME_DIR", runtime);
  }
  qputenv("QT_ACCESSIBILITY", "0");
  QApplication app(argc, argv);
  // The command's forms, none of them ever seen, are kept until the process
  // ends, which frees them at once: taking a form's hundreds of widgets
  // apart one by one would only cost time. A sanitized build, which ends
  // normally for its leak check, frees them before the application object
  // goes.
  CliRun run;
  QApplication::setApplicationName("pagerprog");
  QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);

  QCommandLineParser parser;
  const CliOptions o(parser);
  Describe(parser);
  if (!parser.parse(QApplication::arguments())) {
    run.terminal.Err(parser.errorText());
    return Usage;
  }
  QStringList args = parser.positionalArguments();
  if (args.isEmpty()) {
    run.terminal.Err("pagerprog-cli: a command is needed (see --help)");
    return Usage;
  }
  const QString command = args.takeFirst();
  if (TakeRunOptions(o, run) != Ok)
    return Usage;
  const CliCommand* c = CommandOf(command, args, o, run.terminal);
  if (c == nullptr)
    return Usage;
  const int code = run.Guard([&] { return c->run(Invocation{run, o, args}); });
  const int result = CradleSession::StopRequested() ? Interrupted : code;
  // The command's ports and files are closed; what is left to free, the
  // process end frees at once, without the toolkit's teardown taking it
  // apart piece by piece. A sanitized build ends normally, so its leak
  // check runs.
  run.terminal.Flush();
  // The registry is closed, though, and the outbox.
  run.CloseRegistry();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  std::_Exit(result);
#endif
  return result;
}
