#pragma once

// One run of pagerprog-cli: the terminal, the options every command may
// read, the pager registry and its outbox (opened by the first command
// that needs them), and the forms the commands load files into. Made by
// main and handed to the command.

#include "base/outcome.h"
#include "cli/terminal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CradleSession;
class Outbox;
class Registry;
class SettingsForm;

// The options that shape more than one command.
struct RunOptions {
  bool verbose = false;
  QString trace;
  QString port;
  bool repair = false;
  QString backupDir;
  QStringList sets;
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

// The exit codes, as --help gives them.
enum Exit : int { Ok = 0, Failed = 1, Usage = 2, NoCradle = 3, Interrupted = 130 };

class CliRun {
public:
  CliRun();
  ~CliRun();
  CliRun(const CliRun&) = delete;
  CliRun& operator=(const CliRun&) = delete;

  Terminal terminal;
  RunOptions options;
  // What the next write's record says of it (a replacement names the pager
  // it replaces).
  QString writeNote;

  // A form of the command's, never seen, kept until the run ends.
  SettingsForm& NewForm();
  // The registry, opened anew, with what its opening found worth saying;
  // the outbox is opened with it and what waited there delivered.
  std::unique_ptr<Registry> OpenRegistry(QString* error);
  // The run's registry, opened once; without it the command goes on and
  // says once why nothing is recorded (or, required, refuses to write).
  // `problem` gets why there is none.
  Registry* RunRegistry(QString* problem = nullptr);
  Outbox* RunOutbox() { return outbox_.get(); }
  // Closes the registry and the outbox: the last connection to an SQLite
  // file moves its write-ahead log into the file and removes it, so that
  // the file alone (a copy, a backup) is the whole registry.
  void CloseRegistry();

  // Runs fn; a number that is no number ends it as it ends a window
  // handler.
  int Guard(const std::function<int()>& fn);

  // Loads a settings file by its extension into the form (regular files
  // only, never waiting on a FIFO or a device).
  Outcome Load(SettingsForm& form, const QString& path);
  // Saves the form by the extension, after the checks every save runs.
  Outcome Save(SettingsForm& form, const QString& path);
  // The same, its log lines not held (for a caller that holds them).
  static Outcome SaveChecked(SettingsForm& form, const QString& path);
  // Whether a file can be saved at path, found out before the work that
  // would fill it.
  static Outcome CanSave(const QString& path);
  // The --set options, in their order, after a file was loaded: each as a
  // user would set it in the window. The first that is refused ends the
  // command with the refusal, before anything is written or sent.
  bool ApplySets(SettingsForm& form);
  // A file loaded, then the --set options: Ok, Failed (the load failed,
  // said) or Usage (a --set refused).
  int LoadWithSets(SettingsForm& form, const QString& path);
  // The form's log lines reach the terminal as the window's log shows them.
  void EchoLog(SettingsForm& form);

  // A cradle session as the options ask: Help > Repair, the backups'
  // folder, the pager registry every read and write is recorded in.
  void Configure(CradleSession& cradle);
  // A transfer's progress on the terminal, when it shows progress.
  void ShowProgress(CradleSession& cradle);
  // A failure's reason, on standard error even when -q keeps the log
  // quiet; without -q the log line already said it.
  void SayUnlessLogged(const QString& line);

private:
  // Declared first, freed last: the forms go after the registry.
  std::vector<std::unique_ptr<SettingsForm>> forms_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<Outbox> outbox_;
  bool registryTried_ = false;
  bool passwordSaid_ = false;
  QString registryProblem_;
};
