#include "session/pager_session.h"

#include "base/shown_text.h"
#include "base/toolkit.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "files/backup.h"
#include "files/binary_file.h"
#include "image/image_map.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/firmware_rules.h"
#include "settings/folders.h"
#include "settings/range_checks.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

PagerSession::PagerSession(Fields& f, SessionHost& host)
    : BackupDirectory(DefaultBackupDirectory()), f_(f), host_(host)
{
}

void PagerSession::ReadFromPagerClick()
{
  running_ = Command::Read;
  StartRead();
}

void PagerSession::StartRead()
{
  f_.AppendLog(LogMessages[MsgReadDataFromPager]);
  f_.label("LblInfoRWPager")->setText(Shown(LogMessages[MsgReadingPagerNotice]));
  link_->StartRead();
}

void PagerSession::WriteToPagerClick()
{
  const bool readDone = ReadForWrite || ReadForBackup;
  if (!readDone) {
    running_ = Command::Write;
    refusedHeld_ = false;
    LastBackup.clear();
    intendedImage_.clear();
    intentKey_.clear();
  }
  if (!PrepareSave(f_)) {
    ReadForWrite = false;
    ReadForBackup = false;
    return EndWrite(WriteEnd::Refused);
  }
  if (PagerJustConnected) {
    PagerJustConnected = false;
    QLineEdit* number = f_.edit("TxtPagerNumber");
    const int value = number->text().isEmpty() ? 0 : tk::StrToInt(number->text());
    tk::SetText(number, QString::number(value + 1));
    if (SerialStep > 0 && !KeepSerial && !StepSerial()) {
      ReadForWrite = false;
      ReadForBackup = false;
      return EndWrite(WriteEnd::Refused);
    }
  }
  if (!readDone) {
    // The pager's memory first, for the backup and (unless repairing) its
    // hardware settings; the read's end comes back here.
    (host_.RepairTicked() ? ReadForBackup : ReadForWrite) = true;
    StartRead();
    return;
  }
  ReadForWrite = false;
  ReadForBackup = false;
  f_.AppendLog(LogMessages[MsgWriteToPager]);
  // A field that must hold a number and holds none ends the write here, as
  // a refusal, said by the error report: this may run inside the link's
  // tick (after the read), which no exception may leave.
  bool built = false;
  if (!tk::Guarded([&] { built = BuildWriteImage(f_).ok; }) || !built)
    return EndWrite(WriteEnd::Refused);
  // The registry may keep the write waiting a moment: said while it does.
  QLabel* notice = f_.label("LblInfoRWPager");
  if (PagerRegistry != nullptr || AwaitRegistry) {
    notice->setText(
        Shown(QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Checking the pager registry..."))));
    notice->setVisible(true);
  }
  if (!GuardAddresses() || !RecordIntent()) {
    notice->setVisible(false);
    return EndWrite(WriteEnd::Refused);
  }
  f_.label("LblInfoRWPager")->setText(Shown(LogMessages[MsgWritingPagerNotice]));
  writeSent_ = true;
  link_->StartWrite();
  // The image already holds this pager's addresses; the next pager of a
  // series gets the next ones. The highest moves first: a row stepping
  // onto the address of a row that has yet to move would be reported as a
  // duplicate that the values reached never hold.
  std::array<std::pair<int, int>, names::kRows> rows{}; // address, row
  for (int n = 1; n <= names::kRows; ++n)
    rows[size_t(n - 1)] = {tk::StrToInt(f_.edit(names::Address(n))->text()), n};
  std::sort(rows.begin(), rows.end(), std::greater<>());
  for (const auto& [value, n] : rows) {
    const int step = tk::StrToInt(f_.list(names::AutoInc(n))->currentText());
    tk::SetText(f_.edit(names::Address(n)), QString::number(value + step));
    AddressExit(f_, n);
  }
  channelfreqExit(f_);
}

bool PagerSession::StepSerial()
{
  QLineEdit* serial = f_.edit("serial");
  const QString text = serial->text().trimmed();
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
  if (!digits.match(text).hasMatch()) {
    f_.AppendLog(
        Template(QT_TRANSLATE_NOOP(
                     "pagerprog", "The serial step moves on a serial of digits only, and \"%1\" is "
                                  "not one: nothing was sent."))
            .arg(text));
    return false;
  }
  const qint64 next = text.toLongLong() + SerialStep;
  if (next > 99999999) {
    f_.AppendLog(QStringLiteral(QT_TRANSLATE_NOOP(
        "pagerprog", "The serial cannot move on past 99999999: nothing was sent.")));
    return false;
  }
  // As wide as it was, leading zeros kept: 00000041 becomes 00000042.
  tk::SetText(serial, QStringLiteral("%1").arg(next, int(text.size()), 10, QLatin1Char('0')));
  return true;
}

void PagerSession::read_write_stopClick()
{
  link_->Cancel();
  ReadForWrite = false;
  ReadForBackup = false;
  f_.AppendLog(LogMessages[MsgCancelled]);
  if (running_ == Command::Read)
    EndRead(ReadResult::Failed);
  else if (running_ == Command::Write)
    EndWrite(WriteEnd::Stopped);
}

namespace {

// A copy of one half of the image buffer, as the registry keeps it.
QByteArray ImageBytes(const uint8_t* image)
{
  return {reinterpret_cast<const char*>(image), imagemap::kImageSize};
}

} // namespace

QString HeldAddressText(const HeldAddress& held)
{
  if (held.holder.reserved)
    return Template(QT_TRANSLATE_NOOP("pagerprog",
                                      "Address %1 is reserved by a series at %2 (since %3)."))
        .arg(held.address)
        .arg(held.holder.desk, held.holder.at.toLocalTime().toString(QStringLiteral("HH:mm")));
  return Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1 is on pager %2 (written %3 at %4)."))
      .arg(held.address)
      .arg(held.holder.serial, held.holder.at.toString(QStringLiteral("yyyy-MM-dd")),
           held.holder.desk);
}

void PagerSession::SayRegistryFailure(const QString& line)
{
  // Once while it lasts, however its wording changes from statement to
  // statement: the next success ends it.
  if (lastRegistryFailure_.isEmpty())
    f_.AppendLog(line);
  lastRegistryFailure_ = line;
}

bool PagerSession::GuardAddresses()
{
  if (AwaitRegistry)
    AwaitRegistry();
  const auto refuse = [this](const QString& why) {
    f_.AppendLog(
        Template(QT_TRANSLATE_NOOP(
                     "pagerprog",
                     "The pager registry is required and cannot be used (%1): nothing was sent."))
            .arg(why));
    return false;
  };
  if (PagerRegistry == nullptr) {
    if (RegistryRequired)
      return refuse(RegistryProblem.isEmpty()
                        ? QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "none is open"))
                        : RegistryProblem);
    return true;
  }
  // A server restarted since the last pager is reached again, and what
  // waited for it goes first: it happened first.
  if (QString why; !PagerRegistry->Reachable(&why)) {
    if (RegistryRequired)
      return refuse(why);
    // A help, not a gate: the write goes on unguarded, said once, and its
    // record waits in the outbox.
    SayRegistryFailure(why);
    return true;
  }
  DeliverOutbox();
  // A record that could not be made after the write is refused now.
  if (QString why; RegistryRequired && !PagerRegistry->CanRecord(&why))
    return refuse(why);
  // The pager in the cradle is known by the serial it holds now: writing
  // it again is no conflict.
  const QString serial = SerialOf(f_.image.incoming());
  QString selfFailed;
  const std::optional<qint64> self = PagerRegistry->PagerOf(serial, &selfFailed);
  std::vector<HeldAddress> held;
  for (const AddressRow& row : AddressRowsOf(f_.image.outgoing())) {
    if (!row.enabled)
      continue;
    QString lookupFailed = selfFailed;
    if (auto holder = selfFailed.isEmpty()
                          ? PagerRegistry->HolderOtherThan(row.address, self, &lookupFailed)
                          : std::nullopt)
      held.push_back({row.address, *holder});
    // Handed out by another desk's series for a pager it is about to write.
    else if (auto series = PagerRegistry->ReservedElsewhere(row.address, SeriesId))
      held.push_back({row.address, *series});
    if (!lookupFailed.isEmpty()) {
      if (RegistryRequired)
        return refuse(lookupFailed);
      // A help, not a gate: the write goes on unguarded, said once.
      SayRegistryFailure(lookupFailed);
      break;
    }
  }
  // A serial another pager holds would make the two one in the registry,
  // and its guard blind to both: refused before anything is sent.
  const QString writing = SerialOf(f_.image.outgoing());
  if (SeriesSerials && KeepSerial && SeriesSerials->count(writing) > 0) {
    const QString why =
        Template(QT_TRANSLATE_NOOP(
                     "pagerprog",
                     "This pager shows serial %1, which this series has written to another "
                     "pager already: the registry could not tell the two apart. Give "
                     "--serial-step (Serial step) instead of keeping the pager's serial. "
                     "Nothing was sent."))
            .arg(writing);
    f_.AppendLog(why);
    host_.WriteRefused(why);
    return false;
  }
  if (!writing.isEmpty()) {
    QString lookupFailed = selfFailed;
    const auto other = PagerRegistry->HolderOfSerial(writing, &lookupFailed);
    if (!lookupFailed.isEmpty()) {
      if (RegistryRequired)
        return refuse(lookupFailed);
      SayRegistryFailure(lookupFailed);
    } else if (other && (!self || other->pager != *self)) {
      const QString why =
          Template(QT_TRANSLATE_NOOP(
                       "pagerprog",
                       "Serial %1 is on another pager (%2 %3 at %4), and the registry could "
                       "not tell the two apart: give this pager a serial of its own (a serial "
                       "step, or the pager's own serial). Nothing was sent."))
              .arg(writing,
                   other->kind == RegistryEvent::Kind::Write
                       ? QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "written"))
                       : QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "read")),
                   other->at.toString(QStringLiteral("yyyy-MM-dd")), other->desk);
      f_.AppendLog(why);
      host_.WriteRefused(why);
      return false;
    }
  }
  if (held.empty())
    return true;
  if (!host_.MayWriteHeldAddresses(held)) {
    refusedHeld_ = true;
    for (const HeldAddress& h : held)
      f_.AppendLog(HeldAddressText(h));
    // The holder's serial may be no identity: said, not merged.
    const std::vector<QString> several = PagerRegistry->SerialsOnSeveralPagers();
    for (const HeldAddress& h : held)
      if (std::find(several.begin(), several.end(), h.holder.serial) != several.end()) {
        f_.AppendLog(
            Template(QT_TRANSLATE_NOOP("pagerprog",
                                       "Serial %1 was given to several pagers: the registry cannot "
                                       "tell which of them holds these addresses."))
                .arg(h.holder.serial));
        break;
      }
    return false;
  }
  // Confirmed once: a group's address on every pager stays marked.
  for (const HeldAddress& h : held)
    PagerRegistry->MarkShared(h.address, Desk);
  return true;
}

void PagerSession::EndRead(ReadResult result)
{
  running_ = Command::None;
  if (result != ReadResult::Failed) {
    readImage_ = ImageBytes(f_.image.incoming());
    Remember(RegistryEvent::Kind::Read, RegistryEvent::Result::Done, false);
  }
  host_.ReadCommandEnded(result);
}

QString PagerSession::LastWriteSerial() const
{
  return intendedImage_.size() == imagemap::kImageSize
             ? SerialOf(reinterpret_cast<const uint8_t*>(intendedImage_.constData()))
             : QString();
}

bool PagerSession::RecordIntent()
{
  intendedImage_ = ImageBytes(f_.image.outgoing());
  intent_ = 0;
  intentKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  if (PagerRegistry == nullptr)
    return true;
  RegistryEvent started = EventNow(RegistryEvent::Kind::Write, RegistryEvent::Result::Started);
  started.imageWritten = intendedImage_;
  started.key = intentKey_;
  // Recorded now, though this may be the link's tick (after the read
  // ahead of the write): nothing is sent before it is down.
  if (const Outcome recorded = PagerRegistry->Record(started, &intent_); !recorded) {
    if (RegistryRequired) {
      f_.AppendLog(
          Template(QT_TRANSLATE_NOOP("pagerprog",
                                     "The pager registry is required and cannot be used (%1): "
                                     "nothing was sent."))
              .arg(recorded.line));
      return false;
    }
    SayRegistryFailure(recorded.line);
    recordFailure_ = recorded.line;
    return true;
  }
  lastRegistryFailure_.clear();
  host_.RegistryChanged();
  return true;
}

void PagerSession::EndWrite(WriteEnd end)
{
  running_ = Command::None;
  // Failed once the pager had every block: it began storing, and may hold
  // the new settings.
  storedThenFailed_ = writeSent_ && end != WriteEnd::Written && link_->StoreBegun();
  // A write refused by the checks never reached the pager.
  if (end != WriteEnd::Refused) {
    Remember(RegistryEvent::Kind::Write,
             end == WriteEnd::Written ? RegistryEvent::Result::Done
             : storedThenFailed_      ? RegistryEvent::Result::Unsettled
                                      : RegistryEvent::Result::Failed,
             end == WriteEnd::Written || storedThenFailed_);
  }
  // A pager that holds (or may hold) a serial makes it this series' own.
  if (SeriesSerials && (end == WriteEnd::Written || storedThenFailed_))
    if (const QString written = LastWriteSerial(); !written.isEmpty())
      SeriesSerials->insert(written);
  if (storedThenFailed_)
    f_.AppendLog(QStringLiteral(QT_TRANSLATE_NOOP(
        "pagerprog", "Write failed after the pager stored the settings: it may hold "
                     "them; read it to see what it holds.")));
  writeSent_ = false;
  intent_ = 0;
  readImage_.clear();
  host_.WriteCommandEnded(end);
}

RegistryEvent PagerSession::EventNow(RegistryEvent::Kind kind, RegistryEvent::Result result) const
{
  RegistryEvent event;
  event.kind = kind;
  event.result = result;
  event.at = QDateTime::currentDateTimeUtc();
  event.desk = Desk;
  event.cradle = Cradle;
  event.programVersion = ProgramVersion;
  event.firmware = QStringLiteral("%1.%2").arg(LastIdentity.major).arg(LastIdentity.minor);
  event.model = QString::fromUtf8(f_.model->identity.name);
  event.pagerNumber = f_.edit("TxtPagerNumber")->text();
  if (result == RegistryEvent::Result::Failed || result == RegistryEvent::Result::Unsettled)
    event.reason = f_.LastLogLine();
  else if (kind == RegistryEvent::Kind::Write)
    event.reason = WriteNote;
  event.imageRead = readImage_;
  if (kind == RegistryEvent::Kind::Write) {
    event.backupFile = LastBackup;
    for (int n = 1; n <= 8; ++n)
      event.steps[n - 1] = f_.list(QStringLiteral("autoinc%1").arg(n))->currentText().toInt();
  }
  event.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return event;
}

void PagerSession::Remember(RegistryEvent::Kind kind, RegistryEvent::Result result, bool sent)
{
  if (PagerRegistry == nullptr)
    return;
  RegistryEvent event = EventNow(kind, result);
  if (kind == RegistryEvent::Kind::Write) {
    // What the pager may hold now; a write that failed before the pager
    // stored anything leaves what was read.
    if (sent)
      event.imageWritten = intendedImage_;
    if (!intentKey_.isEmpty())
      event.key = intentKey_;
  }
  pending_.push_back({std::move(event), kind == RegistryEvent::Kind::Write ? intent_ : 0});
  // Out of the tick that ended the command: the link never waits on the
  // database.
  if (pending_.size() == 1)
    QTimer::singleShot(0, &recordLater_, [this] { RecordPending(); });
}

void PagerSession::RecordPending()
{
  if (AwaitRegistry)
    AwaitRegistry();
  std::vector<Pending> events;
  events.swap(pending_);
  if (PagerRegistry == nullptr)
    return;
  recordFailure_.clear();
  bool changed = false;
  for (const Pending& p : events) {
    // The registry is a help: a failure is said once, and the work goes on.
    const Outcome recorded = p.intent != 0 ? PagerRegistry->FinishWrite(p.intent, p.event)
                                           : PagerRegistry->Record(p.event);
    if (!recorded) {
      SayRegistryFailure(recorded.line);
      // Kept on this desk until the registry answers; only an event kept
      // nowhere is a record lost.
      if (const Outcome kept = PagerOutbox ? PagerOutbox->Add(PagerRegistry->Path(), p.event)
                                           : Outcome::Failure(recorded.line);
          !kept)
        recordFailure_ = recorded.line;
      else
        f_.AppendLog(
            Template(QT_TRANSLATE_NOOP("pagerprog",
                                       "The record waits in the outbox %1 until the pager registry "
                                       "answers again."))
                .arg(PagerOutbox->Path()));
    } else {
      lastRegistryFailure_.clear();
      changed = true;
    }
  }
  if (changed)
    host_.RegistryChanged();
}

void PagerSession::DeliverOutbox()
{
  if (PagerOutbox == nullptr)
    return;
  if (const Outcome done = PagerOutbox->DeliverWaiting(
          *PagerRegistry, [this](const QString& line) { f_.AppendLog(line); });
      !done)
    SayRegistryFailure(done.line);
}

void PagerSession::LinkNotice(LogMessage message)
{
  f_.AppendLog(LogMessages[message]);
}

void PagerSession::LinkLine(const QString& line)
{
  f_.AppendLog(line);
}

void PagerSession::PagerAvailable(bool available)
{
  host_.SetTransferMenus(available);
}

void PagerSession::TransferBusy(bool busy)
{
  auto* progress = static_cast<QProgressBar*>(f_.widget("ProgressBar1"));
  if (busy) {
    progress->setMaximum(kBlocks);
    progress->setValue(0);
  }
  progress->setVisible(busy);
  f_.widget("read_write_stop")->setVisible(busy);
  f_.widget("LblInfoRWPager")->setVisible(busy);
  host_.SetTransferMenus(!busy);
  host_.SetMainMenus(!busy);
  f_.TransferRunning = busy;
}

void PagerSession::TransferProgress(int blocksDone)
{
  static_cast<QProgressBar*>(f_.widget("ProgressBar1"))->setValue(blocksDone);
  const TransferStep step = link_->State() == LinkStates::Writing ? TransferStep::Writing
                            : running_ == Command::Write          ? TransferStep::ReadingBeforeWrite
                                                                  : TransferStep::Reading;
  host_.TransferProgress(step, blocksDone);
}

void PagerSession::FirmwareReported(uint8_t identity, uint8_t major, uint8_t minor)
{
  LastIdentity = {identity, major, minor};
  // An unknown model's version numbers mean nothing to any model's rules.
  const PagerModel* model = ModelOfIdentity(identity);
  if (model == nullptr)
    return;
  f_.model = model;
  f_.PagerFirmwareMajor = major;
  f_.PagerFirmwareMinor = minor;
}

void PagerSession::PagerAccepted()
{
  AdaptToPager(f_);
  host_.SetTransferMenus(true);
  PagerJustConnected = true;
}

void PagerSession::WriteAfterRead(ReadResult result)
{
  if (ReadForBackup) {
    // A damaged pager may not read back whole; the repair goes on, and an
    // image with bad check values is kept as it was read.
    if (result == ReadResult::Failed)
      f_.AppendLog(BackupText::NoBackup.arg(BackupText::ReadFailed));
    else if (!KeepBackup())
      return EndWrite(WriteEnd::NoBackup);
    // The hardware is the form's; a serial kept is still the pager's own,
    // when the pager could be read.
    if (result != ReadResult::Failed)
      KeepPagersSerial();
    WriteToPagerClick();
    return;
  }
  if (!KeepBackup())
    return EndWrite(WriteEnd::NoBackup);
  // Only the pager's hardware is taken over (and its serial, when kept);
  // the write goes on.
  TakeHardwareSettings(f_);
  KeepPagersSerial();
  WriteToPagerClick();
}

void PagerSession::KeepPagersSerial()
{
  if (const QString held = SerialOf(f_.image.incoming()); KeepSerial && !held.isEmpty())
    tk::SetText(f_.edit("serial"), held);
}

void PagerSession::ReadFinished(ReadResult result)
{
  if (ReadForWrite && result != ReadResult::Ok) {
    ReadForWrite = false;
    return EndWrite(WriteEnd::ReadFailed);
  }
  if (ReadForBackup || ReadForWrite) {
    // The backup, the checks, the registry's guard and the record of the
    // write's start, where the host has them run: a host of several links
    // keeps files and the registry out of the links' tick.
    host_.ContinueWrite([this, result] {
      // Stopped, or the cradle gone, in between: nothing more to do.
      if (running_ == Command::Write && (ReadForBackup || ReadForWrite))
        WriteAfterRead(result);
    });
    return;
  }
  if (result != ReadResult::Ok)
    return EndRead(result);
  DecodeAsRead(f_);
  host_.SettingsMatchPager();
  EndRead(result);
}

bool PagerSession::KeepBackup()
{
  LastBackup.clear();
  const Outcome kept =
      SavePagerBackup(BackupDirectory, f_.image.incoming(), f_.edit("TxtPagerNumber")->text(),
                      QDateTime::currentDateTimeUtc(), &LastBackup);
  f_.AppendLog(kept.line);
  readImage_ = ImageBytes(f_.image.incoming());
  if (!kept) {
    // Nothing has been sent: the pager keeps what it had.
    ReadForWrite = false;
    ReadForBackup = false;
  }
  return kept.ok;
}

void PagerSession::WriteFinished(bool ok)
{
  if (!ok) {
    ReadForWrite = false;
    return EndWrite(WriteEnd::WriteFailed);
  }
  host_.SettingsMatchPager();
  EndWrite(WriteEnd::Written);
}

void AdaptToPager(Fields& f)
{
  if (f.model->firmwareRules != nullptr)
    f.model->firmwareRules(f);
  Method28aClick(f);
}

Outcome BuildWriteImage(Fields& f)
{
  channelfreqExit(f);
  std::fill_n(f.image.outgoing(), imagemap::kImageSize, uint8_t(0));
  Outcome encoded = EncodeImage(f);
  if (encoded)
    SealOutgoingImage(f.image);
  return encoded;
}

void DecodeAsRead(Fields& f)
{
  DecodeImage(f, f.PagerFirmwareMajor);
  channelfreqExit(f);
  msgtypeChange(f);
  PadAllAddresses(f);
}
