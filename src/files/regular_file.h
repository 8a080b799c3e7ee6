#pragma once

#include <QString>

class QFile;

// Opens a file for reading without ever waiting on it: a FIFO blocks in
// open() until a writer comes and may never end, a device may never end
// either. Only a regular file (after following symbolic links) is opened;
// anything else, or a file that cannot be opened, gives false.
// The reason for a false goes to `reason` when given.
bool OpenRegularFile(const QString& path, QFile& file, QString* reason = nullptr);
