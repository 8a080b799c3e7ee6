#pragma once

// Binary settings files: exactly one 1024-byte pager image.

#include "base/outcome.h"

#include <QString>

class Fields;

enum class FileKind { Csv, Binary, Other };

// By the extension, without regard to case: ".csv", ".bin" or ".eep".
FileKind KindOfFile(const QString& path);

// Loads a .bin or .eep file through the incoming image into the settings.
// Logs the outcome and returns it.
Outcome LoadBinaryFile(Fields& f, const QString& path);
// The same for an image held elsewhere (the pager registry); `source`
// names it in the log.
Outcome LoadBinaryImage(Fields& f, const QByteArray& bytes, const QString& source);
// The corrections and checks every save and write runs first: BS1, BS3 and
// contrast into their ranges, every frame field filled, no address twice,
// the addresses padded. A failure stops the save (with the reason logged
// where there is one). With numbersOk given, an empty BS1, BS3 or contrast
// does not fail it (each still logs its line): it is told there instead,
// for a CSV file, which can hold an empty number, goes on.
Outcome PrepareSave(Fields& f, bool* numbersOk = nullptr);
// An empty frame field: the one refusal of PrepareSave that logs no line.
bool AFrameFieldIsEmpty(Fields& f);
// Encodes the settings and writes the sealed image, replacing the file only
// once the whole image is written. Logs the outcome and returns it.
Outcome SaveBinaryFile(Fields& f, const QString& path);
