#pragma once

// Where every value stands in the settings CSV file, shared by the export
// and the import. Lines and columns count from 1.

#include "settings/pager_model.h"

#include <QString>

#include <vector>

namespace csv {

inline constexpr int kLines = 83;
inline constexpr int kPaddedColumns = 14; // lines 1..42

// Address row n = 1..8 and its name row.
constexpr int AddressLine(int n)
{
  return 1 + 2 * n;
}
constexpr int NameLine(int n)
{
  return 2 + 2 * n;
}
inline constexpr int kColRowEnabled = 2;
inline constexpr int kColAddress = 3;
inline constexpr int kColPermission = 4;
inline constexpr int kColMsgType = 5;
constexpr int FormatColumn(int t)
{
  return 6 + 2 * t;
} // tone t = 0..3
constexpr int UrgentColumn(int t)
{
  return 7 + 2 * t;
}
inline constexpr int kColAddressName = 3; // tone names stand under their formats

// Folder k = 0..15.
constexpr int FolderLine(int k)
{
  return 22 + k;
}
inline constexpr int kFirstFolderLine = 22;
inline constexpr int kLastFolderLine = 37;
inline constexpr int kColFolderActive = 2;
inline constexpr int kColFolderTitle = 3;
inline constexpr int kColFolderLength = 4;

// A cell of the settings lines 40..83.
struct Cell {
  enum Kind {
    Empty,
    Caption,      // the caption of the named control
    CaptionColon, // the caption followed by ":"
    Value,        // the named field's value: text, item or Yes/No
  };
  Kind kind;
  QString name;
};

struct SettingsLine {
  int line;
  std::vector<Cell> cells; // the last cell is always empty
};

// The M61QX/M62QX family's settings lines, and a model's (its own, or the
// family's).
const std::vector<SettingsLine>& SettingsLines();
const std::vector<SettingsLine>& SettingsLines(const PagerModel& model);

} // namespace csv
