// The commands that reach the pager in the cradle: ports, read, write,
// verify.

#include "cli/pager_commands.h"

#include "base/log_messages.h"
#include "cli/cli_run.h"
#include "cli/command_table.h"
#include "cli/file_commands.h"
#include "codec/decoder.h"
#include "files/binary_file.h"
#include "image/image_map.h"
#include "link/port_discovery.h"
#include "series/cradle_session.h"
#include "settings/settings_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

int Ports(CliRun& run, bool probe)
{
  Terminal& t = run.terminal;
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
      SettingsForm& form = run.NewForm();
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
    if (t.json)
      listed.append(entry);
    else
      t.Out(found.isEmpty() ? QStringLiteral("%1\t%2").arg(port, identity)
                            : QStringLiteral("%1\t%2\t%3").arg(port, identity, found));
  }
  // Adapters of the cradle's chip that the udev rule did not mark: named,
  // never probed.
  for (const QString& port : UnmarkedAdapters()) {
    const QString why = QStringLiteral("not marked as a cradle by the udev rule: not probed");
    if (t.json)
      listed.append(QJsonObject{{"port", port}, {"identity", "USB 067b:2303"}, {"found", why}});
    else
      t.Out(QStringLiteral("%1\tUSB 067b:2303\t%2").arg(port, why));
  }
  if (t.json)
    t.PrintJson(QJsonDocument(listed));
  return ports.isEmpty() || (probe && answering == 0) ? NoCradle : Ok;
}

// The trace, when asked for, and a cradle that answers; a code other than
// Ok when either fails.
int Connected(CliRun& run, CradleSession& cradle)
{
  Terminal& t = run.terminal;
  if (!run.options.trace.isEmpty()) {
    QString reason;
    if (!cradle.StartTrace(run.options.trace, &reason)) {
      t.Err(QStringLiteral("Cannot write the trace %1: %2").arg(run.options.trace, reason));
      return Failed;
    }
  }
  QString reason;
  if (!cradle.Connect(run.options.port, &reason)) {
    t.Err(reason);
    return NoCradle;
  }
  return Ok;
}

// A cradle with a pager in it, ready for a transfer; a code other than Ok
// when there is none.
int Ready(CliRun& run, CradleSession& cradle)
{
  Terminal& t = run.terminal;
  if (const int code = Connected(run, cradle); code != Ok)
    return code;
  switch (cradle.WaitForPager(2 * PagerLink::kSilenceTicks)) {
  case CradleSession::PagerWait::Ready:
    break;
  case CradleSession::PagerWait::None:
    t.Err(QStringLiteral("No pager in the cradle on %1.").arg(cradle.PortName()));
    return NoCradle;
  case CradleSession::PagerWait::Unsupported: {
    QString text = UnsupportedText(cradle.LastIdentity());
    text[0] = text[0].toUpper();
    t.Err(QStringLiteral("%1 in the cradle on %2.").arg(text, cradle.PortName()));
    return NoCradle;
  }
  case CradleSession::PagerWait::CradleGone:
    run.SayUnlessLogged(LogMessages[MsgCradleDisconnected]);
    return NoCradle;
  }
  if (run.options.verbose)
    t.Err(QStringLiteral("Pager with firmware %1.%2 on %3")
              .arg(cradle.FirmwareMajor())
              .arg(cradle.FirmwareMinor())
              .arg(cradle.PortName()));
  return Ok;
}

// A pager in the cradle read into the cradle session's form: Ok, or the
// exit code to end with (`failed` for a read that failed, NoCradle for no
// cradle, no pager, or the cradle gone).
int ReadPager(CliRun& run, CradleSession& cradle, int failed)
{
  if (const int code = Ready(run, cradle); code != Ok)
    return code;
  run.ShowProgress(cradle);
  if (cradle.Read())
    return Ok;
  if (!cradle.CradleGone())
    return failed;
  run.SayUnlessLogged(LogMessages[MsgCradleDisconnected]);
  return NoCradle;
}

int Read(CliRun& run, const QString& output)
{
  Terminal& t = run.terminal;
  if (output.isEmpty() || KindOfFile(output) == FileKind::Other) {
    t.Err("read: give -o FILE ending in .bin, .eep or .csv");
    return Usage;
  }
  // A read whose file cannot be saved is a read for nothing.
  if (const Outcome possible = CliRun::CanSave(output); !possible) {
    t.SayFailed(possible, output);
    return Failed;
  }
  SettingsForm& form = run.NewForm();
  CradleSession cradle(form, LinkTickMs());
  run.Configure(cradle);
  if (const int code = ReadPager(run, cradle, Failed); code != Ok)
    return code;
  if (const Outcome saved = run.Save(form, output); !saved) {
    t.SayFailed(saved, output);
    return Failed;
  }
  const QString serial = form.fields().edit("serial")->text().trimmed();
  const QString firmware =
      QStringLiteral("%1.%2").arg(cradle.FirmwareMajor()).arg(cradle.FirmwareMinor());
  t.Say(
      QStringLiteral("serial %1, firmware %2").arg(serial, firmware),
      {{"file", output}, {"serial", serial}, {"firmware", firmware}, {"port", cradle.PortName()}});
  return Ok;
}

// The pager's settings against a file's, as diff compares two files: the
// file's as a write of it would have left this pager, the pager's as read.
// Nothing is written. 0 the same, 1 different, 2 the file or the pager
// could not be read (or the file could not be written at all), 3 no cradle
// or no pager.
int Verify(CliRun& run, const QString& input)
{
  Terminal& t = run.terminal;
  SettingsForm& file = run.NewForm();
  run.EchoLog(file);
  if (const Outcome loaded = run.Load(file, input); !loaded) {
    t.SayFailed(loaded, input);
    return Usage;
  }
  SettingsForm& pager = run.NewForm();
  CradleSession cradle(pager, LinkTickMs());
  run.Configure(cradle);
  // A pager that cannot be read leaves nothing to compare: trouble, as diff
  // says it.
  if (const int code = ReadPager(run, cradle, Usage); code != Ok)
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
  if (!run.options.repair) {
    std::copy_n(read.image.incoming(), imagemap::kImageSize, f.image.incoming());
    std::copy_n(read.image.outgoing(), imagemap::kImageSize, f.image.outgoing());
    TakeHardwareSettings(f);
  }
  if (const Outcome ready = PrepareSave(f); !ready) {
    t.SayFailed(ready.line.isEmpty()
                    ? Outcome::Failure(QStringLiteral("an address is empty or not permitted"))
                    : ready,
                input);
    return Usage;
  }
  if (const Outcome built = BuildWriteImage(f); !built) {
    t.SayFailed(built, input);
    return Usage;
  }
  // That image read back as the pager was: compared setting by setting,
  // only what the images store can differ, each side in the same terms.
  SettingsForm& written = run.NewForm();
  Fields& w = written.fields();
  accept(w);
  std::copy_n(f.image.outgoing(), imagemap::kImageSize, w.image.incoming());
  AcceptIncomingImage(w.image);
  DecodeAsRead(w);
  return Compare(run, written, pager, Sides::FileAndPager);
}

} // namespace

int Write(CliRun& run, const QString& input)
{
  Terminal& t = run.terminal;
  SettingsForm& form = run.NewForm();
  CradleSession cradle(form, LinkTickMs());
  run.Configure(cradle);
  // Nothing reaches the pager unless the file passes its checks.
  if (const int code = run.LoadWithSets(form, input); code != Ok)
    return code;
  if (const int code = Ready(run, cradle); code != Ok)
    return code;
  run.ShowProgress(cradle);
  const bool written = cradle.Write();
  // Where the pager's memory before the write went: the way back.
  if (!cradle.session().LastBackup.isEmpty())
    t.Out(QStringLiteral("backup: %1").arg(cradle.session().LastBackup));
  if (written && run.options.registryRequired && !cradle.session().RecordFailure().isEmpty()) {
    t.Err(QStringLiteral("The pager was programmed but is not in the pager registry."));
    return Failed;
  }
  if (written)
    return Ok;
  if (cradle.CradleGone()) {
    run.SayUnlessLogged(LogMessages[MsgCradleDisconnected]);
    return NoCradle;
  }
  if (cradle.Lines().isEmpty())
    t.Err("Not written: an address is empty or not permitted.");
  return Failed;
}

std::vector<CliCommand> PagerCommands()
{
  return {
      {"ports",
       {{"ports [--probe]", "the cradle ports found"}},
       0,
       0,
       {Opt::Probe, Opt::Json},
       [](const Invocation& in) { return Ports(in.run, in.o.isSet(Opt::Probe)); }},
      {"read",
       {{"read -o FILE [--port DEV]", "read the pager in the cradle into FILE"}},
       0,
       0,
       {Opt::Output, Opt::Port, Opt::Trace, Opt::Json, Opt::Registry},
       [](const Invocation& in) { return Read(in.run, in.o.value(Opt::Output)); }},
      {"write",
       {{"write FILE [--port DEV]", "write FILE into the pager in the cradle"}},
       1,
       1,
       {Opt::Port, Opt::Trace, Opt::Repair, Opt::BackupDir, Opt::Set, Opt::Shared, Opt::AllowShared,
        Opt::Registry, Opt::RegistryRequired, Opt::SerialStep, Opt::KeepSerial},
       [](const Invocation& in) { return Write(in.run, in.args[0]); }},
      {"verify",
       {{"verify FILE [--port DEV]", "the pager's settings that differ from FILE's"}},
       1,
       1,
       {Opt::Port, Opt::Trace, Opt::Repair, Opt::Json},
       [](const Invocation& in) { return Verify(in.run, in.args[0]); }},
  };
}
