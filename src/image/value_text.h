#pragma once

// Conversions between field texts and image bytes. Texts are single bytes,
// Latin-1 both ways, so every byte of an image survives a load and a save; a
// character with no single byte is stored as "?".

#include "image/image_map.h"

#include <QString>

#include <array>
#include <cstdint>

// Two bytes as four upper-case hexadecimal digits, high nibble first.
QString BytesToHex(uint8_t high, uint8_t low);
// Four hexadecimal characters as two bytes; any other or missing character
// counts as C ("FF" gives FF CC).
std::array<uint8_t, 2> HexToBytes(const QString& text);
// 0..15 for a hexadecimal digit, 32 for anything else.
int HexDigitValue(QChar c);
// "0x" and hexadecimal digits (the first character is not examined), or
// decimal digits; anything else is 0. Keeps the low bits of a long number.
uint32_t ParseByteText(const QString& text);
// "0x" and the byte in upper-case hexadecimal, two digits at least.
QString ByteText(uint8_t value);

// The text stored at a run of bytes: up to the first zero byte, at most
// maxLength characters.
QString StoredText(const uint8_t* image, imagemap::Bytes at, int maxLength);
// Stores the text's first characters in the run, zero bytes after them.
void StoreText(uint8_t* image, imagemap::Bytes at, const QString& text);
