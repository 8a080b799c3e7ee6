#pragma once

#include <QString>

class QFile;

// Opens a file for appending without ever waiting on it: a FIFO blocks in
// open() until a reader comes (for ever, deaf to Ctrl+C), and a device
// (/dev/full, a terminal) is no record. Only a regular file is taken,
// made when missing (mode 0666 less the umask), never through a symbolic
// link; anything else, or a file that cannot be opened, gives false with
// the reason.
bool OpenForAppend(const QString& path, QFile& file, QString* reason = nullptr);
