#pragma once

// Range corrections of numeric fields, run on leaving them and again by the
// save, write and import paths. A text that is no number raises the
// conversion error; the rules below that return false found a field empty,
// logged it and put the focus there, and the path that ran them stops.

class Fields;

// `contrast` into 1..63; false when empty.
bool ContrastExit(Fields& f);
// On every change of `lcdholdtime`: at most 255; the LCD on and off times
// are usable only while it is 0.
void LcdHoldTimeChange(Fields& f);
// Leaving `lcdholdtime` empty is reported.
void LcdHoldTimeExit(Fields& f);
// `rangetime`: empty becomes 30; at most 255 for firmware below 3.
void RangeTimeExit(Fields& f);
// BS1 into 2..61, BS3 into 3..62, and BS1 below BS3: leaving `bs1` lowers
// BS1, leaving `bs3` raises BS3. False when either is empty.
bool Bs1Exit(Fields& f);
bool Bs3Exit(Fields& f);
// Completes the frequency to nine characters, stores its synthesiser words
// in the outgoing image and shows the frequency they give.
void channelfreqExit(Fields& f);
