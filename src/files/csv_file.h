#pragma once

// The settings CSV file: 83 lines of captions and values as the window
// shows them, read back by line and column.

#include "base/outcome.h"

#include <QString>

class Fields;

// Writes the file; logs and returns "Saved data to " + path, or "Save
// failed".
Outcome ExportCsvFile(Fields& f, const QString& path);
// Sets the fields the file holds, line by line with the rules they raise;
// logs and returns "Loaded data from " + path, or "Load failed" when it
// cannot be read.
Outcome ImportCsvFile(Fields& f, const QString& path);
// One line (without its line end) by its 1-based number.
void ImportCsvLine(Fields& f, const QString& line, int number);
