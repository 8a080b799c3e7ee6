// pagerprog-cli: the programmer's layers from a terminal, for scripts and
// series work. Same form, codec, rules, files and link as the window.

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "cli/cradle_session.h"
#include "cli/settings_listing.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "image/value_text.h"
#include "link/port_discovery.h"
#include "settings/settings_form.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSerialPortInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The exit codes, as --help gives them.
enum Exit : int { Ok = 0, Failed = 1, Usage = 2, NoCradle = 3, Interrupted = 130 };

const char* kExitCodes = "Exit codes: 0 success; 1 the operation failed (the reason is printed); "
                         "2 usage error; 3 no cradle, no pager, a pager not supported or the "
                         "cradle gone; 130 interrupted (Ctrl+C), also between the pagers of a "
                         "series.";

struct Options {
  bool quiet = false;
  bool verbose = false;
  QString trace;
  QString port;
};
Options options;

void Err(const QString& text)
{
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

void Out(const QString& text)
{
  std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// A log line on standard error, as the window's log shows it.
void PrintLogLine(const QString& line)
{
  if (!options.quiet)
    Err(line);
}

void EchoLog(SettingsForm& form)
{
  form.SetLogSink(PrintLogLine);
}

// A file the program may read: a regular file (after links). A FIFO or a
// device would block or never end.
bool Readable(const QString& path)
{
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

// Loads a settings file by its extension into the form.
Outcome Load(SettingsForm& form, const QString& path)
{
  if (!Readable(path)) {
    form.fields().AppendLog(LogMessages[MsgLoadFailed]);
    return Outcome::Failure(LogMessages[MsgLoadFailed] + QStringLiteral(": ") + path);
  }
  switch (KindOfFile(path)) {
  case FileKind::Csv:
    return ImportCsvFile(form.fields(), path);
  case FileKind::Binary:
    return LoadBinaryFile(form.fields(), path);
  case FileKind::Other:
    break;
  }
  return Outcome::Failure(QStringLiteral("%1: not a .bin, .eep or .csv file").arg(path));
}

// Saves the form by the extension, after the checks every save runs.
Outcome Save(SettingsForm& form, const QString& path)
{
  Fields& f = form.fields();
  bool numbersOk = true;
  const quint64 mark = f.LogLineCount();
  if (const Outcome ready = PrepareSave(f, &numbersOk); !ready)
    return ready.line.isEmpty() ? Outcome::Failure(QStringLiteral(
                                      "Not saved: an address is empty or not permitted."))
                                : ready;
  switch (KindOfFile(path)) {
  case FileKind::Csv:
    return ExportCsvFile(f, path);
  case FileKind::Binary:
    if (!numbersOk)
      return f.FailureSince(mark);
    return SaveBinaryFile(f, path);
  case FileKind::Other:
    break;
  }
  return Outcome::Failure(QStringLiteral("%1: not a .bin, .eep or .csv file").arg(path));
}

// Runs fn; a number that is no number ends it as it ends a window handler.
int Guard(const std::function<int()>& fn)
{
  int code = Failed;
  tk::SetErrorReporter([](const QString& message) { Err(message); });
  if (!tk::Guarded([&] { code = fn(); }))
    return Failed;
  return code;
}

int Convert(const QStringList& args, const QString& to, const QString& outputDir)
{
  if (to.isEmpty()) {
    if (args.size() != 2) {
      Err("convert: give IN and OUT, or --to bin|csv --output-dir DIR FILE...");
      return Usage;
    }
    SettingsForm form;
    EchoLog(form);
    if (const Outcome loaded = Load(form, args[0]); !loaded) {
      Err(loaded.line);
      return Failed;
    }
    const Outcome saved = Save(form, args[1]);
    if (!saved)
      Err(saved.line);
    return saved ? Ok : Failed;
  }
  if ((to != "bin" && to != "csv") || outputDir.isEmpty() || args.isEmpty()) {
    Err("convert: --to takes bin or csv, with --output-dir DIR and at least one FILE");
    return Usage;
  }
  if (!QDir().mkpath(outputDir)) {
    Err(QStringLiteral("convert: cannot make the folder %1").arg(outputDir));
    return Failed;
  }
  int failures = 0;
  // One form for all, put back to its fresh state before each file: the
  // same as a new form per file, without building one each time.
  SettingsForm form;
  EchoLog(form);
  const auto fresh = form.Capture();
  for (const QString& in : args) {
    form.Restore(*fresh);
    const QString out = QDir(outputDir).filePath(QFileInfo(in).completeBaseName() + '.' + to);
    Outcome outcome = Load(form, in);
    if (outcome)
      outcome = Save(form, out);
    if (!outcome) {
      ++failures;
      Err(QStringLiteral("%1: %2").arg(in, outcome.line));
    }
  }
  return failures == 0 ? Ok : Failed;
}

int Show(const QString& path, bool json)
{
  SettingsForm form;
  EchoLog(form);
  if (const Outcome loaded = Load(form, path); !loaded) {
    Err(loaded.line);
    return Failed;
  }
  const std::vector<SettingLine> lines = ListSettings(form.fields());
  if (json) {
    std::map<QString, QJsonObject> groups;
    QJsonObject all;
    for (const SettingLine& l : lines)
      groups[l.group].insert(l.name, l.value);
    for (const auto& [group, values] : groups)
      all.insert(group, values);
    std::fprintf(stdout, "%s", QJsonDocument(all).toJson(QJsonDocument::Indented).constData());
    return Ok;
  }
  QString group;
  for (const SettingLine& l : lines) {
    if (l.group != group) {
      if (!group.isEmpty())
        Out(QString());
      Out(QStringLiteral("[%1]").arg(group = l.group));
    }
    Out(QStringLiteral("%1: %2").arg(l.name, l.value));
  }
  return Ok;
}

int Diff(const QString& a, const QString& b)
{
  SettingsForm first;
  SettingsForm second;
  EchoLog(first);
  EchoLog(second);
  for (auto [form, path] : {std::pair{&first, a}, std::pair{&second, b}})
    if (const Outcome loaded = Load(*form, path); !loaded) {
      Err(loaded.line);
      return Failed; // a file that cannot be read
    }
  const std::vector<SettingLine> left = ListSettings(first.fields());
  const std::vector<SettingLine> right = ListSettings(second.fields());
  int differences = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].value == right[i].value)
      continue;
    ++differences;
    Out(QStringLiteral("%1: %2 | %3").arg(left[i].name, left[i].value, right[i].value));
  }
  return differences == 0 ? Ok : Failed;
}

// A refused pager as the user needs it told: what it said of itself.
QString Unsupported(const PagerSession::Identity& id)
{
  return QStringLiteral("pager not supported (identity %1, firmware %2.%3)")
      .arg(id.code)
      .arg(id.major)
      .arg(id.minor);
}

// A failure's reason, on standard error even when -q keeps the log
// quiet; without -q the log line already said it.
void SayFailure(const QString& line)
{
  if (options.quiet)
    Err(line);
}

int Ports(bool probe)
{
  const QStringList extra =
      qEnvironmentVariable("PAGERPROG_EXTRA_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  const QStringList ports = ListCradlePorts();
  for (const QString& port : ports) {
    QString identity = QStringLiteral("from PAGERPROG_EXTRA_PORTS");
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
      if (info.systemLocation() == port && !extra.contains(port))
        identity = QStringLiteral("USB %1:%2 %3 %4")
                       .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                       .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'))
                       .arg(info.manufacturer(), info.serialNumber())
                       .trimmed();
    QString line = QStringLiteral("%1\t%2").arg(port, identity);
    if (probe) {
      SettingsForm form;
      CradleSession cradle(form, LinkTickMs());
      QString reason;
      if (!cradle.Connect(port, &reason))
        line += QStringLiteral("\t") + reason;
      else
        switch (cradle.WaitForPager(2 * PagerLink::kSilenceTicks)) {
        case CradleSession::PagerWait::Ready:
          line += QStringLiteral("\tcradle, pager with firmware %1.%2")
                      .arg(cradle.FirmwareMajor())
                      .arg(cradle.FirmwareMinor());
          break;
        case CradleSession::PagerWait::Unsupported:
          line += QStringLiteral("\tcradle, ") + Unsupported(cradle.LastIdentity());
          break;
        case CradleSession::PagerWait::CradleGone:
          line += QStringLiteral("\t") + LogMessages[MsgCradleDisconnected];
          break;
        case CradleSession::PagerWait::None:
          line += QStringLiteral("\tcradle, no pager");
          break;
        }
    }
    Out(line);
  }
  return ports.isEmpty() ? NoCradle : Ok;
}

// The trace, when asked for, and a cradle that answers; a code other than
// Ok when either fails.
int Connected(CradleSession& cradle)
{
  if (!options.trace.isEmpty()) {
    QString reason;
    if (!cradle.StartTrace(options.trace, &reason)) {
      Err(QStringLiteral("Cannot write the trace %1: %2").arg(options.trace, reason));
      return Failed;
    }
  }
  QString reason;
  if (!cradle.Connect(options.port, &reason)) {
    Err(reason);
    return NoCradle;
  }
  return Ok;
}

// A cradle with a pager in it, ready for a transfer; a code other than Ok
// when there is none.
int Ready(CradleSession& cradle)
{
  if (const int code = Connected(cradle); code != Ok)
    return code;
  switch (cradle.WaitForPager(2 * PagerLink::kSilenceTicks)) {
  case CradleSession::PagerWait::Ready:
    break;
  case CradleSession::PagerWait::None:
    Err(QStringLiteral("No pager in the cradle on %1.").arg(cradle.PortName()));
    return NoCradle;
  case CradleSession::PagerWait::Unsupported: {
    QString text = Unsupported(cradle.LastIdentity());
    text[0] = text[0].toUpper();
    Err(QStringLiteral("%1 in the cradle on %2.").arg(text, cradle.PortName()));
    return NoCradle;
  }
  case CradleSession::PagerWait::CradleGone:
    SayFailure(LogMessages[MsgCradleDisconnected]);
    return NoCradle;
  }
  if (options.verbose)
    Err(QStringLiteral("Pager with firmware %1.%2 on %3")
            .arg(cradle.FirmwareMajor())
            .arg(cradle.FirmwareMinor())
            .arg(cradle.PortName()));
  return Ok;
}

// Blocks done and the time left, on one line of a terminal.
void ShowProgress(CradleSession& cradle, const char* what)
{
  if (options.quiet || !isatty(STDERR_FILENO))
    return;
  auto start = std::make_shared<qint64>(QDateTime::currentMSecsSinceEpoch());
  cradle.progress = [start, what](TransferStep, int done) {
    const qint64 spent = QDateTime::currentMSecsSinceEpoch() - *start;
    const qint64 left = done > 0 ? spent * (kBlocks - done) / done / 1000 : 0;
    std::fprintf(stderr, "\r%s: %2d of %d blocks, about %lld s left  %s", what, done, kBlocks,
                 static_cast<long long>(left), done == kBlocks ? "\n" : "");
    std::fflush(stderr);
  };
}

int Read(const QString& output)
{
  if (output.isEmpty() || KindOfFile(output) == FileKind::Other) {
    Err("read: give -o FILE ending in .bin, .eep or .csv");
    return Usage;
  }
  SettingsForm form;
  CradleSession cradle(form, LinkTickMs());
  cradle.echo = PrintLogLine;
  if (const int code = Ready(cradle); code != Ok)
    return code;
  ShowProgress(cradle, "Reading");
  if (!cradle.Read()) {
    if (!cradle.CradleGone())
      return Failed;
    SayFailure(LogMessages[MsgCradleDisconnected]);
    return NoCradle;
  }
  Out(QStringLiteral("serial %1, firmware %2.%3")
          .arg(form.fields().edit("serial")->text().trimmed())
          .arg(cradle.FirmwareMajor())
          .arg(cradle.FirmwareMinor()));
  const Outcome saved = Save(form, output);
  if (!saved)
    Err(saved.line);
  return saved ? Ok : Failed;
}

int Write(const QString& input)
{
  SettingsForm form;
  CradleSession cradle(form, LinkTickMs());
  cradle.echo = PrintLogLine;
  // Nothing reaches the pager unless the file passes its checks.
  if (const Outcome loaded = Load(form, input); !loaded) {
    Err(loaded.line);
    return Failed;
  }
  if (const int code = Ready(cradle); code != Ok)
    return code;
  ShowProgress(cradle, "Writing");
  if (cradle.Write())
    return Ok;
  if (cradle.CradleGone()) {
    SayFailure(LogMessages[MsgCradleDisconnected]);
    return NoCradle;
  }
  if (cradle.Lines().isEmpty())
    Err("Not written: an address is empty or not permitted.");
  return Failed;
}

// One line of the series journal; the header goes first into a new file.
bool Journal(const QString& path, const QStringList& cells)
{
  if (path.isEmpty())
    return true;
  QFile file(path);
  const bool fresh = !file.exists() || file.size() == 0;
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    return false;
  QByteArray text;
  if (fresh) {
    QStringList header{"time", "pager number", "serial number"};
    for (int n = 1; n <= 8; ++n)
      header << QStringLiteral("address %1").arg(n);
    header << "outcome";
    text += header.join(',').toUtf8() + "\r\n";
  }
  QStringList quoted;
  for (QString cell : cells)
    quoted << (cell.contains(',') || cell.contains('"')
                   ? '"' + cell.replace('"', QStringLiteral("\"\"")) + '"'
                   : cell);
  text += quoted.join(',').toUtf8() + "\r\n";
  return file.write(text) == text.size() && file.flush();
}

// A series: each pager put in is written, the addresses and the pager
// number move on as the window moves them, the pager is taken out, and the
// next one follows. A pager that fails is said and the next one gets the
// same settings.
int Series(const QString& input, int count, const QString& journal, int step)
{
  SettingsForm form;
  Fields& f = form.fields();
  CradleSession cradle(form, LinkTickMs());
  cradle.echo = PrintLogLine;
  if (const Outcome loaded = Load(form, input); !loaded) {
    Err(loaded.line);
    return Failed;
  }
  // The window's auto-increment step of every row; files do not hold it.
  if (step > 0)
    for (int n = 1; n <= 8; ++n)
      tk::SelectItem(f.list(QStringLiteral("autoinc%1").arg(n)), step);
  if (const int code = Connected(cradle); code != Ok)
    return code;
  int programmed = 0;
  int failed = 0;
  for (int done = 0; count <= 0 || done < count; ++done) {
    Out(QStringLiteral("Put pager %1 in the cradle.").arg(done + 1));
    const CradleSession::PagerWait wait = cradle.WaitForPager(-1);
    if (wait == CradleSession::PagerWait::None)
      break; // Ctrl+C between pagers ends the series
    if (wait == CradleSession::PagerWait::Unsupported) {
      Out(QStringLiteral("This is no pager for this program: %1. Take the pager out.")
              .arg(Unsupported(cradle.LastIdentity())));
      if (!cradle.WaitForRemoval(-1) && !cradle.CradleGone())
        break;
      --done; // the same pager number for the next one
      continue;
    }
    if (wait == CradleSession::PagerWait::CradleGone) {
      Out(QStringLiteral("The cradle on %1 is gone; waiting for it to come back (Ctrl+C ends "
                         "the series).")
              .arg(cradle.PortName()));
      if (!cradle.WaitForCradle())
        break;
      --done;
      continue;
    }
    // What this pager gets, kept to be given to the next one if it fails.
    QStringList addresses;
    for (int n = 1; n <= 8; ++n)
      addresses << f.edit(QStringLiteral("address%1").arg(n))->text();
    const QString numberBefore = f.edit("TxtPagerNumber")->text();
    ShowProgress(cradle, "Writing");
    const bool ok = cradle.Write();
    const QString number = f.edit("TxtPagerNumber")->text();
    const QString serial =
        StoredText(f.image.incoming(), imagemap::Serial, imagemap::Serial.length).trimmed();
    const QString outcome =
        ok ? QStringLiteral("ok")
           : (cradle.Lines().isEmpty() ? QStringLiteral("not written") : cradle.Lines().last());
    if (!Journal(journal, QStringList{QDateTime::currentDateTimeUtc().toString(Qt::ISODate), number,
                                      serial} +
                              addresses + QStringList{outcome}))
      Err(QStringLiteral("Cannot write the journal %1").arg(journal));
    if (ok) {
      ++programmed;
      Out(QStringLiteral("Pager %1 programmed (serial %2). Take the pager out.")
              .arg(number, serial));
    } else {
      for (int n = 1; n <= 8; ++n)
        tk::SetText(f.edit(QStringLiteral("address%1").arg(n)), addresses[n - 1]);
      tk::SetText(f.edit("TxtPagerNumber"), numberBefore);
      if (cradle.CradleGone()) {
        // The pager it was on gets its settings again once the cradle is back.
        Out(QStringLiteral("The cradle on %1 is gone; waiting for it to come back (Ctrl+C ends "
                           "the series).")
                .arg(cradle.PortName()));
        if (!cradle.WaitForCradle())
          break;
        --done;
        continue;
      }
      ++failed;
      Out(QStringLiteral("Pager failed: %1 Take the pager out.").arg(outcome));
      if (CradleSession::StopRequested())
        break;
    }
    if (!cradle.WaitForRemoval(-1))
      break;
  }
  Out(QStringLiteral("%1 programmed, %2 failed.").arg(programmed).arg(failed));
  return failed == 0 ? Ok : Failed;
}

void OnInterrupt(int)
{
  CradleSession::RequestStop();
}

// Every option of the command line, for the parser and for the help.
struct CliOptions {
  QCommandLineOption help{{"h", "help"}, "Displays this help."};
  // The name Qt's parsers use for their longer help: here the same help.
  QCommandLineOption helpAll{"help-all", "Displays this help."};
  QCommandLineOption version{{"v", "version"}, "Displays the version."};
  QCommandLineOption quiet{{"q", "quiet"}, "Print no log lines."};
  QCommandLineOption verbose{"verbose", "Say more: the port and the pager found."};
  QCommandLineOption port{"port", "Use this serial device instead of looking.", "DEV"};
  QCommandLineOption trace{"trace", "Record the link trace in FILE.", "FILE"};
  QCommandLineOption output{{"o", "output"}, "The file to save.", "FILE"};
  QCommandLineOption probe{"probe", "ports: ask each port for a cradle and a pager."};
  QCommandLineOption json{"json", "show: JSON instead of lines."};
  QCommandLineOption to{"to", "convert: the format of the outputs.", "bin|csv"};
  QCommandLineOption outputDir{"output-dir", "convert: where the outputs go.", "DIR"};
  QCommandLineOption count{"count", "series: how many pagers (default: until Ctrl+C).", "N"};
  QCommandLineOption journal{"journal", "series: append a line per pager to FILE.", "FILE"};
  QCommandLineOption step{
      "step", "series: each address moves on by S (0..8) after a pager, as Auto inc. does.", "S"};

  explicit CliOptions(QCommandLineParser& parser)
  {
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.setApplicationDescription(
        QStringLiteral(
            "Programs M61QX and M62QX pagers through the Vodoreruze desk cradle, and converts, "
            "shows and compares their settings files (.bin, .eep, .csv).\n\n"
            "Commands:\n"
            "  ports [--probe]            the cradle ports found\n"
            "  read -o FILE [--port DEV]  read the pager in the cradle into FILE\n"
            "  write FILE [--port DEV]    write FILE into the pager in the cradle\n"
            "  series FILE [--count N] [--step S] [--journal J.csv] [--port DEV]\n"
            "                             program pager after pager until N or Ctrl+C\n"
            "  convert IN OUT             convert between .bin/.eep and .csv\n"
            "  convert --to bin|csv --output-dir DIR FILE...\n"
            "                             convert many; each failure said, the rest done\n"
            "  show FILE [--json]         every setting, grouped like the window's tabs\n"
            "  diff A B                   the settings that differ\n\n") +
        QString::fromLatin1(kExitCodes));
    parser.addPositionalArgument("command", "ports, read, write, series, convert, show or diff");
    parser.addOptions({help, helpAll, version, quiet, verbose, port, trace, output, probe, json, to,
                       outputDir, count, journal, step});
  }
};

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
      // No application names the program yet.
      QString text = parser.helpText();
      text.replace(QStringLiteral("<executable_name>"), QStringLiteral("pagerprog-cli"));
      std::fputs(text.toLocal8Bit().constData(), stdout);
      return Ok;
    }
    if (a == "-v" || a == "--version") {
      Out(QStringLiteral("pagerprog-cli ") + QString::fromLatin1(AboutText));
      return Ok;
    }
  }
  return -1;
}

} // namespace

int main(int argc, char** argv)
{
  // Each line reaches a pipe when it is printed: a script that reads the
  // series' prompts must see them as they come.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (const int answered = AnswerHelpOrVersion(argc, argv); answered >= 0)
    return answered;
  // No window is shown and no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A terminal over SSH or a script may have no runtime folder; the one Qt
  // would fall back to, made beforehand, spares every run its warning.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QByteArray runtime = QByteArray("/tmp/runtime-") + QByteArray::number(getuid());
    if (mkdir(runtime.constData(), 0700) == 0 || errno == EEXIST)
      qputenv("XDG_RUNTIME_DIR", runtime);
  }
  qputenv("QT_ACCESSIBILITY", "0");
  QApplication app(argc, argv);
  QApplication::setApplicationName("pagerprog");
  QApplication::setApplicationVersion(QString::fromLatin1(AboutText));
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);

  QCommandLineParser parser;
  const CliOptions o(parser);
  if (!parser.parse(QApplication::arguments())) {
    Err(parser.errorText());
    return Usage;
  }
  QStringList args = parser.positionalArguments();
  if (args.isEmpty()) {
    Err("pagerprog-cli: a command is needed (see --help)");
    return Usage;
  }
  const QString command = args.takeFirst();
  options.quiet = parser.isSet(o.quiet);
  options.verbose = parser.isSet(o.verbose);
  options.port = parser.value(o.port);
  options.trace = parser.value(o.trace);

  const int code = Guard([&]() -> int {
    if (command == "ports" && args.isEmpty())
      return Ports(parser.isSet(o.probe));
    if (command == "read" && args.isEmpty())
      return Read(parser.value(o.output));
    if (command == "write" && args.size() == 1)
      return Write(args[0]);
    if (command == "series" && args.size() == 1) {
      bool number = true;
      bool stepNumber = true;
      const int n = parser.isSet(o.count) ? parser.value(o.count).toInt(&number) : 0;
      const int s = parser.isSet(o.step) ? parser.value(o.step).toInt(&stepNumber) : 0;
      if (!number || n < 0 || !stepNumber || s < 0 || s > 8) {
        Err("series: --count takes a whole number, --step one from 0 to 8");
        return Usage;
      }
      return Series(args[0], n, parser.value(o.journal), s);
    }
    if (command == "convert")
      return Convert(args, parser.value(o.to), parser.value(o.outputDir));
    if (command == "show" && args.size() == 1)
      return Show(args[0], parser.isSet(o.json));
    if (command == "diff" && args.size() == 2)
      return Diff(args[0], args[1]);
    Err(QStringLiteral("pagerprog-cli: unknown command or wrong arguments: %1 (see --help)")
            .arg((QStringList(command) + args).join(' ')));
    return Usage;
  });
  return CradleSession::StopRequested() ? Interrupted : code;
}
