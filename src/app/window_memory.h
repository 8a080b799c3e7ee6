#pragma once

// What the window remembers between runs, in the user's configuration
// directory. A missing or unreadable file gives the defaults, never an error.

#include <QByteArray>
#include <QString>

namespace window_memory {

QByteArray Geometry();
void SetGeometry(const QByteArray& geometry);

// The folder the last Open or Save went to; empty when none yet.
QString LastFolder();
void SetLastFolder(const QString& folder);

} // namespace window_memory
