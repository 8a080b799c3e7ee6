#pragma once

// Message types and the sixteen public folders: two chains of eight that
// share 99 message slots. Folders k = 0..15.

#include <cstdint>

class Fields;

// Folders are available only while some row in use is public.
void msgtypeChange(Fields& f);
// How far the lengths of the checked folders exceed 99 (0 when they do not).
uint64_t TotalLengthExcess(const Fields& f);
// `pubboxactKClick`: runs on every change of folder k's checked state.
void pubboxactClick(Fields& f, int k);
// Leaving the length field of folder k.
void pubboxlengthExit(Fields& f, int k);
