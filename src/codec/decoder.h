#pragma once

class Fields;
class QCheckBox;
class QLineEdit;

// Sets every stored setting from the outgoing image, in a fixed order and
// through the same paths a user takes, so each field's rule reacts as it
// does to typing and clicking. version: firmware major version of the
// image's pager; it decides where the out-of-range delay is read.
void DecodeImage(Fields& f, int version);

// Takes the pager's own hardware settings from the outgoing image into the
// fields, so that a write gives them back as the pager had them. A contrast
// the user has unlocked stays as it is.
void TakeHardwareSettings(Fields& f);

// Sets the box from one bit (0 = least significant) of an image byte.
void ShowCheckValues(Fields& f, QCheckBox* box, int position, int bit);
// A 16-byte name: empty when its first byte is 0, else up to the first zero.
void FillText(Fields& f, QLineEdit* field, int position, int width);
