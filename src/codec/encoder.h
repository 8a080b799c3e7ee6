#pragma once

#include "base/outcome.h"

#include <cstdint>

class Fields;
class QCheckBox;
class QLineEdit;

// Builds bytes 1..1019 of the outgoing image from the fields. The caller has
// zeroed the image, sets byte 0 where it needs it and seals the image after.
// Pads the fixed-width texts and corrects the out-of-range delay on the way.
// Fails, with the reason logged and returned, when the public folders
// cannot be stored: more than 99 slots in all, or a checked folder of no
// length.
Outcome EncodeImage(Fields& f);

// Sets bit `bit` of the byte when the box is checked; an unchecked box at
// bit 0 clears the byte.
void GetCheckValues(Fields& f, const QCheckBox* box, int position, int bit);
// Up to `width` characters of the field at position, then a zero byte.
void GetTextValues(Fields& f, const QLineEdit* field, int position, int width);
