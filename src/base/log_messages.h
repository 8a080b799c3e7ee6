#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The fixed English texts of the message log, by their fixed numbers.
// Nothing else in the program spells a log text.
enum LogMessage : int {
  MsgCradleDisconnected = 0,
  MsgCradleConnected = 1,
  MsgFileCorrupted = 2,
  MsgLoadedDataFrom = 3,
  MsgLoadFailed = 4,
  MsgSavedDataTo = 5,
  MsgSaveFailed = 6,
  MsgReadDataFromPager = 7,
  MsgWriteToPager = 8,
  MsgAddressInvalid = 9,
  MsgFolderTrimmed = 10,
  MsgFolderRefused = 11,
  MsgFoldersOver99 = 12,
  MsgNumberKeysOnly = 13,
  MsgLengthOneOrGreater = 14,
  MsgHexKeysOnly = 15,
  MsgEnterValidNumber = 16,
  MsgAtoFOnly = 17,
  MsgAlnumKeysOnly = 18,
  MsgPagerConnected = 19,
  MsgFirmwareTooNew = 20,
  MsgUnsupportedPager = 21,
  MsgCommunicationError = 22,
  MsgWritingEeprom = 23,
  MsgWriteSucceeded = 24,
  MsgCannotWrite = 25,
  MsgVerifySucceeded = 26,
  MsgVerifyFailed = 27,
  MsgCannotConnect = 28,
  MsgReadOk = 29,
  MsgReadBadChecksum = 30,
  MsgReadTimedOut = 31,
  MsgReadFailed = 32,
  MsgWriteCompleted = 33,
  MsgWriteTimedOut = 34,
  MsgWriteFailed = 35,
  MsgCancelled = 36,
  MsgPagerDisconnected = 37,
  MsgAddressUsed = 38,
  MsgWritingPagerNotice = 39,
  MsgReadingPagerNotice = 40,
  LogMessageCount = 41
};

extern const std::array<QString, LogMessageCount> LogMessages;

// Help > About, and the first line of every run.
inline constexpr const char* AboutText = "M61QX/M62QX XWQ V4.0D (English)";
// Application title and window caption.
inline constexpr const char* AppTitle = "M61QX/M62QX Customer Programmer (Vodoreruze)";

// Text 9 with its placeholder replaced by the 1-based row number.
QString AddressInvalidText(int row);

// Lines of our own beside the fixed texts: why a port or a file cannot be
// opened, the backup before a write, a transfer given up on a busy line, the
// link trace.
namespace PortText {
// %1 the device, %2 its group.
inline const QString PermissionDenied = QStringLiteral(QT_TRANSLATE_NOOP(
    "pagerprog",
    "Cannot open %1: permission denied. Its group is %2: add your user to it, or install the "
    "udev rule that comes with pagerprog."));
// %1 the device, which only its owner may read and write.
inline const QString OwnerOnly = QStringLiteral(QT_TRANSLATE_NOOP(
    "pagerprog",
    "Cannot open %1: permission denied. Only its owner may open it: install the udev rule that "
    "comes with pagerprog, then plug the cradle in again."));
// %1 the device: the rule is installed, but the device was made before it
// (or before the user sat down at the desk).
inline const QString ReplugForRule = QStringLiteral(QT_TRANSLATE_NOOP(
    "pagerprog",
    "Cannot open %1: permission denied. The udev rule of pagerprog is installed and acts when "
    "the cradle is plugged in: plug it in again."));
inline const QString InUse = QStringLiteral(
    QT_TRANSLATE_NOOP("pagerprog", "Cannot open %1: it is in use by another program."));
// %1 the device: a PL2303 adapter the udev rule did not mark as a cradle.
inline const QString NotMarked = QStringLiteral(QT_TRANSLATE_NOOP(
    "pagerprog",
    "The PL2303 adapter on %1 is not probed: pagerprog's udev rule has not marked it as a "
    "cradle. Install the rule and plug the adapter in again, or name the port "
    "(PAGERPROG_EXTRA_PORTS, or pagerprog-cli --port)."));
// %2 the holder, as Holder gives it.
inline const QString InUseBy = QStringLiteral(
    QT_TRANSLATE_NOOP("pagerprog", "Cannot open %1: it is in use by another program: %2."));
inline const QString Holder = QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "%1 (process %2)"));
// %2 the system's message.
inline const QString OtherFailure =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Cannot open %1: %2."));
} // namespace PortText

namespace FileText {
// After "Load failed", or alone for a file of a kind this program does not
// read: %1 the file, %2 why.
inline const QString CannotLoad =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Cannot load %1: %2."));
inline const QString NotASettingsFile =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "not a .bin, .eep or .csv file"));
// A recent file moved or deleted since it was opened or saved.
inline const QString NoLongerThere =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "the file is no longer there"));
} // namespace FileText

namespace BackupText {
// %1 the file.
inline const QString Saved =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Backup of the pager saved to %1"));
// %1 the folder, %2 the reason. The write does not start.
inline const QString NotWritten = QStringLiteral(QT_TRANSLATE_NOOP(
    "pagerprog", "Write aborted: the backup of the pager could not be saved in %1 (%2)."));
// A repair write goes on without a backup; %1 the reason.
inline const QString NoBackup =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "No backup: %1. The write goes on."));
inline const QString ReadFailed =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "the pager could not be read"));
// %1 the folder: File > Open backup folder where no file manager starts.
inline const QString CannotShowFolder = QStringLiteral(
    QT_TRANSLATE_NOOP("pagerprog", "No file manager could show the backups: they are in %1"));
} // namespace BackupText

namespace LinkText {
// A transfer given up on a line whose bytes never paused long enough for a
// time-out; %1 the seconds waited. The time-out line follows.
inline const QString NeverSilent = QStringLiteral(QT_TRANSLATE_NOOP(
    "pagerprog",
    "No answer from the pager for %1 s, though the line from the cradle never fell silent: "
    "something keeps sending on it (a faulty adapter, or another device on the port)."));
} // namespace LinkText

namespace TraceText {
// %1 the file.
inline const QString Recording =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Recording the link trace in %1"));
inline const QString Stopped =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Link trace stopped."));
// %1 the file, %2 the reason.
inline const QString Failed =
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Link trace stopped: cannot write %1 (%2)."));
} // namespace TraceText

// The templates the texts above are filled in from, and the fixed texts a
// file name follows, for their translation in the window's log.
QStringList LogTemplates();
QStringList LogPrefixes();
