#pragma once

// Key filters: each sees one typed character (control characters and
// shortcuts never reach it) and drops it by making it a null character.

class Fields;
class QChar;

// Digits only; a dropped key logs "Number keys and backspace only".
void LengthKeyPress(Fields& f, QChar& key);
// Hexadecimal digits; a dropped key logs "0-9, A-F and backspace only".
void TonePatternKeyPress(Fields& f, QChar& key);
// Letters and digits; a dropped key logs "0-9, A-Z, a-z and backspace only".
void SerialKeyPress(Fields& f, QChar& key);
// Hexadecimal digits and x; nothing logged.
void HexKeyPress(Fields& f, QChar& key);
// Digits; the third digit is put at the end followed by the decimal
// separator, wherever the caret was. Nothing logged.
void channelfreqKeyPress(Fields& f, QChar& key);
