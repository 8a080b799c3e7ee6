#pragma once

class Fields;

// Reads `channelfreq` (in the user's locale), `channelspace` and `pll`, and
// writes the synthesiser words into the outgoing image: byte 256 but its
// chip bits 3..2, and bytes 257..261. A frequency that is no number raises
// the conversion error.
void EncodeChannelFrequency(Fields& f);
// Sets `channelfreq` to the frequency that bytes 256..259 of the outgoing
// image produce with the chip of `pll`.
void DecodeChannelFrequency(Fields& f);
