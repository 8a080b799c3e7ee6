#pragma once

#include <QString>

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
