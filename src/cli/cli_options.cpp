/*
 * Builds the command line's options from one static table and hands them to Qt's parser. The
 * constructor turns the table's rows into parser options and keeps its own copy of them in the
 * same order, so the lookups in the header can index that list by the enum value. The static
 * queries read the table directly and need neither a parser nor a parsed line. The table, the enum
 * and the kept list must therefore stay in step.
 */
#include "cli/cli_options.h"

namespace {

// Plain data from which one parser option is made. The last two flags default to false, so a row
// that leaves them out belongs to particular commands and appears in the help.
struct OptionRow {
  Opt id;
  // The long name must stand last, because CliOptions::name() takes the last one: {"o", "output"}
  // gives "output".
  QStringList names;
  const char* description;
  // Must be an empty string for a switch, not null. A name such as "FILE" makes the parser expect
  // a value after the option.
  const char* valueName; // empty: a switch
  bool everyCommand = false;
  bool hidden = false;
};

// In the help's order; the first not taken that a command is given is the
// one its refusal names.
const std::vector<OptionRow>& Rows()
{
  // Made on the first call and shared from then on, so references to its rows stay valid for the
  // rest of the program.
  static const std::vector<OptionRow> rows = {
      {Opt::Help, {"h", "help"}, "Displays this help.", "", true},
      // The name Qt's parsers use for their longer help: here the same help.
      {Opt::HelpAll, {"help-all"}, "Displays this help.", "", true, true},
      {Opt::Version, {"v", "version"}, "Displays the version.", "", true},
      {Opt::Quiet, {"q", "quiet"}, "Print no log lines.", "", true},
      {Opt::Verbose, {"verbose"}, "Say more: the port and the pager found.", "", true},
      {Opt::Port, {"port"}, "Use this serial device instead of looking.", "DEV"},
      {Opt::Trace, {"trace"}, "Record the link trace in FILE.", "FILE"},
      {Opt::Output, {"o", "output"}, "read, registry image: the file to save.", "FILE"},
      {Opt::Probe, {"probe"}, "ports: ask each port for a cradle and a pager.", ""},
      {Opt::Json,
       {"json"},
       "show, ports, read, diff, verify, registry: JSON instead of lines; "
       "series: one JSON object a line.",
       ""},
      {Opt::To, {"to"}, "convert: the format of the outputs.", "bin|csv"},
      {Opt::OutputDir, {"output-dir"}, "convert: where the outputs go.", "DIR"},
      {Opt::Count, {"count"}, "series: how many pagers, 1 or more (default: until Ctrl+C).", "N"},
      {Opt::Journal, {"journal"}, "series: append a line per pager to FILE.", "FILE"},
      {Opt::Step,
       {"step"},
       "series: each address moves on by S (0..8) after a pager, as Auto inc. does.",
       "S"},
      {Opt::Repair,
       {"repair"},
       "write, series: as with Help > Repair ticked: the hardware settings "
       "from FILE, the pager's memory read for the backup only; verify: "
       "compare the hardware settings too.",
       ""},
      {Opt::BackupDir,
       {"backup-dir"},
       "write, series: keep the pager's memory before each write in DIR.",
       "DIR"},
      {Opt::Set,
       {"set"},
       "write, series, convert, show: set a setting after loading, as typing "
       "it in the window would (repeatable; names as show prints them).",
       "NAME=VALUE"},
      {Opt::Shared,
       {"shared"},
       "write, series: an address another pager holds (by the pager "
       "registry) may be written to this one too, and is marked shared "
       "(repeatable).",
       "ADDRESS"},
      {Opt::AllowShared,
       {"allow-shared"},
       "write, series: any address another pager holds may be written "
       "too, marked shared.",
       ""},
      {Opt::Registry,
       {"registry"},
       "read, write, series, registry: the pager registry, an SQLite FILE or a postgresql:// URL "
       "(default: PAGERPROG_REGISTRY, else registry.sqlite in the program's data folder).",
       "FILE|URL"},
      {Opt::RegistryRequired,
       {"registry-required"},
       "write, series: refuse to write a pager when the registry cannot check its addresses or "
       "record it.",
       ""},
      {Opt::Event,
       {"event"},
       "registry image: the image of this event (a number from history) "
       "instead of the pager's last.",
       "ID"},
      {Opt::SerialStep,
       {"serial-step"},
       "write, series: each new pager's serial moves on by N, as the pager number does (a serial "
       "of digits only; default 0, off).",
       "N"},
      {Opt::KeepSerial,
       {"keep-serial"},
       "write, series: each pager keeps the serial it holds (not FILE's).",
       ""},
      {Opt::AllCradles,
       {"all-cradles"},
       "series: on every cradle found, and those plugged in while it runs (several --port: on "
       "those).",
       ""},
      {Opt::Limit, {"limit"}, "registry list, find: the newest N pagers only.", "N"},
  };
  return rows;
}

const OptionRow& RowOf(Opt o)
{
  // The id is the index, with no search: Opt::Port is 5 and its row is the sixth. A new row has to
  // go in at the position of its enumerator.
  return Rows()[size_t(o)];
}

} // namespace

// Only a reference to the parser is kept, so it must outlive this object. It also has to process
// the command line after this constructor and before isSet(), value() or values() is asked.
CliOptions::CliOptions(QCommandLineParser& parser) : parser_(parser)
{
  for (size_t i = 0; i < Rows().size(); ++i) {
    const OptionRow& row = Rows()[i];
    // The rows stand in the order of the ids: an option is found by its id.
    Q_ASSERT(size_t(row.id) == i);
    QCommandLineOption option(row.names, QString::fromLatin1(row.description),
                              QString::fromLatin1(row.valueName));
    // Hidden affects the help text alone; the parser still accepts the option.
    if (row.hidden)
      option.setFlags(QCommandLineOption::HiddenFromHelp);
    // Pushed in row order, which is what makes options_[size_t(o)] the right option.
    options_.push_back(option);
  }
  parser.addOptions({options_.begin(), options_.end()});
}

bool CliOptions::TakenByEveryCommand(Opt o)
{
  return RowOf(o).everyCommand;
}

// Takes the ids from the rows, so a caller that stops at the first match follows the table's
// order.
std::vector<Opt> CliOptions::All()
{
  std::vector<Opt> all;
  for (const OptionRow& row : Rows())
    all.push_back(row.id);
  return all;
}
