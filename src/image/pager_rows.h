#pragma once

// Who a pager image says it is: its serial and its eight address rows,
// read from the bytes alone (no form, no widgets), for everyone who must
// know (the registry, the series, the session's guard).

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct AddressRow {
  int row = 0; // 1..8
  uint32_t address = 0;
  bool enabled = false;
  int step = 0;        // the series' auto-increment step; no image holds it
  QString messageType; // "Private" or "Public"
  QString name;        // the address name, up to 16 characters
};

// The serial setting (8 characters) of a 1024-byte image.
QString SerialOf(const uint8_t* image);
// The eight rows of a 1024-byte image, with the steps a series used.
std::vector<AddressRow> AddressRowsOf(const uint8_t* image, const std::array<int, 8>& steps = {});
