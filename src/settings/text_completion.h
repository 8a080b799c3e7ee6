#pragma once

// Completion of fixed-width texts on leaving a field.

class QChar;
class QLineEdit;
class Fields;

enum class PadSide { Front, End };

// Adds the fill character one at a time (each a change of the text) until
// the text is as long as the field's maximum length; a longer text stays.
void PadToMaxLength(QLineEdit* edit, QChar fill, PadSide side);

// Tone patterns and the passcode: zeros at the end.
void FixedCodeExit(QLineEdit* edit);
// Folder titles, hello message, serial number, OTA kill message: spaces at
// the end.
void FixedStringExit(QLineEdit* edit);
