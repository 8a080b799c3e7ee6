/*
 * Holds the fixed English log texts and hands out those that carry arguments, so that Shown can
 * translate a finished line. The log line itself stays English. Shown first looks it up whole,
 * then matches it against the templates and prefixes listed here, which it registers on its first
 * need of them.
 */
#include "base/log_messages.h"

// An entry's position is its LogMessage number, so the two change together: MsgAddressInvalid is
// 9, the tenth entry. Too few entries would still compile and leave empty strings at the end.
// QT_TRANSLATE_NOOP only marks a text for lupdate and leaves it English; its context must equal
// kTextContext for Shown to find the translation.
const std::array<QString, LogMessageCount> LogMessages = {
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Vodoreruze disconnected.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Vodoreruze connected.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "File corrupted.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Loaded data from ")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Load failed")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Saved data to ")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Save failed")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Read data from pager")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Write to Pager...")),
    QStringLiteral(QT_TRANSLATE_NOOP(
        "pagerprog", "Address [%i] is invalid. It should be within 8-2007663; 2007672-2045055; "
                     "2045064-2097143.")),
    QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "Out of total length 99, trim down the length automatic")),
    QStringLiteral(QT_TRANSLATE_NOOP(
        "pagerprog", "Total length already reached max. 99. This mailbox cannot be enabled.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog",
                                     "Total number of public messages is over 99. Write aborted.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Number keys and backspace only")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Length should be one or greater.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "0-9, A-F and backspace only")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Please enter a valid number!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "A-F and backspace only")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "0-9, A-Z, a-z and backspace only")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Pager connected.")),
    QStringLiteral(QT_TRANSLATE_NOOP(
        "pagerprog", "Pager firmware too new. Please obtain a new version of this software.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Unsupported pager!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Communication error!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Writing eeprom, please wait...")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Write eeprom succeeded!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Cannot write eeprom!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Verify eeprom succeeded!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Verify eeprom failed!")),
    QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "Cannot connect pager. Please check the connection.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Read eeprom OK!")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Read eeprom: incorrect checksum!")),
    QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "Read command timed out. Please check the connection.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Read eeprom failed.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Write eeprom completed.")),
    QStringLiteral(
        QT_TRANSLATE_NOOP("pagerprog", "Write command timed out. Please check the connection.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Write eeprom failed.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Operation cancelled.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Pager disconnected.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Address has already been used.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Writing pager. Do not remove.")),
    QStringLiteral(QT_TRANSLATE_NOOP("pagerprog", "Reading pager. Do not remove.")),
};

QString AddressInvalidText(int row)
{
  // A copy, so the shared text keeps its placeholder. QString::arg does not know %i, hence the
  // replace: row 3 gives "Address [3] is invalid...", from which Shown takes the 3 back.
  QString text = LogMessages[MsgAddressInvalid];
  return text.replace(QStringLiteral("%i"), QString::number(row));
}

// Texts with placeholders only, since a fixed one is found whole. The order here does not rank
// them: Add sorts by length, longest first. "Cannot open /dev/ttyUSB0: it is in use by another
// program." fits both InUse and OtherFailure, and the longer InUse wins.
QStringList LogTemplates()
{
  return {LogMessages[MsgAddressInvalid],
          PortText::PermissionDenied,
          PortText::OwnerOnly,
          PortText::ReplugForRule,
          PortText::InUse,
          PortText::NotMarked,
          PortText::InUseBy,
          PortText::Holder,
          PortText::OtherFailure,
          FileText::CannotLoad,
          BackupText::Saved,
          BackupText::NotWritten,
          BackupText::NoBackup,
          BackupText::CannotShowFolder,
          LinkText::NeverSilent,
          TraceText::Recording,
          TraceText::Failed};
}

// These have no placeholder: whatever follows the prefix is kept untranslated. "Saved data to
// /tmp/a.bin" becomes the translated prefix and then /tmp/a.bin, so a translation needs its own
// trailing space.
QStringList LogPrefixes()
{
  return {LogMessages[MsgLoadedDataFrom], LogMessages[MsgSavedDataTo]};
}
