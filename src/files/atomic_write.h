#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes beside the target and renames them over it only when all
// were written: a failed save leaves the previous file as it was.
// The system's reason for a failure goes to `reason` when given.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
