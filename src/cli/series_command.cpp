// A series: pager after pager from one settings file, on one cradle or
// several.

#include "cli/cli_run.h"
#include "cli/command_table.h"
#include "series/cradle_session.h"
#include "series/series_engine.h"
#include "settings/settings_form.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

// With a serial step, the serial is a number to move on: digits only, and
// room to move.
bool SerialCanStep(CliRun& run, SettingsForm& form)
{
  // SeriesCommand's prepare hook calls this after LoadWithSets has filled the form and succeeded,
  // so the serial judged here is the one the series would begin with.
  const QString serial = form.fields().edit("serial")->text().trimmed();
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
  // The serial is tested only when it will move on: with a step of 0 or --keep-serial, one with
  // letters passes. An empty field fails the pattern, as do nine digits.
  if (run.options.serialStep > 0 && !run.options.keepSerial && !digits.match(serial).hasMatch()) {
    run.terminal.Err(
        QStringLiteral("series: --serial-step moves on a serial of digits only, and \"%1\" is "
                       "not one")
            .arg(serial));
    return false;
  }
  return true;
}

// Refuses bad option combinations before a cradle is touched, then fills SeriesOptions and the
// hooks, and returns what RunSeries returns. The hooks hold references to locals of this function,
// so they must not be called once it has returned.
int SeriesCommand(const Invocation& in)
{
  CliRun& run = in.run;
  Terminal& t = run.terminal;
  // Both flags start true so that an option not given passes the check below.
  bool number = true;
  bool stepNumber = true;
  const int n = in.o.isSet(Opt::Count) ? in.o.value(Opt::Count).toInt(&number) : 0;
  const int s = in.o.isSet(Opt::Step) ? in.o.value(Opt::Step).toInt(&stepNumber) : 0;
  // toInt gives 0 for text that is no number, so the flags tell "--step x" from "--step 0". A
  // missing --count also leaves n at 0, meaning no set end, while a typed "--count 0" is refused.
  if (!number || (in.o.isSet(Opt::Count) && n < 1) || !stepNumber || s < 0 || s > 8) {
    t.Err("series: --count takes a whole number from 1, --step one from 0 to 8");
    return Usage;
  }
  // One serial on every pager would leave the registry one pager and its
  // guard blind to the rest.
  if (n != 1 && run.options.serialStep == 0 && !run.options.keepSerial &&
      (run.options.registryRequired || run.RunRegistry() != nullptr)) {
    t.Err("series: every pager would get the same serial, and the pager registry could not tell "
          "them apart: give --serial-step or --keep-serial");
    return Usage;
  }
  const QStringList ports = in.o.values(Opt::Port);
  SeriesOptions series;
  series.count = n;
  series.step = s;
  // Kept, each pager's own serial is written: none moves on.
  series.serialStep = run.options.keepSerial ? 0 : run.options.serialStep;
  series.journalPath = in.o.value(Opt::Journal);
  series.ports = ports;
  series.allCradles = in.o.isSet(Opt::AllCradles);
  series.registryRequired = run.options.registryRequired;
  series.howToStop = QStringLiteral("Ctrl+C ends the series");
  series.tickMs = LinkTickMs();
  // --all-cradles counts as several even if a single cradle turns up, so lines are labelled and
  // --trace is refused there too.
  const bool several = ports.size() > 1 || series.allCradles;
  if (several && !run.options.trace.isEmpty()) {
    t.Err("series: --trace records one cradle's link: give one --port");
    return Usage;
  }
  // On several cradles every line names its cradle.
  const auto label = [several](int cradle, const QString& port) {
    return several && cradle > 0 ? CradleLabel(cradle, port) + QLatin1Char(' ') : QString();
  };
  SeriesHooks hooks;
  hooks.configure = [&](CradleSession& cradle) {
    run.Configure(cradle);
    // Without --trace no trace is started and the cradle is accepted; a trace that cannot be
    // started makes the hook return false.
    if (QString reason;
        !run.options.trace.isEmpty() && !cradle.StartTrace(run.options.trace, &reason)) {
      t.Err(QStringLiteral("Cannot write the trace %1: %2").arg(run.options.trace, reason));
      return false;
    }
    return true;
  };
  const QString input = in.args[0];
  hooks.prepare = [&](SettingsForm& form) {
    // A failed load hands on its own exit code, while a serial that cannot step becomes Usage. The
    // int casts keep both returns of one type, which the lambda's deduced return type needs.
    if (const int code = run.LoadWithSets(form, input); code != Ok)
      return code;
    return SerialCanStep(run, form) ? int(Ok) : int(Usage);
  };
  hooks.event = [&](const SeriesEvent& e) {
    t.Say(label(e.cradle, e.port) + e.text, SeriesEventJson(e));
  };
  hooks.err = [&t](const QString& line) { t.Err(line); };
  hooks.logLine = [&](int cradle, const QString& port, const QString& line) {
    t.PrintLogLine(label(cradle, port) + line);
  };
  // One transfer at a time has the progress line.
  if (!several)
    hooks.progress = [&t](int, TransferStep step, int done) { t.PrintProgress(step, done); };
  // With several cradles the progress hook stays empty.
  return RunSeries(series, hooks);
}

} // namespace

std::vector<CliCommand> SeriesCommands()
{
  return {
      {"series",
       {{"series FILE [--count N] [--step S] [--journal J.csv] [--port DEV]",
         "program pager after pager until N or Ctrl+C"},
        {"series FILE --port A --port B ... | --all-cradles",
         "the same on several cradles at once, each line naming its cradle"}},
       1,
       1,
       {Opt::Count, Opt::Step, Opt::Journal, Opt::Port, Opt::Trace, Opt::Repair, Opt::BackupDir,
        Opt::Set, Opt::Shared, Opt::AllowShared, Opt::Json, Opt::Registry, Opt::RegistryRequired,
        Opt::SerialStep, Opt::KeepSerial, Opt::AllCradles},
       SeriesCommand},
  };
}
