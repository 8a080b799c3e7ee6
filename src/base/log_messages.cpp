/*
 * Holds the wording of the log as one constant table, which callers index with the LogMessage
 * numbers. Most entries are complete lines, while a few, such as "Saved data to ", end in a space
 * so that a caller can append to them. One entry carries a placeholder, and the function below the
 * table fills it in.
 */
#include "base/log_messages.h"

// Position is the only link between a text and its number: "File corrupted." is third, so it
// answers to 2. Insert or move an entry only together with the enum. A missing entry still
// compiles and leaves an empty string at the end.
const std::array<QString, LogMessageCount> LogMessages = {
    QStringLiteral("Vodoreruze disconnected."),
    QStringLiteral("Vodoreruze connected."),
    QStringLiteral("File corrupted."),
    QStringLiteral("Loaded data from "),
    QStringLiteral("Load failed"),
    QStringLiteral("Saved data to "),
    QStringLiteral("Save failed"),
    QStringLiteral("Read data from pager"),
    QStringLiteral("Write to Pager..."),
    QStringLiteral("Address [%i] is invalid. It should be within 8-2007663; 2007672-2045055; "
                   "2045064-2097143."),
    QStringLiteral("Out of total length 99, trim down the length automatic"),
    QStringLiteral("Total length already reached max. 99. This mailbox cannot be enabled."),
    QStringLiteral("Total number of public messages is over 99. Write aborted."),
    QStringLiteral("Number keys and backspace only"),
    QStringLiteral("Length should be one or greater."),
    QStringLiteral("0-9, A-F and backspace only"),
    QStringLiteral("Please enter a valid number!"),
    QStringLiteral("A-F and backspace only"),
    QStringLiteral("0-9, A-Z, a-z and backspace only"),
    QStringLiteral("Pager connected."),
    QStringLiteral("Pager firmware too new. Please obtain a new version of this software."),
    QStringLiteral("Unsupported pager!"),
    QStringLiteral("Communication error!"),
    QStringLiteral("Writing eeprom, please wait..."),
    QStringLiteral("Write eeprom succeeded!"),
    QStringLiteral("Cannot write eeprom!"),
    QStringLiteral("Verify eeprom succeeded!"),
    QStringLiteral("Verify eeprom failed!"),
    QStringLiteral("Cannot connect pager. Please check the connection."),
    QStringLiteral("Read eeprom OK!"),
    QStringLiteral("Read eeprom: incorrect checksum!"),
    QStringLiteral("Read command timed out. Please check the connection."),
    QStringLiteral("Read eeprom failed."),
    QStringLiteral("Write eeprom completed."),
    QStringLiteral("Write command timed out. Please check the connection."),
    QStringLiteral("Write eeprom failed."),
    QStringLiteral("Operation cancelled."),
    QStringLiteral("Pager disconnected."),
    QStringLiteral("Address has already been used."),
    QStringLiteral("Writing pager. Do not remove."),
    QStringLiteral("Reading pager. Do not remove."),
};

QString AddressInvalidText(int row)
{
  // Works on a copy, because replace() edits in place and the table is const.
  QString text = LogMessages[MsgAddressInvalid];
  // QString::arg() knows only numbered markers such as %1, so %i is swapped as plain text; row 3
  // gives "Address [3] is invalid."
  return text.replace(QStringLiteral("%i"), QString::number(row));
}
