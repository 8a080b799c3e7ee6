// The commands on settings files: convert, show, diff.

#include "cli/file_commands.h"

#include "base/log_messages.h"
#include "cli/cli_run.h"
#include "cli/command_table.h"
#include "cli/settings_listing.h"
#include "files/atomic_write.h"
#include "files/binary_file.h"
#include "settings/field_table.h"
#include "settings/settings_form.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace {

int Convert(CliRun& run, const QStringList& args, const QString& to, const QString& outputDir)
{
  Terminal& t = run.terminal;
  if (to.isEmpty()) {
    if (args.size() != 2) {
      t.Err("convert: give IN and OUT, or --to bin|csv --output-dir DIR FILE...");
      return Usage;
    }
    if (KindOfFile(args[1]) == FileKind::Other) {
      t.Err(QStringLiteral("convert: %1 is not a .bin, .eep or .csv file").arg(args[1]));
      return Usage;
    }
    SettingsForm& form = run.NewForm();
    run.EchoLog(form);
    if (const int code = run.LoadWithSets(form, args[0]); code != Ok)
      return code;
    const Outcome saved = run.Save(form, args[1]);
    if (!saved)
      t.SayFailed(saved, args[1]);
    return saved ? Ok : Failed;
  }
  if ((to != "bin" && to != "csv") || outputDir.isEmpty() || args.isEmpty()) {
    t.Err("convert: --to takes bin or csv, with --output-dir DIR and at least one FILE");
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
      t.Err(QStringLiteral("convert: %1 would each be saved as %2").arg(ins.join(", "), out));
      clash = true;
    }
    i = end;
  }
  order = {};
  if (clash)
    return Usage;
  if (!QDir().mkpath(outputDir)) {
    t.Err(QStringLiteral("convert: cannot make the folder %1").arg(outputDir));
    return Failed;
  }
  int failures = 0;
  // One form for all, put back to its fresh state before each file: the
  // same as a new form per file, without building one each time.
  SettingsForm& form = run.NewForm();
  run.EchoLog(form);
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
        t.SayFailed(Outcome::Failure(LogMessages[MsgSaveFailed], it->second), out);
      } else {
        t.PrintLogLine(LogMessages[MsgSavedDataTo] + out);
      }
    }
    written.clear();
  };
  constexpr int kCommitEvery = 500;
  for (int i = 0; i < args.size(); ++i) {
    const QString& in = args[i];
    form.Restore(*fresh);
    const QString out = QDir(outputDir).filePath(baseName(i).toString() + QLatin1Char('.') + to);
    if (const Outcome loaded = run.Load(form, in); !loaded) {
      ++failures;
      t.SayFailed(loaded, in);
      continue;
    }
    if (!run.ApplySets(form))
      return Usage; // the same refusal for every file
    // A failure said once below; a success once the file is in place.
    const Outcome saved = t.Held([&] { return CliRun::SaveChecked(form, out); }, OwnLine::Later);
    if (!saved) {
      ++failures;
      t.SayFailed(saved, out);
    } else {
      written.push_back(out);
    }
    if (batch.Pending() >= kCommitEvery)
      commit();
  }
  commit();
  return failures == 0 ? Ok : Failed;
}

int Show(CliRun& run, const QString& path, bool json)
{
  Terminal& t = run.terminal;
  SettingsForm& form = run.NewForm();
  run.EchoLog(form);
  if (const int code = run.LoadWithSets(form, path); code != Ok)
    return code;
  const std::vector<SettingLine> lines = ListSettings(form.fields());
  if (json) {
    std::map<QString, QJsonObject> groups;
    QJsonObject all;
    for (const SettingLine& l : lines)
      groups[l.group].insert(l.name, l.value);
    for (const auto& [group, values] : groups)
      all.insert(group, values);
    t.PrintJson(QJsonDocument(all), QJsonDocument::Indented);
    return Ok;
  }
  QString group;
  for (const SettingLine& l : lines) {
    if (l.group != group) {
      if (!group.isEmpty())
        t.Out(QString());
      t.Out(QStringLiteral("[%1]").arg(group = l.group));
    }
    t.Out(QStringLiteral("%1: %2").arg(l.name, l.value));
  }
  return Ok;
}

} // namespace

int Compare(CliRun& run, SettingsForm& first, SettingsForm& second, Sides sides)
{
  Terminal& t = run.terminal;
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
    if (t.json)
      listed.append(QJsonObject{{"name", left[i].name},
                                {sides == Sides::TwoFiles ? "first" : "file", left[i].value},
                                {sides == Sides::TwoFiles ? "second" : "pager", right[i].value}});
    else
      t.Out(QStringLiteral("%1: %2 | %3").arg(left[i].name, left[i].value, right[i].value));
  }
  if (t.json)
    t.PrintJson(QJsonDocument(QJsonObject{{"same", differences == 0}, {"differences", listed}}));
  return differences == 0 ? Ok : Failed;
}

namespace {

int Diff(CliRun& run, const QString& a, const QString& b)
{
  Terminal& t = run.terminal;
  SettingsForm& first = run.NewForm();
  SettingsForm& second = run.NewForm();
  run.EchoLog(first);
  run.EchoLog(second);
  for (auto [form, path] : {std::pair{&first, a}, std::pair{&second, b}})
    if (const Outcome loaded = run.Load(*form, path); !loaded) {
      t.SayFailed(loaded, path);
      return Usage; // trouble, as the classic diff says it: neither same nor different
    }
  return Compare(run, first, second);
}

} // namespace

std::vector<CliCommand> FileCommands()
{
  return {
      {"convert",
       {{"convert IN OUT", "convert between .bin/.eep and .csv"},
        {"convert --to bin|csv --output-dir DIR FILE...",
         "convert many; each failure said, the rest done"}},
       1,
       -1,
       {Opt::To, Opt::OutputDir, Opt::Set},
       [](const Invocation& in) {
         return Convert(in.run, in.args, in.o.value(Opt::To), in.o.value(Opt::OutputDir));
       }},
      {"show",
       {{"show FILE [--json]", "every setting, grouped like the window's tabs"}},
       1,
       1,
       {Opt::Json, Opt::Set},
       [](const Invocation& in) { return Show(in.run, in.args[0], in.o.isSet(Opt::Json)); }},
      {"diff",
       {{"diff A B", "the settings that differ"}},
       2,
       2,
       {Opt::Json},
       [](const Invocation& in) { return Diff(in.run, in.args[0], in.args[1]); }},
  };
}
