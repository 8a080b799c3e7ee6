#pragma once

// Rules of the eight address rows: permitted addresses and their frame
// numbers, completion to seven digits, duplicates, the row switch, the
// tone-name fields and the urgent-call columns. Rows n = 1..8, tones t = 0..3.

class Fields;
class QLineEdit;

// True when the address text is a number within a permitted range. A text
// that is no number is refused like an address out of range.
bool AddressInRange(const QLineEdit* edit);
// On every change of address n: the frame number, or the invalid-address
// line and an empty frame field.
void AddressChange(Fields& f, int n);
// Puts zeros in front until the text is as long as the field's maximum,
// one change of the text per zero.
void FixedNumberExit(QLineEdit* edit);
// FixedNumberExit on address1 .. address8, in that order.
void PadAllAddresses(Fields& f);
// True when no two of the eight address texts are equal.
bool AddressesUnique(const Fields& f);
// Leaving address n: completes it and reports a duplicate.
void AddressExit(Fields& f, int n);
// The row switch `addrNenClick`: the row follows its check box.
void AddrEnClick(Fields& f, int n);
// `addrNformatXChange`: the tone's name is editable only for "Alpha".
void AddrFormatChange(Fields& f, int n, int t);
// Shows the per-tone urgent-call boxes and their column labels while
// `method28a` is checked, the single urgent-call tone selector otherwise.
// Only visibility changes.
void Method28aClick(Fields& f);
