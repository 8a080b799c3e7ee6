#pragma once

#include <QString>

// A CSV cell as a spreadsheet must read it: a cell it would take for a
// formula (=, +, -, @, a tab or a carriage return first) is made inert with
// a leading apostrophe, and a cell with a comma, a quote or any control
// character is quoted. For cells that carry outside input (serials and
// names come from the pager).
QString SpreadsheetCell(QString text);
