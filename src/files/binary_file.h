#pragma once

// Binary settings files: exactly one 1024-byte pager image.

#include <QString>

class Fields;

enum class FileKind { Csv, Binary, Other };

// By the extension, without regard to case: ".csv", ".bin" or ".eep".
FileKind KindOfFile(const QString& path);

// Loads a .bin or .eep file through the incoming image into the settings.
// Logs the outcome.
void LoadBinaryFile(Fields& f, const QString& path);
// The corrections and checks every save runs before the file is chosen.
// False stops the save (a reason is logged where there is one).
bool PrepareSave(Fields& f);
// Encodes the settings and writes the sealed image, replacing the file only
// once the whole image is written. Logs the outcome.
void SaveBinaryFile(Fields& f, const QString& path);
