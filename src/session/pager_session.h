#pragma once

// A pager in the cradle as the settings form sees it: the read and write
// commands with their checks, the read that comes before every write, and
// what the link reports shown in the form (log, progress, busy notice) and
// passed to whoever holds the menus.

#include "base/outcome.h"
#include "link/pager_link.h"
#include "registry/outbox.h"
#include "registry/registry.h"
#include "settings/pager_model.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class Fields;

// Which transfer runs, for whoever shows its progress.
enum class TransferStep : uint8_t {
  Reading,            // the read command
  ReadingBeforeWrite, // the read a write starts with, for its backup
  Writing,
};

// How a write command ended.
enum class WriteEnd : uint8_t {
  Written,     // the pager stored and verified the image
  Refused,     // the form's checks refused the settings: nothing was sent
  NoBackup,    // the pager's memory could not be kept: nothing was written
  ReadFailed,  // the read ahead of the write failed (a time-out, the pager out)
  WriteFailed, // the write failed: time-out, pager out, store or verify failed
  Stopped,     // Stop, or the cradle gone
};

// An address of the image about to be written that another pager holds,
// by the registry.
struct HeldAddress {
  uint32_t address = 0;
  AddressHolder holder;
};
// "Address 2004000 is on pager SN12AB34 (written 2026-12-01 at desk-2)."
QString HeldAddressText(const HeldAddress& held);

// What the session needs from the program around it (the main window, or
// the command line).
class SessionHost {
public:
  virtual ~SessionHost() = default;
  // Whether the read and write commands are available.
  virtual void SetTransferMenus(bool on) = 0;
  // Whether the file and help commands are available.
  virtual void SetMainMenus(bool on) = 0;
  // Help > Repair: write the form's own hardware settings, no read first.
  virtual bool RepairTicked() const = 0;
  // The form now holds what the pager holds: read into it or written from
  // it (a window clears its modified mark).
  virtual void SettingsMatchPager() {}
  // Blocks done of the running transfer, of kBlocks.
  virtual void TransferProgress(TransferStep /*step*/, int /*blocksDone*/) {}
  // The read command ended: Failed also when it was stopped.
  virtual void ReadCommandEnded(ReadResult /*result*/) {}
  // The write command ended, its read ahead included.
  virtual void WriteCommandEnded(WriteEnd /*end*/) {}
  // Before a write sends anything: addresses of the image that other
  // pagers hold. True writes them anyway, marked shared; false refuses the
  // write with nothing sent.
  virtual bool MayWriteHeldAddresses(const std::vector<HeldAddress>& /*held*/) { return false; }
  // Records reached the registry (a view of it may show them).
  virtual void RegistryChanged() {}
  // The registry's guard refused the write with nothing sent, for a reason
  // the user must act on (a serial another pager holds); also logged.
  virtual void WriteRefused(const QString& /*why*/) {}
  // The rest of a write once the read ahead of it has ended (the backup,
  // the checks, the registry's guard, the record of its start and the
  // first block): now, within the link's tick, or later, by a host that
  // ticks several links and keeps files and the registry out of their
  // ticks.
  virtual void ContinueWrite(const std::function<void()>& rest) { rest(); }
};

class PagerSession : public LinkEvents {
public:
  PagerSession(Fields& f, SessionHost& host);
  // The link reports here; it is made after the session.
  // The link it drives, told to accept every model known.
  void SetLink(PagerLink& link)
  {
    link_ = &link;
    link.SetModels(ModelIdentities());
  }
  PagerLink& link() { return *link_; }

  // "&Read_From_Pager": the pager's image into the form.
  void ReadFromPagerClick();
  // "&Write_To_Pager": the form's settings into the pager, after the checks
  // and, unless repairing, a read that takes over the pager's hardware.
  void WriteToPagerClick();
  // The busy display's Stop button.
  void read_write_stopClick();

  // A read runs ahead of the write it belongs to.
  bool ReadForWrite = false;
  // Repairing: the read ahead of the write is for the backup only.
  bool ReadForBackup = false;
  // Where the pager's memory is kept before each write, and the file the
  // last write's backup went to (empty when it made none).
  QString BackupDirectory;
  QString LastBackup;
  // The first write after a pager was accepted numbers it.
  bool PagerJustConnected = false;
  // Serials that tell pagers apart: each new pager's serial moved on by
  // SerialStep like the pager number (0: off; a serial of digits only), or
  // the serial the pager holds kept, taken over with its hardware settings.
  int SerialStep = 0;
  bool KeepSerial = false;
  // What the last identity frame carried, supported or not (code -1: none
  // yet).
  struct Identity {
    int code = -1;
    int major = 0;
    int minor = 0;
  };
  Identity LastIdentity;

  // The registry each successful read and each write that reached the
  // pager is recorded in (none: nothing is recorded), and the desk and
  // program named in the records. Recording waits until the link's tick is
  // over; RecordPending records what waits at once (a command line before
  // it ends).
  Registry* PagerRegistry = nullptr;
  // Where what the registry could not take waits until it answers again
  // (none: such an event is said and lost to the registry).
  Outbox* PagerOutbox = nullptr;
  // Waits for a registry still being opened (the window opens it on a
  // thread of its own), before the guard and before recording.
  std::function<void()> AwaitRegistry;
  QString Desk;
  // The cradle the records name ("2 ttyUSB1"; empty: the one cradle).
  QString Cradle;
  // The series this session writes for: its own reservations are no
  // conflict to the guard (empty: none).
  QString SeriesId;
  // The serials the series has written so far, shared by its cradles: a
  // pager showing one of them, its serial kept, would be a second pager
  // of that serial (pagers out of the box all alike).
  std::shared_ptr<std::set<QString>> SeriesSerials;
  QString ProgramVersion;
  // Said in the records of the writes (a replacement names the pager it
  // replaces).
  QString WriteNote;
  void RecordPending();
  // With the registry required, a write whose guard or record cannot run
  // is refused before anything is sent. RegistryProblem says why there is
  // no registry (the opening's failure), for that refusal.
  bool RegistryRequired = false;
  QString RegistryProblem;
  // Why the last record could not be made; empty when it was.
  const QString& RecordFailure() const { return recordFailure_; }
  // The key the last write's record was made with (empty: none was
  // started), for a journal line naming the same event.
  const QString& LastWriteKey() const { return intentKey_; }
  // The serial the last write sent (empty: it sent nothing).
  QString LastWriteSerial() const;
  // The last write failed after the pager began storing: it may hold the
  // new settings, so its set is not for another pager.
  bool WriteMayHaveStored() const { return storedThenFailed_; }
  // The last write was refused, nothing sent, because addresses of its set
  // are on other pagers (or reserved for them): another set may go.
  bool WriteRefusedForHeldAddresses() const { return refusedHeld_; }

  void LinkNotice(LogMessage message) override;
  void LinkLine(const QString& line) override;
  void PagerAvailable(bool available) override;
  void TransferBusy(bool busy) override;
  void TransferProgress(int blocksDone) override;
  void FirmwareReported(uint8_t identity, uint8_t major, uint8_t minor) override;
  void PagerAccepted() override;
  void ReadFinished(ReadResult result) override;
  void WriteFinished(bool ok) override;

private:
  enum class Command : uint8_t { None, Read, Write };

  bool refusedHeld_ = false;
  // The pager's image into the incoming half, for either command.
  void StartRead();
  // The command ends: the host hears how.
  void EndRead(ReadResult result);
  void EndWrite(WriteEnd end);
  // The pager's image as read, kept before the write; false (the reason
  // logged) when it could not be kept.
  bool KeepBackup();
  // A write's read ahead has ended: the backup, the hardware taken over,
  // and the write itself.
  void WriteAfterRead(ReadResult result);
  // With KeepSerial, the serial field takes the one the pager was read with.
  void KeepPagersSerial();

  // The registry's address guard, before a write sends anything: false
  // when the host refuses to write addresses other pagers hold, or when
  // the registry is required and cannot be used.
  bool GuardAddresses();
  // A registry failure said once while it lasts.
  void SayRegistryFailure(const QString& line);
  // What waits in the outbox, recorded now that the registry answers.
  void DeliverOutbox();
  // Moves the serial on by SerialStep; false (the reason logged) when it
  // is not all digits or would outgrow its eight.
  bool StepSerial();
  // A record for the registry, made as the command ends.
  void Remember(RegistryEvent::Kind kind, RegistryEvent::Result result, bool sent);
  RegistryEvent EventNow(RegistryEvent::Kind kind, RegistryEvent::Result result) const;
  // The write's intent, recorded before its first block goes out: from
  // then on the registry holds its set for this pager, whatever happens.
  // False (said) when it must be and cannot be.
  bool RecordIntent();

  Fields& f_;
  SessionHost& host_;
  // The pager's image as the last read left it (before a write: the backup).
  QByteArray readImage_;
  // Events to record once the tick is over; `intent` names the started
  // write an ending belongs to (0: a new event).
  struct Pending {
    RegistryEvent event;
    qint64 intent = 0;
  };
  std::vector<Pending> pending_;
  qint64 intent_ = 0;
  QString intentKey_;
  QByteArray intendedImage_; // what the write sends, kept past the link's clearing
  bool writeSent_ = false;
  bool storedThenFailed_ = false;
  QString lastRegistryFailure_;
  QString recordFailure_;
  // Owns the deferred recording, so that none runs after the session.
  QObject recordLater_;
  PagerLink* link_ = nullptr;
  Command running_ = Command::None;
};

// The steps a pager's arrival, a read and a write take with the fields, for
// the session and for a caller that compares as they would (verify).
//
// What an accepted pager's identity does: the firmware adaptation of the
// fields (from PagerFirmwareMajor and Minor) and the urgent-call option.
void AdaptToPager(Fields& f);
// The image a write sends, in the outgoing half: the frequency made whole
// (a menu command does not leave the field, and the words must not change
// after sealing), the fields encoded, the check values added. Fails as the
// encoder does; a number that is no number throws its conversion error.
Outcome BuildWriteImage(Fields& f);
// The fields from the outgoing image as a plain read takes it in, every
// dependent field following.
void DecodeAsRead(Fields& f);
