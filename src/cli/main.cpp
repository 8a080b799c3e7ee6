// pagerprog-cli: the programmer's layers from a terminal, for scripts and
// series work. Same form, codec, rules, files and link as the window.

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "base/version.h"
#include "base/visible_text.h"
#include "base/xdg_dirs.h"
#include "cli/progress_line.h"
#include "cli/set_field.h"
#include "cli/settings_listing.h"
#include "codec/decoder.h"
#include "files/atomic_write.h"
#include "files/backup.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "image/value_text.h"
#include "link/port_discovery.h"
#include "registry/outbox.h"
#include "registry/registry.h"
#include "registry/registry_import.h"
#include "registry/server_url.h"
#include "registry/subscriber_list.h"
#include "series/cradle_session.h"
#include "series/series_engine.h"
#include "settings/field_table.h"
#include "settings/settings_form.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The exit codes, as --help gives them.
enum Exit : int { Ok = 0, Failed = 1, Usage = 2, NoCradle = 3, Interrupted = 130 };

const char* kExitCodes = "Exit codes: 0 success; 1 the operation failed (the reason is printed); "
                         "2 usage error; 3 no cradle, no pager, a pager not supported or the "
                         "cradle gone (ports: none listed, or with --probe none answering); "
                         "130 interrupted (Ctrl+C), also between the pagers of a series. "
                         "diff: 0 the same, 1 different, 2 a file that cannot be read.";

struct Options {
  bool quiet = false;
  bool verbose = false;
  QString trace;
  QString port;
  bool repair = false;
  QString backupDir;
  QStringList sets;
  bool json = false;
  // Addresses other pagers hold that a write may give this one too.
  QStringList shared;
  bool allowShared = false;
  // The registry's file or server (empty: the default), and whether a
  // write must be refused when it cannot guard or record.
  QString registry;
  bool registryRequired = false;
  // Serials that tell pagers apart: moved on per pager, or kept.
  int serialStep = 0;
  bool keepSerial = false;
};
Options options;

QString RegistryLocation()
{
  return options.registry.isEmpty() ? DefaultRegistryPath() : options.registry;
}
// The pager registry of the run, owned by main (closed before the
// application object goes); opened by the first command that needs it.
std::unique_ptr<Registry>* registryOwner = nullptr;
// Where the run's records wait while the registry is away (opened with
// the registry).
std::unique_ptr<Outbox> outbox;
// What the next write's record says of it (a replacement names the pager
// it replaces).
QString writeNote;

// The command's forms, none of them ever seen, owned by main and kept
// until the process ends, which frees them at once: taking a form's
// hundreds of widgets apart one by one would only cost time. A sanitized
// build, which ends normally for its leak check, frees them before the
// application object goes.
std::vector<std::unique_ptr<SettingsForm>>* formsOwner = nullptr;

SettingsForm& CommandForm()
{
  return *formsOwner->emplace_back(std::make_unique<SettingsForm>(FormUse::Unseen));
}

// A transfer's progress on the terminal, when standard error is one.
ProgressLine progressLine;

// Ends a progress line before anything else is printed.
void EndProgressLine()
{
  if (progressLine.IsOpen()) {
    std::fputs(progressLine.Break().toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
  }
}

// The log lines of finished file operations not yet printed: printed
// before any other line, unless a later failure says one of them itself
// (an error report at the load that the save then fails on).
QStringList pending;

void PrintLine(FILE* stream, const QString& text)
{
  EndProgressLine();
  std::fprintf(stream, "%s\n", VisibleText(text).toLocal8Bit().constData());
  std::fflush(stream);
}

void FlushPending()
{
  for (const QString& line : std::exchange(pending, {}))
    PrintLine(stderr, line);
}

// Every line reaches the terminal through these two, with its control
// characters shown visibly: file names and serials are outside text.
void Err(const QString& text)
{
  FlushPending();
  PrintLine(stderr, text);
}

void Out(const QString& text)
{
  FlushPending();
  PrintLine(stdout, text);
}

// A JSON value on standard output (on one line unless indented). Control
// characters are escaped as JSON escapes them, those QJsonDocument leaves
// raw (DEL and the C1 controls) too: the output stays safe on a terminal.
QByteArray SafeJson(const QJsonDocument& document,
                    QJsonDocument::JsonFormat format = QJsonDocument::Compact)
{
  QString text = QString::fromUtf8(document.toJson(format));
  if (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() >= 0x7F && c.unicode() <= 0x9F)
      safe += QStringLiteral("\\u%1").arg(unsigned(c.unicode()), 4, 16, QLatin1Char('0'));
    else
      safe += c;
  }
  return safe.toUtf8();
}

void PrintJson(const QJsonDocument& document,
               QJsonDocument::JsonFormat format = QJsonDocument::Compact)
{
  EndProgressLine();
  std::fprintf(stdout, "%s\n", SafeJson(document, format).constData());
}

// One result, as a line of text or (--json) an object on a line of its own.
void Say(const QString& text, const QJsonObject& object)
{
  if (options.json)
    PrintJson(QJsonDocument(object));
  else
    Out(text);
}

// The log lines of a file operation while it runs, held until its
// outcome is known (see Held).
std::optional<QStringList> held;

// A log line on standard error, as the window's log shows it.
void PrintLogLine(const QString& line)
{
  if (held)
    *held << line;
  else if (!options.quiet)
    Err(line);
}

// Runs a file operation with its log lines held: on success they are
// printed as they came; on failure the lines that say the failure are
// left to the caller, who says it once, naming the file, with its reason.
// OwnLine::Later: its own line is left to the caller on success too (a
// batch says "Saved data to" once the file is in place).
enum class OwnLine : uint8_t { OnSuccess, Later };
Outcome Held(const std::function<Outcome()>& operation, OwnLine own = OwnLine::OnSuccess)
{
  held.emplace();
  Outcome outcome = Outcome::Failure();
  try {
    outcome = operation();
  } catch (...) {
    // A number that is no number ends the operation: its lines so far are
    // said, and the error after them, once, by the guard around it.
    if (!options.quiet)
      pending += *held;
    held.reset();
    throw;
  }
  QStringList lines = std::move(*held);
  held.reset();
  if (!outcome || own == OwnLine::Later)
    lines.removeAll(outcome.line);
  if (!options.quiet)
    pending += lines;
  return outcome;
}

QString Described(const Outcome& failure, const QString& path);

// Says a file operation's failure, once: a line the operations before it
// left to print that says the same goes.
void SayFailed(const Outcome& failure, const QString& path)
{
  pending.removeAll(failure.line);
  Err(Described(failure, path));
}

// A failure as one line: the file, what went wrong, and the system's word
// on it where there is one.
QString Described(const Outcome& failure, const QString& path)
{
  QString text = path.isEmpty() || failure.line.contains(path)
                     ? failure.line
                     : QStringLiteral("%1: %2").arg(path, failure.line);
  if (!failure.reason.isEmpty())
    text += QStringLiteral(" (%1)").arg(failure.reason);
  return text;
}

void EchoLog(SettingsForm& form)
{
  form.SetLogSink(PrintLogLine);
}

// Loads a settings file by its extension into the form. The loads open
// regular files only, never waiting on a FIFO or a device.
Outcome Load(SettingsForm& form, const QString& path)
{
  return Held([&] {
    switch (KindOfFile(path)) {
    case FileKind::Csv:
      return ImportCsvFile(form.fields(), path);
    case FileKind::Binary:
      return LoadBinaryFile(form.fields(), path);
    case FileKind::Other:
      break;
    }
    return Outcome::Failure(QStringLiteral("%1: %2").arg(path, FileText::NotASettingsFile));
  });
}

Outcome SaveChecked(SettingsForm& form, const QString& path);

// Saves the form by the extension, after the checks every save runs.
Outcome Save(SettingsForm& form, const QString& path)
{
  return Held([&] { return SaveChecked(form, path); });
}

// Whether a file can be saved at path, found out before the work that
// would fill it (a whole read of the pager): the temporary file a save
// writes first is made there and taken away.
Outcome CanSave(const QString& path)
{
  if (QString reason; !CanWriteAtomically(path, &reason))
    return Outcome::Failure(LogMessages[MsgSaveFailed], reason);
  return Outcome::Success();
}

Outcome SaveChecked(SettingsForm& form, const QString& path)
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
  return Outcome::Failure(QStringLiteral("%1: %2").arg(path, FileText::NotASettingsFile));
}

// Runs fn; a number that is no number ends it as it ends a window handler.
int Guard(const std::function<int()>& fn)
{
  int code = Failed;
  // An error report is a log line of the operation that made it.
  tk::SetErrorReporter([](const QString& message) {
    if (held)
      *held << message;
    else
      Err(message);
  });
  if (!tk::Guarded([&] { code = fn(); }))
    return Failed;
  return code;
}

bool ApplySets(SettingsForm& form);

int Convert(const QStringList& args, const QString& to, const QString& outputDir)
{
  if (to.isEmpty()) {
    if (args.size() != 2) {
      Err("convert: give IN and OUT, or --to bin|csv --output-dir DIR FILE...");
      return Usage;
    }
    if (KindOfFile(args[1]) == FileKind::Other) {
      Err(QStringLiteral("convert: %1 is not a .bin, .eep or .csv file").arg(args[1]));
      return Usage;
    }
    SettingsForm& form = CommandForm();
    EchoLog(form);
    if (const Outcome loaded = Load(form, args[0]); !loaded) {
      SayFailed(loaded, args[0]);
      return Failed;
    }
    if (!ApplySets(form))
      return Usage;
    const Outcome saved = Save(form, args[1]);
    if (!saved)
      SayFailed(saved, args[1]);
    return saved ? Ok : Failed;
  }
  if ((to != "bin" && to != "csv") || outputDir.isEmpty() || args.isEmpty()) {
    Err("convert: --to takes bin or csv, with --output-dir DIR and at least one FILE");
    return Usage;
  }
  // Two inputs of one name would overwrite each other's output: refused
  // before anything is written. Found by sorting the inputs by that name
  // in place, so a batch of any length costs a few bytes an input.
  const auto baseName = [&](int i) {
    const QStringView path(args[i]);
    const QStringView file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? file.left(dot) : file; // as QFileInfo::completeBaseName
  };
  std::vector<int> order(size_t(args.size()));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return baseName(a) < baseName(b); });
  bool clash = false;
  for (size_t i = 0; i < order.size();) {
    size_t end = i + 1;
    while (end < order.size() && baseName(order[end]) == baseName(order[i]))
      ++end;
    if (end - i > 1) {
      QStringList ins;
      for (size_t k = i; k < end; ++k)
        ins << args[order[k]];
      const QString out =
          QDir(outputDir).filePath(baseName(order[i]).toString() + QLatin1Char('.') + to);
      Err(QStringLiteral("convert: %1 would each be saved as %2").arg(ins.join(", "), out));
      clash = true;
    }
    i = end;
  }
  order = {};
  if (clash)
    return Usage;
  if (!QDir().mkpath(outputDir)) {
    Err(QStringLiteral("convert: cannot make the folder %1").arg(outputDir));
    return Failed;
  }
  int failures = 0;
  // One form for all, put back to its fresh state before each file: the
  // same as a new form per file, without building one each time.
  SettingsForm& form = CommandForm();
  EchoLog(form);
  const auto fresh = form.Capture();
  // The outputs are written without waiting for the disk and committed a
  // few hundred at a time: one sync for them all, then each renamed into
  // place. "Saved data to" is said once a file is in place; memory stays
  // the same however long the batch.
  AtomicWriteBatch batch;
  std::vector<QString> written;
  const auto commit = [&] {
    std::map<QString, QString> refused;
    for (const AtomicWriteBatch::Failure& failure : batch.Commit())
      refused[failure.path] = failure.reason;
    for (const QString& out : written) {
      if (const auto it = refused.find(out); it != refused.end()) {
        ++failures;
        SayFailed(Outcome::Failure(LogMessages[MsgSaveFailed], it->second), out);
      } else {
        PrintLogLine(LogMessages[MsgSavedDataTo] + out);
      }
    }
    written.clear();
  };
  constexpr int kCommitEvery = 500;
  for (int i = 0; i < args.size(); ++i) {
    const QString& in = args[i];
    form.Restore(*fresh);
    const QString out = QDir(outputDir).filePath(baseName(i).toString() + QLatin1Char('.') + to);
    if (const Outcome loaded = Load(form, in); !loaded) {
      ++failures;
      SayFailed(loaded, in);
      continue;
    }
    if (!ApplySets(form))
      return Usage; // the same refusal for every file
    // A failure said once below; a success once the file is in place.
    const Outcome saved = Held([&] { return SaveChecked(form, out); }, OwnLine::Later);
    if (!saved) {
      ++failures;
      SayFailed(saved, out);
    } else {
      written.push_back(out);
    }
    if (batch.Pending() >= kCommitEvery)
      commit();
  }
  commit();
  return failures == 0 ? Ok : Failed;
}

int Show(const QString& path, bool json)
{
  SettingsForm& form = CommandForm();
  EchoLog(form);
  if (const Outcome loaded = Load(form, path); !loaded) {
    SayFailed(loaded, path);
    return Failed;
  }
  if (!ApplySets(form))
    return Usage;
  const std::vector<SettingLine> lines = ListSettings(form.fields());
  if (json) {
    std::map<QString, QJsonObject> groups;
    QJsonObject all;
    for (const SettingLine& l : lines)
      groups[l.group].insert(l.name, l.value);
    for (const auto& [group, values] : groups)
      all.insert(group, values);
    PrintJson(QJsonDocument(all), QJsonDocument::Indented);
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

// The settings of two forms side by side: each that differs printed as
// "name: left | right"; 0 when none differs, 1 otherwise. A pager holds
// none of the run's own values (the pager number, the series steps): those
// are left out when one side was read from a pager.
enum class Sides : uint8_t { TwoFiles, FileAndPager };
int Compare(SettingsForm& first, SettingsForm& second, Sides sides = Sides::TwoFiles)
{
  QSet<QString> runState;
  for (const FieldDescriptor& d : FieldTable())
    if (d.flags & RunState)
      runState.insert(d.name);
  const std::vector<SettingLine> left = ListSettings(first.fields());
  const std::vector<SettingLine> right = ListSettings(second.fields());
  int differences = 0;
  QJsonArray listed;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].value == right[i].value ||
        (sides == Sides::FileAndPager && runState.contains(left[i].name)))
      continue;
    ++differences;
    if (options.json)
      listed.append(QJsonObject{{"name", left[i].name},
                                {sides == Sides::TwoFiles ? "first" : "file", left[i].value},
                                {sides == Sides::TwoFiles ? "second" : "pager", right[i].value}});
    else
      Out(QStringLiteral("%1: %2 | %3").arg(left[i].name, left[i].value, right[i].value));
  }
  if (options.json)
    PrintJson(QJsonDocument(QJsonObject{{"same", differences == 0}, {"differences", listed}}));
  return differences == 0 ? Ok : Failed;
}

int Diff(const QString& a, const QString& b)
{
  SettingsForm& first = CommandForm();
  SettingsForm& second = CommandForm();
  EchoLog(first);
  EchoLog(second);
  for (auto [form, path] : {std::pair{&first, a}, std::pair{&second, b}})
    if (const Outcome loaded = Load(*form, path); !loaded) {
      SayFailed(loaded, path);
      return Usage; // trouble, as the classic diff says it: neither same nor different
    }
  return Compare(first, second);
}

// A failure's reason, on standard error even when -q keeps the log
// quiet; without -q the log line already said it.
void SayUnlessLogged(const QString& line)
{
  if (options.quiet)
    Err(line);
}

int Ports(bool probe)
{
  const QStringList extra =
      qEnvironmentVariable("PAGERPROG_EXTRA_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  const QStringList ports = ListCradlePorts();
  int answering = 0;
  QJsonArray listed;
  for (const QString& port : ports) {
    QString identity = QStringLiteral("from PAGERPROG_EXTRA_PORTS");
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
      if (info.systemLocation() == port && !extra.contains(port))
        identity = QStringLiteral("USB %1:%2 %3 %4")
                       .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                       .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'))
                       .arg(info.manufacturer(), info.serialNumber())
                       .trimmed();
    QJsonObject entry{{"port", port}, {"identity", identity}};
    QString found; // what a probe found
    if (probe) {
      SettingsForm& form = CommandForm();
      CradleSession cradle(form, LinkTickMs());
      QString reason;
      if (!cradle.Connect(port, &reason)) {
        found = reason;
        entry.insert("cradle", false);
      } else {
        ++answering;
        entry.insert("cradle", true);
        switch (cradle.WaitForPager(2 * PagerLink::kSilenceTicks)) {
        case CradleSession::PagerWait::Ready:
          found = QStringLiteral("cradle, pager with firmware %1.%2")
                      .arg(cradle.FirmwareMajor())
                      .arg(cradle.FirmwareMinor());
          entry.insert(
              "pager",
              QStringLiteral("%1.%2").arg(cradle.FirmwareMajor()).arg(cradle.FirmwareMinor()));
          break;
        case CradleSession::PagerWait::Unsupported:
          found = QStringLiteral("cradle, ") + UnsupportedText(cradle.LastIdentity());
          entry.insert("pager", UnsupportedText(cradle.LastIdentity()));
          break;
        case CradleSession::PagerWait::CradleGone:
          found = LogMessages[MsgCradleDisconnected];
          break;
        case CradleSession::PagerWait::None:
          found = QStringLiteral("cradle, no pager");
          entry.insert("pager", QJsonValue::Null);
          break;
        }
      }
      entry.insert("found", found);
    }
    if (options.json)
      listed.append(entry);
    else
      Out(found.isEmpty() ? QStringLiteral("%1\t%2").arg(port, identity)
                          : QStringLiteral("%1\t%2\t%3").arg(port, identity, found));
  }
  // Adapters of the cradle's chip that the udev rule did not mark: named,
  // never probed.
  for (const QString& port : UnmarkedAdapters()) {
    const QString why = QStringLiteral("not marked as a cradle by the udev rule: not probed");
    if (options.json)
      listed.append(QJsonObject{{"port", port}, {"identity", "USB 067b:2303"}, {"found", why}});
    else
      Out(QStringLiteral("%1\tUSB 067b:2303\t%2").arg(port, why));
  }
  if (options.json)
    PrintJson(QJsonDocument(listed));
  return ports.isEmpty() || (probe && answering == 0) ? NoCradle : Ok;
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
    QString text = UnsupportedText(cradle.LastIdentity());
    text[0] = text[0].toUpper();
    Err(QStringLiteral("%1 in the cradle on %2.").arg(text, cradle.PortName()));
    return NoCradle;
  }
  case CradleSession::PagerWait::CradleGone:
    SayUnlessLogged(LogMessages[MsgCradleDisconnected]);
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
void PrintProgress(TransferStep step, int done)
{
  if (options.quiet || !isatty(STDERR_FILENO))
    return;
  static const QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  std::fputs(progressLine.Update(step, done, clock.elapsed()).toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
}

void ShowProgress(CradleSession& cradle)
{
  if (options.quiet || !isatty(STDERR_FILENO))
    return;
  cradle.progress = PrintProgress;
}

// A cradle session as the options ask: Help > Repair, the backups' folder,
// the pager registry every read and write is recorded in.
// The registry, with what its opening found worth saying; a password on
// the command line is said once too.
std::unique_ptr<Registry> OpenRegistry(QString* error)
{
  static bool said = false;
  if (QString ignored; !said && IsServerUrl(options.registry))
    if (const auto url = ParseServerUrl(options.registry, &ignored);
        url && !url->password.isEmpty() && !std::exchange(said, true))
      Err(QStringLiteral("The password in --registry is in the list of processes, where every "
                         "user of this machine sees it: keep it in ~/.pgpass, PGPASSWORD or a "
                         "service file instead."));
  std::unique_ptr<Registry> registry = Registry::Open(RegistryLocation(), error);
  if (!registry)
    return registry;
  for (const QString& warning : registry->Warnings())
    Err(warning);
  // What earlier commands could not record goes first, by any command.
  if (!outbox) {
    QString why;
    outbox = Outbox::Open(Outbox::DefaultPath(), &why);
    if (!outbox)
      Err(why);
  }
  if (outbox) {
    if (const Outcome done = outbox->DeliverWaiting(*registry, Err); !done)
      Err(done.line);
    if (const int left = outbox->Waiting(registry->Path()); left > 0)
      Err(QStringLiteral("%1 records wait in the outbox %2 for this registry; "
                         "\"pagerprog-cli registry sync\" records them once it answers.")
              .arg(left)
              .arg(outbox->Path()));
  }
  return registry;
}

// The run's registry, opened once; without it the command goes on and
// says once why nothing is recorded (or, required, refuses to write).
// `problem` gets why there is none.
Registry* RunRegistry(QString* problem = nullptr)
{
  static bool tried = false;
  static QString why;
  if (!tried && registryOwner != nullptr) {
    tried = true;
    *registryOwner = OpenRegistry(&why);
    if (!*registryOwner && !options.registryRequired)
      PrintLogLine(why);
  }
  if (problem)
    *problem = why;
  return registryOwner != nullptr ? registryOwner->get() : nullptr;
}

void Configure(CradleSession& cradle)
{
  cradle.echo = PrintLogLine;
  cradle.repair = options.repair;
  if (!options.backupDir.isEmpty())
    cradle.session().BackupDirectory = options.backupDir;
  QString problem;
  Registry* registry = RunRegistry(&problem);
  // An address another pager holds is refused, unless the line allows it.
  cradle.mayWriteHeld = [](const std::vector<HeldAddress>& held) {
    return std::all_of(held.begin(), held.end(), [](const HeldAddress& h) {
      return options.allowShared || options.shared.contains(QString::number(h.address));
    });
  };
  PagerSession& session = cradle.session();
  session.WriteNote = writeNote;
  session.SerialStep = options.serialStep;
  session.KeepSerial = options.keepSerial;
  session.PagerRegistry = registry;
  session.PagerOutbox = registry != nullptr ? outbox.get() : nullptr;
  session.RegistryRequired = options.registryRequired;
  session.RegistryProblem = problem;
  session.Desk = ThisDesk();
  session.ProgramVersion = QString::fromLatin1(ProgramVersion);
}

// A pager in the cradle read into the cradle session's form: Ok, or the
// exit code to end with (`failed` for a read that failed, NoCradle for no
// cradle, no pager, or the cradle gone).
int ReadPager(CradleSession& cradle, int failed)
{
  if (const int code = Ready(cradle); code != Ok)
    return code;
  ShowProgress(cradle);
  if (cradle.Read())
    return Ok;
  if (!cradle.CradleGone())
    return failed;
  SayUnlessLogged(LogMessages[MsgCradleDisconnected]);
  return NoCradle;
}

int Read(const QString& output)
{
  if (output.isEmpty() || KindOfFile(output) == FileKind::Other) {
    Err("read: give -o FILE ending in .bin, .eep or .csv");
    return Usage;
  }
  // A read whose file cannot be saved is a read for nothing.
  if (const Outcome possible = CanSave(output); !possible) {
    SayFailed(possible, output);
    return Failed;
  }
  SettingsForm& form = CommandForm();
  CradleSession cradle(form, LinkTickMs());
  Configure(cradle);
  if (const int code = ReadPager(cradle, Failed); code != Ok)
    return code;
  if (const Outcome saved = Save(form, output); !saved) {
    SayFailed(saved, output);
    return Failed;
  }
  const QString serial = form.fields().edit("serial")->text().trimmed();
  const QString firmware =
      QStringLiteral("%1.%2").arg(cradle.FirmwareMajor()).arg(cradle.FirmwareMinor());
  Say(QStringLiteral("serial %1, firmware %2").arg(serial, firmware),
      {{"file", output}, {"serial", serial}, {"firmware", firmware}, {"port", cradle.PortName()}});
  return Ok;
}

// The --set options, in their order, after a file was loaded: each as a
// user would set it in the window. The first that is refused ends the
// command with the refusal, before anything is written or sent.
bool ApplySets(SettingsForm& form)
{
  for (const QString& assignment : options.sets) {
    held.emplace();
    // The lines of the keys' way there are not the value's.
    Outcome set = SetField(form.fields(), assignment, [] { held->clear(); });
    const QStringList said = std::move(*held);
    held.reset();
    // What a rule said while the value went in is its refusal.
    if (set && !said.isEmpty())
      set = Outcome::Failure(QStringLiteral("%1: %2").arg(assignment, said.join(' ')));
    if (!set) {
      Err(QStringLiteral("--set %1")
              .arg(set.line.startsWith(assignment) ? set.line
                                                   : assignment + QStringLiteral(": ") + set.line));
      return false;
    }
  }
  return true;
}

// The pager's settings against a file's, as diff compares two files: the
// file's as a write of it would have left this pager, the pager's as read.
// Nothing is written. 0 the same, 1 different, 2 the file or the pager
// could not be read (or the file could not be written at all), 3 no cradle
// or no pager.
int Verify(const QString& input)
{
  SettingsForm& file = CommandForm();
  EchoLog(file);
  if (const Outcome loaded = Load(file, input); !loaded) {
    SayFailed(loaded, input);
    return Usage;
  }
  SettingsForm& pager = CommandForm();
  CradleSession cradle(pager, LinkTickMs());
  Configure(cradle);
  // A pager that cannot be read leaves nothing to compare: trouble, as diff
  // says it.
  if (const int code = ReadPager(cradle, Usage); code != Ok)
    return code;
  const Fields& read = pager.fields();
  // The file as a write would treat it on this pager: the pager's firmware
  // adapts it, the pager's own chip settings are taken over (unless
  // repairing), and the checks, completions and caps of every write run
  // before it is encoded.
  Fields& f = file.fields();
  const auto accept = [&](Fields& form) {
    form.PagerFirmwareMajor = read.PagerFirmwareMajor;
    form.PagerFirmwareMinor = read.PagerFirmwareMinor;
    AdaptToPager(form);
  };
  accept(f);
  if (!options.repair) {
    std::copy_n(read.image.incoming(), imagemap::kImageSize, f.image.incoming());
    std::copy_n(read.image.outgoing(), imagemap::kImageSize, f.image.outgoing());
    TakeHardwareSettings(f);
  }
  if (const Outcome ready = PrepareSave(f); !ready) {
    SayFailed(ready.line.isEmpty()
                  ? Outcome::Failure(QStringLiteral("an address is empty or not permitted"))
                  : ready,
              input);
    return Usage;
  }
  if (const Outcome built = BuildWriteImage(f); !built) {
    SayFailed(built, input);
    return Usage;
  }
  // That image read back as the pager was: compared setting by setting,
  // only what the images store can differ, each side in the same terms.
  SettingsForm& written = CommandForm();
  Fields& w = written.fields();
  accept(w);
  std::copy_n(f.image.outgoing(), imagemap::kImageSize, w.image.incoming());
  AcceptIncomingImage(w.image);
  DecodeAsRead(w);
  return Compare(written, pager, Sides::FileAndPager);
}

int Write(const QString& input)
{
  SettingsForm& form = CommandForm();
  CradleSession cradle(form, LinkTickMs());
  Configure(cradle);
  // Nothing reaches the pager unless the file passes its checks.
  if (const Outcome loaded = Load(form, input); !loaded) {
    SayFailed(loaded, input);
    return Failed;
  }
  if (!ApplySets(form))
    return Usage;
  if (const int code = Ready(cradle); code != Ok)
    return code;
  ShowProgress(cradle);
  const bool written = cradle.Write();
  // Where the pager's memory before the write went: the way back.
  if (!cradle.session().LastBackup.isEmpty())
    Out(QStringLiteral("backup: %1").arg(cradle.session().LastBackup));
  if (written && options.registryRequired && !cradle.session().RecordFailure().isEmpty()) {
    Err(QStringLiteral("The pager was programmed but is not in the pager registry."));
    return Failed;
  }
  if (written)
    return Ok;
  if (cradle.CradleGone()) {
    SayUnlessLogged(LogMessages[MsgCradleDisconnected]);
    return NoCradle;
  }
  if (cradle.Lines().isEmpty())
    Err("Not written: an address is empty or not permitted.");
  return Failed;
}

// With a serial step, the serial is a number to move on: digits only, and
// room to move.
bool SerialCanStep(SettingsForm& form)
{
  const QString serial = form.fields().edit("serial")->text().trimmed();
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
  if (options.serialStep > 0 && !options.keepSerial && !digits.match(serial).hasMatch()) {
    Err(QStringLiteral("series: --serial-step moves on a serial of digits only, and \"%1\" is "
                       "not one")
            .arg(serial));
    return false;
  }
  return true;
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
  QCommandLineOption output{{"o", "output"}, "read, registry image: the file to save.", "FILE"};
  QCommandLineOption probe{"probe", "ports: ask each port for a cradle and a pager."};
  QCommandLineOption json{"json",
                          "show, ports, read, diff, verify, registry: JSON instead of lines; "
                          "series: one JSON object a line."};
  QCommandLineOption to{"to", "convert: the format of the outputs.", "bin|csv"};
  QCommandLineOption outputDir{"output-dir", "convert: where the outputs go.", "DIR"};
  QCommandLineOption count{"count", "series: how many pagers, 1 or more (default: until Ctrl+C).",
                           "N"};
  QCommandLineOption journal{"journal", "series: append a line per pager to FILE.", "FILE"};
  QCommandLineOption step{
      "step", "series: each address moves on by S (0..8) after a pager, as Auto inc. does.", "S"};
  QCommandLineOption repair{"repair",
                            "write, series: as with Help > Repair ticked: the hardware settings "
                            "from FILE, the pager's memory read for the backup only; verify: "
                            "compare the hardware settings too."};
  QCommandLineOption backupDir{
      "backup-dir", "write, series: keep the pager's memory before each write in DIR.", "DIR"};
  QCommandLineOption shared{"shared",
                            "write, series: an address another pager holds (by the pager "
                            "registry) may be written to this one too, and is marked shared "
                            "(repeatable).",
                            "ADDRESS"};
  QCommandLineOption allowShared{"allow-shared",
                                 "write, series: any address another pager holds may be written "
                                 "too, marked shared."};
  QCommandLineOption registry{
      "registry",
      "read, write, series, registry: the pager registry, an SQLite FILE or a postgresql:// URL "
      "(default: PAGERPROG_REGISTRY, else registry.sqlite in the program's data folder).",
      "FILE|URL"};
  QCommandLineOption registryRequired{
      "registry-required",
      "write, series: refuse to write a pager when the registry cannot check its addresses or "
      "record it."};
  QCommandLineOption allCradles{
      "all-cradles",
      "series: on every cradle found, and those plugged in while it runs (several --port: on "
      "those)."};
  QCommandLineOption serialStep{
      "serial-step",
      "write, series: each new pager's serial moves on by N, as the pager number does (a serial "
      "of digits only; default 0, off).",
      "N"};
  QCommandLineOption keepSerial{
      "keep-serial", "write, series: each pager keeps the serial it holds (not FILE's)."};
  QCommandLineOption event{"event",
                           "registry image: the image of this event (a number from history) "
                           "instead of the pager's last.",
                           "ID"};
  QCommandLineOption limit{"limit", "registry list, find: the newest N pagers only.", "N"};
  QCommandLineOption set{"set",
                         "write, series, convert, show: set a setting after loading, as typing "
                         "it in the window would (repeatable; names as show prints them).",
                         "NAME=VALUE"};

  explicit CliOptions(QCommandLineParser& parser);
};

// What a command was given.
struct Invocation {
  const QCommandLineParser& parser;
  const CliOptions& o;
  QStringList args;
};

// One command: how it is written, what it does, the arguments and options
// it takes, and what runs it. The help, the manual page made from it and
// the dispatch all come from the one table below.
struct CliCommand {
  const char* name;
  std::vector<std::pair<const char*, const char*>> usages; // synopsis, summary
  int minArgs;
  int maxArgs; // -1: any number
  // The options it takes besides -q and --verbose.
  std::vector<QCommandLineOption CliOptions::*> options;
  int (*run)(const Invocation&);
};

int SeriesCommand(const Invocation& in)
{
  bool number = true;
  bool stepNumber = true;
  const int n = in.parser.isSet(in.o.count) ? in.parser.value(in.o.count).toInt(&number) : 0;
  const int s = in.parser.isSet(in.o.step) ? in.parser.value(in.o.step).toInt(&stepNumber) : 0;
  if (!number || (in.parser.isSet(in.o.count) && n < 1) || !stepNumber || s < 0 || s > 8) {
    Err("series: --count takes a whole number from 1, --step one from 0 to 8");
    return Usage;
  }
  // One serial on every pager would leave the registry one pager and its
  // guard blind to the rest.
  if (n != 1 && options.serialStep == 0 && !options.keepSerial &&
      (options.registryRequired || RunRegistry() != nullptr)) {
    Err("series: every pager would get the same serial, and the pager registry could not tell "
        "them apart: give --serial-step or --keep-serial");
    return Usage;
  }
  const QStringList ports = in.parser.values(in.o.port);
  SeriesOptions series;
  series.count = n;
  series.step = s;
  // Kept, each pager's own serial is written: none moves on.
  series.serialStep = options.keepSerial ? 0 : options.serialStep;
  series.journalPath = in.parser.value(in.o.journal);
  series.ports = ports;
  series.allCradles = in.parser.isSet(in.o.allCradles);
  series.registryRequired = options.registryRequired;
  series.howToStop = QStringLiteral("Ctrl+C ends the series");
  series.tickMs = LinkTickMs();
  const bool several = ports.size() > 1 || series.allCradles;
  if (several && !options.trace.isEmpty()) {
    Err("series: --trace records one cradle's link: give one --port");
    return Usage;
  }
  // On several cradles every line names its cradle.
  const auto label = [several](int cradle, const QString& port) {
    return several && cradle > 0 ? CradleLabel(cradle, port) + QLatin1Char(' ') : QString();
  };
  SeriesHooks hooks;
  hooks.configure = [&](CradleSession& cradle) {
    Configure(cradle);
    if (QString reason; !options.trace.isEmpty() && !cradle.StartTrace(options.trace, &reason)) {
      Err(QStringLiteral("Cannot write the trace %1: %2").arg(options.trace, reason));
      return false;
    }
    return true;
  };
  const QString input = in.args[0];
  hooks.prepare = [&](SettingsForm& form) {
    if (const Outcome loaded = Load(form, input); !loaded) {
      SayFailed(loaded, input);
      return int(Failed);
    }
    return ApplySets(form) && SerialCanStep(form) ? int(Ok) : int(Usage);
  };
  hooks.event = [&](const SeriesEvent& e) {
    Say(label(e.cradle, e.port) + e.text, SeriesEventJson(e));
  };
  hooks.err = Err;
  hooks.logLine = [&](int cradle, const QString& port, const QString& line) {
    PrintLogLine(label(cradle, port) + line);
  };
  // One transfer at a time has the progress line.
  if (!several)
    hooks.progress = [](int, TransferStep step, int done) { PrintProgress(step, done); };
  return RunSeries(series, hooks);
}

// A registry entry as a JSON object.
QJsonObject EntryJson(const RegistryEntry& e)
{
  QJsonArray rows;
  for (const AddressRow& r : e.rows)
    rows.append(QJsonObject{{"row", r.row},
                            {"address", qint64(r.address)},
                            {"enabled", r.enabled},
                            {"step", r.step},
                            {"messageType", r.messageType},
                            {"name", r.name}});
  return QJsonObject{
      {"event", e.id},
      {"pager", e.pager},
      {"state", PagerStateText(e.state)},
      {"serials", QJsonArray::fromStringList(QStringList(e.serials.begin(), e.serials.end()))},
      {"kind", e.kind == RegistryEvent::Kind::Write ? "write" : "read"},
      {"result", ResultText(e.result)},
      {"at", e.at.toString(Qt::ISODateWithMs)},
      {"desk", e.desk},
      {"cradle", e.cradle},
      {"serialBefore", e.serialBefore},
      {"serial", e.serial},
      {"pagerNumber", e.pagerNumber},
      {"reason", e.reason},
      {"backup", e.backupFile},
      {"rows", rows},
  };
}

// Registry entries, a block of lines each (or one JSON array); 1 when there
// are none and `noneFails`.
// One entry as the list and the history say it: a line, and its addresses.
void SayEntry(const RegistryEntry& e, const std::vector<QString>& several)
{
  // The event's number first: what image --event takes. A pager not
  // in service, a serial several pagers hold and a pager the registry
  // cannot tell are said on its line.
  QString marks;
  if (e.pager == 0)
    marks += QStringLiteral("  (no pager known: a serial several pagers showed)");
  else if (e.state != PagerState::InService)
    marks += QStringLiteral("  (%1)").arg(PagerStateText(e.state));
  if (std::find(several.begin(), several.end(), e.serial) != several.end())
    marks += QStringLiteral("  (serial on several pagers)");
  Out(QStringLiteral("#%1  %2  pager %3  %4 %5  %6  %7%8%9")
          .arg(QString::number(e.id), e.serial, e.pagerNumber,
               e.kind == RegistryEvent::Kind::Write ? QStringLiteral("write")
                                                    : QStringLiteral("read"),
               ResultText(e.result), e.at.toString(Qt::ISODate), e.desk,
               e.serialBefore != e.serial ? QStringLiteral("  (was %1)").arg(e.serialBefore)
                                          : QString(),
               marks));
  if (!e.reason.isEmpty())
    Out(QStringLiteral("  %1").arg(e.reason));
  for (const AddressRow& r : e.rows)
    if (r.enabled)
      Out(QStringLiteral("  [%1] %2 %3 %4").arg(r.row).arg(r.address).arg(r.messageType, r.name));
}

int SayEntries(const std::vector<RegistryEntry>& entries, bool noneFails,
               const std::vector<QString>& several = {})
{
  if (options.json) {
    QJsonArray all;
    for (const RegistryEntry& e : entries)
      all.append(EntryJson(e));
    PrintJson(QJsonDocument(all));
  } else {
    for (const RegistryEntry& e : entries)
      SayEntry(e, several);
  }
  return entries.empty() && noneFails ? Failed : Ok;
}

// Every pager, each said as it is read: a fleet's list of any length in
// the memory of one entry (one JSON array, written as it goes).
int SayEveryPager(const Registry& registry, int limit)
{
  const std::vector<QString> several = registry.SerialsOnSeveralPagers();
  bool first = true;
  if (options.json)
    std::fputs("[", stdout);
  QString error;
  const bool read = registry.EachPager(
      limit,
      [&](const RegistryEntry& e) {
        if (!options.json)
          return SayEntry(e, several);
        std::fputs(first ? "" : ",", stdout);
        std::fputs(SafeJson(QJsonDocument(EntryJson(e))).constData(), stdout);
        first = false;
      },
      &error);
  if (options.json)
    std::fputs("]\n", stdout);
  if (!read) {
    Err(error);
    return Failed;
  }
  return Ok;
}

// The image a pager holds by the registry: that of its newest done event
// (as written, or as read), or of the event asked for.
QByteArray ImageOf(const Registry& registry, const std::vector<RegistryEntry>& history,
                   std::optional<qint64> event)
{
  for (const RegistryEntry& e : history) {
    if (event ? e.id != *event : e.result != RegistryEvent::Result::Done)
      continue;
    if (QByteArray image = registry.HeldImage(e.id); !image.isEmpty())
      return image;
  }
  return {};
}

// A lost pager's replacement: its last image, with its addresses and its
// serial, written to the pager in the cradle, once the lost one is marked
// lost and so holds nothing; the new pager's write says whom it replaces.
int Replace(std::unique_ptr<Registry> registry, const QString& lost)
{
  const std::vector<RegistryEntry> history = registry->History(lost);
  const QByteArray image = ImageOf(*registry, history, std::nullopt);
  if (history.empty() || history.front().pager == 0 || image.size() != 1024) {
    Err(QStringLiteral("registry replace: no image of %1").arg(lost));
    return Failed;
  }
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("replacement.bin"));
  if (QString reason; !folder.isValid() || !WriteFileAtomically(file, image, &reason)) {
    Err(QStringLiteral("registry replace: cannot keep the image of %1 (%2)").arg(lost, reason));
    return Failed;
  }
  if (const Outcome marked = registry->SetState(lost, PagerState::Lost, ThisDesk()); !marked) {
    Err(marked.line);
    return Failed;
  }
  Out(QStringLiteral("Pager %1 is lost: its image goes to the pager in the cradle.").arg(lost));
  // The write opens the run's registry; this one is done.
  registry.reset();
  writeNote = QStringLiteral("Replaces pager %1, lost.").arg(lost);
  options.keepSerial = false;
  options.serialStep = 0;
  return Write(file);
}

// The pager registry from the terminal: list, find, history, the image a
// pager holds, the subscriber list, and the addresses groups share.
int RegistryCommand(const Invocation& in)
{
  const QStringList& args = in.args;
  const QString output = in.parser.value(in.o.output);
  const QString what = args.value(0);
  const bool withArgument = args.size() == 2;
  const bool known =
      ((what == QLatin1String("list") || what == QLatin1String("sync")) && args.size() == 1) ||
      (what == QLatin1String("import") && args.size() <= 2) ||
      ((what == QLatin1String("find") || what == QLatin1String("history") ||
        what == QLatin1String("export") || what == QLatin1String("share") ||
        what == QLatin1String("unshare") || what == QLatin1String("retire") ||
        what == QLatin1String("lost") || what == QLatin1String("replace")) &&
       withArgument) ||
      (what == QLatin1String("image") && withArgument && !output.isEmpty());
  if (!known || (in.parser.isSet(in.o.event) && what != QLatin1String("image"))) {
    Err(QStringLiteral("registry: give list, find TEXT, history SERIAL, image SERIAL -o FILE "
                       "[--event ID], export FILE.csv, share ADDRESS, unshare ADDRESS, "
                       "import [DIR|FILE], retire SERIAL, lost SERIAL, replace SERIAL or sync"));
    return Usage;
  }
  if (what == QLatin1String("image") && KindOfFile(output) != FileKind::Binary) {
    Err(QStringLiteral("registry image: give -o FILE ending in .bin or .eep"));
    return Usage;
  }
  int limit = -1;
  if (in.parser.isSet(in.o.limit)) {
    bool number = false;
    limit = in.parser.value(in.o.limit).toInt(&number);
    if (!number || limit < 1 || (what != QLatin1String("list") && what != QLatin1String("find"))) {
      Err(QStringLiteral("registry: --limit takes a whole number from 1, for list and find"));
      return Usage;
    }
  }
  std::optional<qint64> event;
  if (in.parser.isSet(in.o.event)) {
    bool number = false;
    event = in.parser.value(in.o.event).toLongLong(&number);
    if (!number || *event == 0) {
      Err(QStringLiteral("registry image: --event takes an event's number, as history prints it"));
      return Usage;
    }
  }
  uint32_t address = 0;
  if (what == QLatin1String("share") || what == QLatin1String("unshare")) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (!digits.match(args[1]).hasMatch()) {
      Err(QStringLiteral("registry %1: give an address of up to 7 digits").arg(what));
      return Usage;
    }
    address = args[1].toUInt();
  }
  if (what == QLatin1String("export") &&
      !args[1].endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
    Err(QStringLiteral("registry export: give FILE ending in .csv"));
    return Usage;
  }
  QString error;
  std::unique_ptr<Registry> registry = OpenRegistry(&error);
  if (!registry) {
    Err(error);
    return Failed;
  }
  if (what == QLatin1String("sync")) {
    // Opening delivered what it could, and said what still waits.
    Out(QStringLiteral("%1 records wait in the outbox for %2.")
            .arg(outbox ? outbox->Waiting(registry->Path()) : 0)
            .arg(registry->Path()));
    return outbox && outbox->Waiting(registry->Path()) > 0 ? Failed : Ok;
  }
  if (what == QLatin1String("list"))
    return SayEveryPager(*registry, limit);
  if (what == QLatin1String("retire") || what == QLatin1String("lost")) {
    const Outcome marked = registry->SetState(
        args[1], what == QLatin1String("retire") ? PagerState::Retired : PagerState::Lost,
        ThisDesk());
    if (!marked) {
      Err(marked.line);
      return Failed;
    }
    Out(QStringLiteral("Pager %1 is %2: its addresses and its serial are free.")
            .arg(args[1], what == QLatin1String("retire") ? QStringLiteral("retired")
                                                          : QStringLiteral("lost")));
    return Ok;
  }
  if (what == QLatin1String("replace"))
    return Replace(std::move(registry), args[1]);
  if (what == QLatin1String("import")) {
    // The backups of this desk, unless told where else to look.
    const QString from = args.size() == 2              ? args[1]
                         : options.backupDir.isEmpty() ? DefaultBackupDirectory()
                                                       : options.backupDir;
    ImportCounts counts;
    if (const Outcome imported = ImportEarlierRecords(*registry, from, ThisDesk(), &counts);
        !imported) {
      Err(imported.line);
      return Failed;
    }
    for (const QString& line : counts.passedOver)
      Err(line);
    Out(QStringLiteral("Imported %1 backups and %2 journal lines from %3 (%4 already in the "
                       "registry, %5 other files left alone).")
            .arg(counts.backups)
            .arg(counts.journalLines)
            .arg(from)
            .arg(counts.already)
            .arg(counts.skipped));
    return Ok;
  }
  if (what == QLatin1String("find"))
    return SayEntries(registry->Find(args[1], limit), true, registry->SerialsOnSeveralPagers());
  if (what == QLatin1String("share") || what == QLatin1String("unshare")) {
    const Outcome marked =
        registry->MarkShared(address, ThisDesk(), what == QLatin1String("share"));
    if (!marked) {
      Err(marked.line);
      return Failed;
    }
    Out(QStringLiteral("%1 %2").arg(address).arg(what == QLatin1String("share")
                                                     ? QStringLiteral("shared")
                                                     : QStringLiteral("no longer shared")));
    return Ok;
  }
  // The file made all at once: a list cut short never replaces a whole one.
  const auto save = [](const QString& file, const QByteArray& bytes) {
    if (QString reason; !WriteFileAtomically(file, bytes, &reason)) {
      Err(QStringLiteral("Save failed: %1: %2").arg(file, reason));
      return Failed;
    }
    Out(file);
    return Ok;
  };
  if (what == QLatin1String("export"))
    return save(args[1], SubscriberListCsv(registry->Find(QString()), registry->SharedAddresses()));
  const std::vector<RegistryEntry> history = registry->History(args[1]);
  if (what == QLatin1String("history"))
    return SayEntries(history, true);
  const QByteArray image = ImageOf(*registry, history, event);
  if (image.size() != 1024) {
    Err(event ? QStringLiteral("registry: no image of %1 at event %2").arg(args[1]).arg(*event)
              : QStringLiteral("registry: no image of %1").arg(args[1]));
    return Failed;
  }
  return save(output, image);
}

const std::vector<CliCommand>& Commands()
{
  using O = CliOptions;
  static const std::vector<CliCommand> commands = {
      {"ports",
       {{"ports [--probe]", "the cradle ports found"}},
       0,
       0,
       {&O::probe, &O::json},
       [](const Invocation& in) { return Ports(in.parser.isSet(in.o.probe)); }},
      {"read",
       {{"read -o FILE [--port DEV]", "read the pager in the cradle into FILE"}},
       0,
       0,
       {&O::output, &O::port, &O::trace, &O::json, &O::registry},
       [](const Invocation& in) { return Read(in.parser.value(in.o.output)); }},
      {"write",
       {{"write FILE [--port DEV]", "write FILE into the pager in the cradle"}},
       1,
       1,
       {&O::port, &O::trace, &O::repair, &O::backupDir, &O::set, &O::shared, &O::allowShared,
        &O::registry, &O::registryRequired, &O::serialStep, &O::keepSerial},
       [](const Invocation& in) { return Write(in.args[0]); }},
      {"verify",
       {{"verify FILE [--port DEV]", "the pager's settings that differ from FILE's"}},
       1,
       1,
       {&O::port, &O::trace, &O::repair, &O::json},
       [](const Invocation& in) { return Verify(in.args[0]); }},
      {"series",
       {{"series FILE [--count N] [--step S] [--journal J.csv] [--port DEV]",
         "program pager after pager until N or Ctrl+C"},
        {"series FILE --port A --port B ... | --all-cradles",
         "the same on several cradles at once, each line naming its cradle"}},
       1,
       1,
       {&O::count, &O::step, &O::journal, &O::port, &O::trace, &O::repair, &O::backupDir, &O::set,
        &O::shared, &O::allowShared, &O::json, &O::registry, &O::registryRequired, &O::serialStep,
        &O::keepSerial, &O::allCradles},
       SeriesCommand},
      {"convert",
       {{"convert IN OUT", "convert between .bin/.eep and .csv"},
        {"convert --to bin|csv --output-dir DIR FILE...",
         "convert many; each failure said, the rest done"}},
       1,
       -1,
       {&O::to, &O::outputDir, &O::set},
       [](const Invocation& in) {
         return Convert(in.args, in.parser.value(in.o.to), in.parser.value(in.o.outputDir));
       }},
      {"show",
       {{"show FILE [--json]", "every setting, grouped like the window's tabs"}},
       1,
       1,
       {&O::json, &O::set},
       [](const Invocation& in) { return Show(in.args[0], in.parser.isSet(in.o.json)); }},
      {"diff",
       {{"diff A B", "the settings that differ"}},
       2,
       2,
       {&O::json},
       [](const Invocation& in) { return Diff(in.args[0], in.args[1]); }},
      {"registry",
       {{"registry list|find TEXT [--limit N]|history SERIAL",
         "the pager registry: pagers, their addresses, their events"},
        {"registry image SERIAL -o FILE [--event ID]",
         "the image the pager holds by the registry (or held at an event)"},
        {"registry export FILE.csv", "the subscriber list: pager, row, address, name, shared"},
        {"registry retire|lost SERIAL",
         "a pager out of service, or lost: its addresses and serial free again"},
        {"registry replace SERIAL [--port PORT]",
         "a lost pager's last image, addresses and serial onto the pager in the cradle"},
        {"registry sync", "records what waited in the outbox while the registry was away"},
        {"registry share|unshare ADDRESS",
         "mark an address shared by several pagers (a group), or no longer"},
        {"registry import [DIR|FILE]",
         "take in earlier backups and series journals once (default: the backups folder)"}},
       1,
       2,
       {&O::json, &O::output, &O::registry, &O::event, &O::backupDir, &O::port,
        &O::registryRequired, &O::limit},
       RegistryCommand},
  };
  return commands;
}

CliOptions::CliOptions(QCommandLineParser& parser)
{
  helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
  QString commands;
  QStringList names;
  for (const CliCommand& c : Commands()) {
    names << QString::fromLatin1(c.name);
    // The summaries line up in one column; a longer synopsis has its own line.
    for (const auto& [synopsis, summary] : c.usages) {
      const QString text = QString::fromLatin1(synopsis);
      commands += text.size() > 26 ? QStringLiteral("  %1\n%2").arg(text, QString(31, ' '))
                                   : QStringLiteral("  %1 ").arg(text, -28);
      commands += QString::fromLatin1(summary) + QStringLiteral("\n");
    }
  }
  parser.setApplicationDescription(
      QStringLiteral("Programs M61QX and M62QX pagers through the Vodoreruze desk cradle, and "
                     "converts, shows and compares their settings files (.bin, .eep, .csv).\n\n"
                     "Commands:\n") +
      commands + QStringLiteral("\n") + QString::fromLatin1(kExitCodes));
  const QString last = names.takeLast();
  parser.addPositionalArgument("command", names.join(QStringLiteral(", ")) + " or " + last);
  parser.addOptions({help,       helpAll,
                     version,    quiet,
                     verbose,    port,
                     trace,      output,
                     probe,      json,
                     to,         outputDir,
                     count,      journal,
                     step,       repair,
                     backupDir,  set,
                     shared,     allowShared,
                     registry,   registryRequired,
                     event,      serialStep,
                     keepSerial, allCradles,
                     limit});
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
      // No application names the program yet.
      QString text = parser.helpText();
      text.replace(QStringLiteral("<executable_name>"), QStringLiteral("pagerprog-cli"));
      std::fputs(text.toLocal8Bit().constData(), stdout);
      return Ok;
    }
    if (a == "-v" || a == "--version") {
      Out(QStringLiteral("pagerprog-cli ") + QString::fromLatin1(ProgramVersion));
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
  std::unique_ptr<Registry> registry;
  registryOwner = &registry;
  std::vector<std::unique_ptr<SettingsForm>> forms;
  formsOwner = &forms;
  QApplication::setApplicationName("pagerprog");
  QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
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
  options.repair = parser.isSet(o.repair);
  options.backupDir = parser.value(o.backupDir);
  options.sets = parser.values(o.set);
  options.json = parser.isSet(o.json);
  options.shared = parser.values(o.shared);
  options.allowShared = parser.isSet(o.allowShared);
  options.registry = parser.value(o.registry);
  options.registryRequired = parser.isSet(o.registryRequired);
  if (parser.isSet(o.serialStep)) {
    bool number = false;
    options.serialStep = parser.value(o.serialStep).toInt(&number);
    if (!number || options.serialStep < 0 || options.serialStep > 9999) {
      Err("--serial-step takes a whole number from 0 to 9999");
      return Usage;
    }
  }
  options.keepSerial = parser.isSet(o.keepSerial);
  if (options.keepSerial && options.serialStep > 0) {
    Err("--keep-serial and --serial-step exclude each other: a pager keeps its serial, or gets "
        "the next");
    return Usage;
  }

  const auto known = std::find_if(Commands().begin(), Commands().end(), [&](const CliCommand& c) {
    return command == QLatin1String(c.name);
  });
  if (known == Commands().end()) {
    Err(QStringLiteral("pagerprog-cli: unknown command: %1 (see --help)").arg(command));
    return Usage;
  }
  const CliCommand& c = *known;
  if (args.size() < c.minArgs || (c.maxArgs >= 0 && args.size() > c.maxArgs)) {
    Err(QStringLiteral("%1: wrong arguments: %2 (see --help)")
            .arg(command, args.isEmpty() ? QStringLiteral("none") : args.join(' ')));
    return Usage;
  }
  // One cradle per command, but for a series.
  if (parser.values(o.port).size() > 1 && command != QLatin1String("series")) {
    Err(QStringLiteral("%1 takes one --port (see --help)").arg(command));
    return Usage;
  }
  // An option the command does not take is a mistake in the script, not
  // something to ignore.
  for (const QCommandLineOption* option : {&o.port,
                                           &o.trace,
                                           &o.output,
                                           &o.probe,
                                           &o.json,
                                           &o.to,
                                           &o.outputDir,
                                           &o.count,
                                           &o.journal,
                                           &o.step,
                                           &o.repair,
                                           &o.backupDir,
                                           &o.set,
                                           &o.shared,
                                           &o.allowShared,
                                           &o.registry,
                                           &o.registryRequired,
                                           &o.event,
                                           &o.serialStep,
                                           &o.keepSerial,
                                           &o.allCradles,
                                           &o.limit}) {
    const bool takes = std::any_of(c.options.begin(), c.options.end(),
                                   [&](auto member) { return &(o.*member) == option; });
    if (!takes && parser.isSet(*option)) {
      Err(QStringLiteral("%1 does not take --%2 (see --help)")
              .arg(command, option->names().last()));
      return Usage;
    }
  }
  const int code = Guard([&] { return c.run(Invocation{parser, o, args}); });
  const int result = CradleSession::StopRequested() ? Interrupted : code;
  // The command's ports and files are closed; what is left to free, the
  // process end frees at once, without the toolkit's teardown taking it
  // apart piece by piece. A sanitized build ends normally, so its leak
  // check runs.
  FlushPending();
  std::fflush(stdout);
  std::fflush(stderr);
  // The registry is closed, though: the last connection to an SQLite file
  // moves its write-ahead log into the file and removes it, so that the
  // file alone (a copy, a backup) is the whole registry. The outbox too.
  registry.reset();
  outbox.reset();
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  std::_Exit(result);
#endif
  return result;
}
