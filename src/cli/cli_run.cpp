/*
 * Carries out the steps the commands share: opening the registry and outbox, loading and saving
 * forms, applying --set and preparing cradle sessions. The run keeps the forms, one registry and
 * the outbox, and sends messages through its terminal. A session is set up by Configure, which
 * opens the run's registry on first use and passes on the options, so these must be filled in
 * before. Failures come back as an Outcome, an exit code or a null registry, and Guard turns an
 * escaping exception into the exit code Failed.
 */
#include "cli/cli_run.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "base/version.h"
#include "cli/set_field.h"
#include "files/atomic_write.h"
#include "files/binary_file.h"
#include "files/csv_file.h"
#include "registry/outbox.h"
#include "registry/registry.h"
#include "registry/server_url.h"
#include "series/cradle_session.h"
#include "settings/settings_form.h"

#include <algorithm>
#include <utility>

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members hold, and deleting them needs the full types.
CliRun::CliRun() = default;
CliRun::~CliRun() = default;

SettingsForm& CliRun::NewForm()
{
  // The vector holds pointers, so a form stays where it is when the vector grows and references
  // returned earlier remain valid.
  return *forms_.emplace_back(std::make_unique<SettingsForm>(FormUse::Unseen));
}

std::unique_ptr<Registry> CliRun::OpenRegistry(QString* error)
{
  // A password on the command line is said once.
  if (QString ignored; !passwordSaid_ && IsServerUrl(options.registry))
    if (const auto url = ParseServerUrl(options.registry, &ignored);
        url && !url->password.isEmpty() && !std::exchange(passwordSaid_, true))
      terminal.Err(
          QStringLiteral("The password in --registry is in the list of processes, where every "
                         "user of this machine sees it: keep it in ~/.pgpass, PGPASSWORD or a "
                         "service file instead."));
  const QString location = options.registry.isEmpty() ? DefaultRegistryPath() : options.registry;
  std::unique_ptr<Registry> registry = Registry::Open(location, error);
  // Without a registry the outbox is neither opened nor delivered, and the caller finds the reason
  // in error.
  if (!registry)
    return registry;
  const auto err = [this](const QString& line) { terminal.Err(line); };
  for (const QString& warning : registry->Warnings())
    err(warning);
  // What earlier commands could not record goes first, by any command.
  if (!outbox_) {
    QString why;
    // The outbox is kept for later calls. A failed opening is said but does not fail the registry,
    // and the next call tries again.
    outbox_ = Outbox::Open(Outbox::DefaultPath(), &why);
    if (!outbox_)
      err(why);
  }
  if (outbox_) {
    if (const Outcome done = outbox_->DeliverWaiting(*registry, err); !done)
      err(done.line);
    // Counts only what waits for this registry's path. It is asked whether or not the delivery
    // succeeded.
    if (const int left = outbox_->Waiting(registry->Path()); left > 0)
      err(QStringLiteral("%1 records wait in the outbox %2 for this registry; "
                         "\"pagerprog-cli registry sync\" records them once it answers.")
              .arg(left)
              .arg(outbox_->Path()));
  }
  return registry;
}

Registry* CliRun::RunRegistry(QString* problem)
{
  // The flag is set before the attempt, so a failed opening is not repeated; later calls get null
  // and the same stored reason. When the registry is required nothing is printed here, and the
  // reason travels through problem instead.
  if (!std::exchange(registryTried_, true)) {
    registry_ = OpenRegistry(&registryProblem_);
    if (!registry_ && !options.registryRequired)
      terminal.PrintLogLine(registryProblem_);
  }
  if (problem)
    *problem = registryProblem_;
  return registry_.get();
}

// Pointers from RunRegistry and RunOutbox, including those Configure put into a session, are dead
// after this. The tried flag stays set, so RunRegistry then returns null rather than opening
// again.
void CliRun::CloseRegistry()
{
  registry_.reset();
  outbox_.reset();
}

int CliRun::Guard(const std::function<int()>& fn)
{
  int code = Failed;
  // An error report is a log line of the operation that made it.
  tk::SetErrorReporter([this](const QString& message) { terminal.Report(message); });
  // The code fn returns passes through unchanged, for instance NoCradle (3). An exception yields
  // Failed (1), whatever fn had got to.
  if (!tk::Guarded([&] { code = fn(); }))
    return Failed;
  return code;
}

Outcome CliRun::Load(SettingsForm& form, const QString& path)
{
  return terminal.Held([&] {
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

Outcome CliRun::Save(SettingsForm& form, const QString& path)
{
  return terminal.Held([&] { return SaveChecked(form, path); });
}

// The temporary file a save writes first is made there and taken away.
Outcome CliRun::CanSave(const QString& path)
{
  // CanWriteAtomically does the trying, so a failure carries its reason.
  if (QString reason; !CanWriteAtomically(path, &reason))
    return Outcome::Failure(LogMessages[MsgSaveFailed], reason);
  return Outcome::Success();
}

Outcome CliRun::SaveChecked(SettingsForm& form, const QString& path)
{
  Fields& f = form.fields();
  bool numbersOk = true;
  // Marked before the checks, so that FailureSince looks only at lines logged from here on.
  const quint64 mark = f.LogLineCount();
  // A refusal may come with an empty line; the general sentence then stands in, so the caller
  // always has something to show.
  if (const Outcome ready = PrepareSave(f, &numbersOk); !ready)
    return ready.line.isEmpty() ? Outcome::Failure(QStringLiteral(
                                      "Not saved: an address is empty or not permitted."))
                                : ready;
  switch (KindOfFile(path)) {
  case FileKind::Csv:
    return ExportCsvFile(f, path);
  case FileKind::Binary:
    // Bad numbers stop only the binary format; a CSV export goes ahead with them.
    if (!numbersOk)
      return f.FailureSince(mark);
    return SaveBinaryFile(f, path);
  case FileKind::Other:
    break;
  }
  return Outcome::Failure(QStringLiteral("%1: %2").arg(path, FileText::NotASettingsFile));
}

bool CliRun::ApplySets(SettingsForm& form)
{
  for (const QString& assignment : options.sets) {
    // Held anew for each assignment, so a line said for one is not taken as the refusal of the
    // next.
    terminal.Hold();
    // The lines of the keys' way there are not the value's.
    Outcome set = SetField(form.fields(), assignment, [this] { terminal.ClearHeld(); });
    const QStringList said = terminal.Release();
    // What a rule said while the value went in is its refusal.
    if (set && !said.isEmpty())
      set = Outcome::Failure(QStringLiteral("%1: %2").arg(assignment, said.join(' ')));
    // The assignment is put in front only if the refusal does not already start with it. For A=1,
    // both "A=1: too long" and a bare "too long" print as "--set A=1: too long". Assignments
    // before the refused one stay in the form.
    if (!set) {
      terminal.Err(QStringLiteral("--set %1")
                       .arg(set.line.startsWith(assignment)
                                ? set.line
                                : assignment + QStringLiteral(": ") + set.line));
      return false;
    }
  }
  return true;
}

int CliRun::LoadWithSets(SettingsForm& form, const QString& path)
{
  if (const Outcome loaded = Load(form, path); !loaded) {
    terminal.SayFailed(loaded, path);
    return Failed;
  }
  // The two failures differ in exit code: an unreadable file gives Failed (1), a refused --set
  // gives Usage (2).
  return ApplySets(form) ? Ok : Usage;
}

void CliRun::EchoLog(SettingsForm& form)
{
  // The sink uses this run's terminal. Forms from NewForm are destroyed before the terminal, so
  // their sink never outlives it.
  form.SetLogSink([this](const QString& line) { terminal.PrintLogLine(line); });
}

// The callbacks set here refer to this run, so the run must outlive the session's work.
void CliRun::Configure(CradleSession& cradle)
{
  cradle.echo = [this](const QString& line) { terminal.PrintLogLine(line); };
  cradle.repair = options.repair;
  if (!options.backupDir.isEmpty())
    cradle.session().BackupDirectory = options.backupDir;
  QString problem;
  // Has to come before the outbox is read below, since opening the registry is what opens the
  // outbox.
  Registry* registry = RunRegistry(&problem);
  // An address another pager holds is refused, unless the line allows it.
  cradle.mayWriteHeld = [this](const std::vector<HeldAddress>& held) {
    // One address not allowed refuses the whole write: with --shared 100, held addresses 100 and
    // 200 give false. The comparison is on decimal text, so the entries in options.shared must be
    // written as QString::number writes them.
    return std::all_of(held.begin(), held.end(), [this](const HeldAddress& h) {
      return options.allowShared || options.shared.contains(QString::number(h.address));
    });
  };
  PagerSession& session = cradle.session();
  session.WriteNote = writeNote;
  session.SerialStep = options.serialStep;
  session.KeepSerial = options.keepSerial;
  session.PagerRegistry = registry;
  // The outbox goes along only with a registry, and may be null even then if it could not be
  // opened.
  session.PagerOutbox = registry != nullptr ? outbox_.get() : nullptr;
  session.RegistryRequired = options.registryRequired;
  session.RegistryProblem = problem;
  session.Desk = ThisDesk();
  session.ProgramVersion = QString::fromLatin1(ProgramVersion);
}

void CliRun::ShowProgress(CradleSession& cradle)
{
  // The callback is then left as it was, and no progress is printed from here.
  if (!terminal.ShowsProgress())
    return;
  cradle.progress = [this](TransferStep step, int done) { terminal.PrintProgress(step, done); };
}

void CliRun::SayUnlessLogged(const QString& line)
{
  if (terminal.quiet)
    terminal.Err(line);
}
