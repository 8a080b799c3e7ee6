#pragma once

// Every control of the main window described once: kind, control name,
// items, default, maximum length, hint, font, place and state at open.
// The window is built from this table; tests and later code look controls
// up by name through it.

#include <QString>
#include <QStringList>

#include <vector>

enum class FieldKind { Text, List, Check, Label, Button, Progress, Log };

enum class FieldFont { Normal, Fixed, LargeBoldFixed, Notice };

// Where a control stands. Each area is one grid of the window.
enum class Area {
  Top,          // pager number, notice, preview button
  AddressGrid,  // the eight address rows under their column labels
  AddressNames, // names of the eight addresses and their tones
  Folders,      // sixteen public folders in four columns
  HelloMessage, // group "Hello message"
  TonePatterns, // group "Tone patterns"
  SettingsLeft, // the three columns of drop-down lists and text fields
  SettingsMiddle,
  SettingsRight,
  SettingsChecks, // the check boxes of the tab "Settings"
  HwPll,
  HwMisc,
  HwLcdDriver,
  HwDecoder,
  Log, // message log with the transfer progress over it
};

enum FieldFlag : unsigned {
  UpperCase = 1u << 0, // holds upper case whoever sets its text
  ReadOnly = 1u << 1,
  Disabled = 1u << 2,     // disabled when created
  Hidden = 1u << 3,       // hidden when created
  ShowAllItems = 1u << 4, // the list drops down with every item in view
  SameRow = 1u << 5,      // continues the row of the previous control
  RunState = 1u << 6,     // the run's own value (series steps, frame numbers):
                          // no file and no pager holds it
};

struct FieldDescriptor {
  QString name; // the control name (objectName)
  FieldKind kind = FieldKind::Text;
  QString text;         // default text, or caption
  QStringList items;    // drop-down items, by index
  int index = -1;       // default item
  bool checked = false; // default state of a check box
  int maxLength = 0;    // 0: no limit
  QString hint;         // tooltip
  FieldFont font = FieldFont::Normal;
  unsigned flags = 0;
  Area area = Area::SettingsLeft;
  int row = -1; // -1: the next row of the area (or the same, SameRow)
  int col = 1;
  int span = 1;
  QString label;      // caption of a label standing before the control
  QString labelName;  // its control name; default "Lbl_" + name
  QString suffix;     // caption of a label standing after the control
  QString suffixName; // its control name
  QString accessible; // what a screen reader calls it, when its label alone
                      // would not say (grid cells, unlabelled fields)
};

const std::vector<FieldDescriptor>& FieldTable();
// The descriptor of a control, or nullptr.
const FieldDescriptor* FindField(const QString& name);

// Name of the label standing before a control with a label caption.
QString LabelName(const FieldDescriptor& field);

// What assistive technology calls the control: its row or folder with its
// column, or the caption of its label, check box or button; in English, or
// as the window shows it (in the user's language).
QString AccessibleName(const FieldDescriptor& field);
QString ShownAccessibleName(const FieldDescriptor& field);
