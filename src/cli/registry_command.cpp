// The pager registry from the terminal: list, find, history, the image a
// pager holds, the subscriber list, the addresses groups share, a pager
// retired, lost or replaced, the outbox delivered, earlier records taken in.

#include "base/xdg_dirs.h"
#include "cli/cli_run.h"
#include "cli/command_table.h"
#include "cli/pager_commands.h"
#include "files/atomic_write.h"
#include "files/backup.h"
#include "files/binary_file.h"
#include "registry/outbox.h"
#include "registry/registry.h"
#include "registry/registry_import.h"
#include "registry/subscriber_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace {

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
      {"model", e.model},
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
void SayEntry(Terminal& t, const RegistryEntry& e, const std::vector<QString>& several)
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
  t.Out(QStringLiteral("#%1  %2  pager %3  %4 %5  %6  %7%8%9")
            .arg(QString::number(e.id), e.serial, e.pagerNumber,
                 e.kind == RegistryEvent::Kind::Write ? QStringLiteral("write")
                                                      : QStringLiteral("read"),
                 ResultText(e.result), e.at.toString(Qt::ISODate), e.desk,
                 e.serialBefore != e.serial ? QStringLiteral("  (was %1)").arg(e.serialBefore)
                                            : QString(),
                 marks));
  if (!e.reason.isEmpty())
    t.Out(QStringLiteral("  %1").arg(e.reason));
  for (const AddressRow& r : e.rows)
    if (r.enabled)
      t.Out(QStringLiteral("  [%1] %2 %3 %4").arg(r.row).arg(r.address).arg(r.messageType, r.name));
}

int SayEntries(Terminal& t, const std::vector<RegistryEntry>& entries, bool noneFails,
               const std::vector<QString>& several = {})
{
  if (t.json) {
    QJsonArray all;
    for (const RegistryEntry& e : entries)
      all.append(EntryJson(e));
    t.PrintJson(QJsonDocument(all));
  } else {
    for (const RegistryEntry& e : entries)
      SayEntry(t, e, several);
  }
  return entries.empty() && noneFails ? Failed : Ok;
}

// Every pager, each said as it is read: a fleet's list of any length in
// the memory of one entry (one JSON array, written as it goes).
int SayEveryPager(Terminal& t, const Registry& registry, int limit)
{
  const std::vector<QString> several = registry.SerialsOnSeveralPagers();
  bool first = true;
  if (t.json)
    t.PrintJsonPart("[");
  QString error;
  const bool read = registry.EachPager(
      limit,
      [&](const RegistryEntry& e) {
        if (!t.json)
          return SayEntry(t, e, several);
        t.PrintJsonPart(first ? "" : ",");
        t.PrintJsonPart(SafeJson(QJsonDocument(EntryJson(e))));
        first = false;
      },
      &error);
  if (t.json)
    t.PrintJsonPart("]\n");
  if (!read) {
    t.Err(error);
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
int Replace(CliRun& run, std::unique_ptr<Registry> registry, const QString& lost)
{
  Terminal& t = run.terminal;
  const std::vector<RegistryEntry> history = registry->History(lost);
  const QByteArray image = ImageOf(*registry, history, std::nullopt);
  if (history.empty() || history.front().pager == 0 || image.size() != 1024) {
    t.Err(QStringLiteral("registry replace: no image of %1").arg(lost));
    return Failed;
  }
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("replacement.bin"));
  if (QString reason; !folder.isValid() || !WriteFileAtomically(file, image, &reason)) {
    t.Err(QStringLiteral("registry replace: cannot keep the image of %1 (%2)").arg(lost, reason));
    return Failed;
  }
  if (const Outcome marked = registry->SetState(lost, PagerState::Lost, ThisDesk()); !marked) {
    t.Err(marked.line);
    return Failed;
  }
  t.Out(QStringLiteral("Pager %1 is lost: its image goes to the pager in the cradle.").arg(lost));
  // The write opens the run's registry; this one is done.
  registry.reset();
  run.writeNote = QStringLiteral("Replaces pager %1, lost.").arg(lost);
  run.options.keepSerial = false;
  run.options.serialStep = 0;
  return Write(run, file);
}

// The pager registry from the terminal: list, find, history, the image a
// pager holds, the subscriber list, and the addresses groups share.
int RegistryCommand(const Invocation& in)
{
  CliRun& run = in.run;
  Terminal& t = run.terminal;
  const QStringList& args = in.args;
  const QString output = in.o.value(Opt::Output);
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
  if (!known || (in.o.isSet(Opt::Event) && what != QLatin1String("image"))) {
    t.Err(QStringLiteral("registry: give list, find TEXT, history SERIAL, image SERIAL -o FILE "
                         "[--event ID], export FILE.csv, share ADDRESS, unshare ADDRESS, "
                         "import [DIR|FILE], retire SERIAL, lost SERIAL, replace SERIAL or sync"));
    return Usage;
  }
  if (what == QLatin1String("image") && KindOfFile(output) != FileKind::Binary) {
    t.Err(QStringLiteral("registry image: give -o FILE ending in .bin or .eep"));
    return Usage;
  }
  int limit = -1;
  if (in.o.isSet(Opt::Limit)) {
    bool number = false;
    limit = in.o.value(Opt::Limit).toInt(&number);
    if (!number || limit < 1 || (what != QLatin1String("list") && what != QLatin1String("find"))) {
      t.Err(QStringLiteral("registry: --limit takes a whole number from 1, for list and find"));
      return Usage;
    }
  }
  std::optional<qint64> event;
  if (in.o.isSet(Opt::Event)) {
    bool number = false;
    event = in.o.value(Opt::Event).toLongLong(&number);
    if (!number || *event == 0) {
      t.Err(
          QStringLiteral("registry image: --event takes an event's number, as history prints it"));
      return Usage;
    }
  }
  uint32_t address = 0;
  if (what == QLatin1String("share") || what == QLatin1String("unshare")) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    if (!digits.match(args[1]).hasMatch()) {
      t.Err(QStringLiteral("registry %1: give an address of up to 7 digits").arg(what));
      return Usage;
    }
    address = args[1].toUInt();
  }
  if (what == QLatin1String("export") &&
      !args[1].endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
    t.Err(QStringLiteral("registry export: give FILE ending in .csv"));
    return Usage;
  }
  QString error;
  std::unique_ptr<Registry> registry = run.OpenRegistry(&error);
  if (!registry) {
    t.Err(error);
    return Failed;
  }
  if (what == QLatin1String("sync")) {
    // Opening delivered what it could, and said what still waits.
    t.Out(QStringLiteral("%1 records wait in the outbox for %2.")
              .arg(run.RunOutbox() ? run.RunOutbox()->Waiting(registry->Path()) : 0)
              .arg(registry->Path()));
    return run.RunOutbox() && run.RunOutbox()->Waiting(registry->Path()) > 0 ? Failed : Ok;
  }
  if (what == QLatin1String("list"))
    return SayEveryPager(t, *registry, limit);
  if (what == QLatin1String("retire") || what == QLatin1String("lost")) {
    const Outcome marked = registry->SetState(
        args[1], what == QLatin1String("retire") ? PagerState::Retired : PagerState::Lost,
        ThisDesk());
    if (!marked) {
      t.Err(marked.line);
      return Failed;
    }
    t.Out(QStringLiteral("Pager %1 is %2: its addresses and its serial are free.")
              .arg(args[1], what == QLatin1String("retire") ? QStringLiteral("retired")
                                                            : QStringLiteral("lost")));
    return Ok;
  }
  if (what == QLatin1String("replace"))
    return Replace(run, std::move(registry), args[1]);
  if (what == QLatin1String("import")) {
    // The backups of this desk, unless told where else to look.
    const QString from = args.size() == 2                  ? args[1]
                         : run.options.backupDir.isEmpty() ? DefaultBackupDirectory()
                                                           : run.options.backupDir;
    ImportCounts counts;
    if (const Outcome imported = ImportEarlierRecords(*registry, from, ThisDesk(), &counts);
        !imported) {
      t.Err(imported.line);
      return Failed;
    }
    for (const QString& line : counts.passedOver)
      t.Err(line);
    t.Out(QStringLiteral("Imported %1 backups and %2 journal lines from %3 (%4 already in the "
                         "registry, %5 other files left alone).")
              .arg(counts.backups)
              .arg(counts.journalLines)
              .arg(from)
              .arg(counts.already)
              .arg(counts.skipped));
    return Ok;
  }
  if (what == QLatin1String("find"))
    return SayEntries(t, registry->Find(args[1], limit), true, registry->SerialsOnSeveralPagers());
  if (what == QLatin1String("share") || what == QLatin1String("unshare")) {
    const Outcome marked =
        registry->MarkShared(address, ThisDesk(), what == QLatin1String("share"));
    if (!marked) {
      t.Err(marked.line);
      return Failed;
    }
    t.Out(QStringLiteral("%1 %2").arg(address).arg(what == QLatin1String("share")
                                                       ? QStringLiteral("shared")
                                                       : QStringLiteral("no longer shared")));
    return Ok;
  }
  // The file made all at once: a list cut short never replaces a whole one.
  const auto save = [&t](const QString& file, const QByteArray& bytes) {
    if (QString reason; !WriteFileAtomically(file, bytes, &reason)) {
      t.Err(QStringLiteral("Save failed: %1: %2").arg(file, reason));
      return Failed;
    }
    t.Out(file);
    return Ok;
  };
  if (what == QLatin1String("export"))
    return save(args[1], SubscriberListCsv(registry->Find(QString()), registry->SharedAddresses()));
  const std::vector<RegistryEntry> history = registry->History(args[1]);
  if (what == QLatin1String("history"))
    return SayEntries(t, history, true);
  const QByteArray image = ImageOf(*registry, history, event);
  if (image.size() != 1024) {
    t.Err(event ? QStringLiteral("registry: no image of %1 at event %2").arg(args[1]).arg(*event)
                : QStringLiteral("registry: no image of %1").arg(args[1]));
    return Failed;
  }
  return save(output, image);
}

} // namespace

std::vector<CliCommand> RegistryCommands()
{
  return {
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
       {Opt::Json, Opt::Output, Opt::Registry, Opt::Event, Opt::BackupDir, Opt::Port,
        Opt::RegistryRequired, Opt::Limit},
       RegistryCommand},
  };
}
