#pragma once

#include <QString>

class QFile;

// Who may read a file or a folder made new: whoever the umask lets, or its
// owner alone (what holds the fleet's subscriber data: files 0600,
// folders 0700). One that exists keeps its own mode.
enum class FileAccess { AsUmask, OwnerOnly };

// Opens a file for appending without ever waiting on it: a FIFO blocks in
// open() until a reader comes (for ever, deaf to Ctrl+C), and a device
// (/dev/full, a terminal) is no record. Only a regular file is taken,
// made when missing (mode 0666 less the umask, or 0600), never through a
// symbolic link; anything else, or a file that cannot be opened, gives
// false with the reason.
bool OpenForAppend(const QString& path, QFile& file, QString* reason = nullptr,
                   FileAccess access = FileAccess::AsUmask);
// Makes the folder and those above it that are missing; false when it
// cannot.
bool MakeFolder(const QString& path, FileAccess access);
