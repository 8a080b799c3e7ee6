#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes beside the target and renames them over it only when all
// were written: a failed save leaves the previous file as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
