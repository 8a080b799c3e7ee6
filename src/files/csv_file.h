#pragma once

// The settings CSV file: 83 lines of captions and values as the window
// shows them, read back by line and column.

#include <QString>

class Fields;

// Writes the file; logs "Saved data to " + path, or "Save failed".
void ExportCsvFile(Fields& f, const QString& path);
// Sets the fields the file holds, line by line with the rules they raise;
// logs "Loaded data from " + path, or "Load failed" when it cannot be read.
void ImportCsvFile(Fields& f, const QString& path);
// One line (without its line end) by its 1-based number.
void ImportCsvLine(Fields& f, const QString& line, int number);
