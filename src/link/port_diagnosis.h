#pragma once

// Why a cradle port could not be opened, in words a user can act on.

#include <QString>

// The line for a port that failed to open with the system's error number:
// a permission refusal names the device's group and the fix, a port in use
// names the program holding it where /proc shows it, anything else gives
// the system's message.
QString PortOpenFailureText(const QString& device, int error);

// The program that holds the device, as "name (process 1234)": the holder
// of its lock where /proc/locks shows one, else the first program seen
// with it open; an empty text when none can be seen (another user's
// processes are hidden from an ordinary user).
QString PortHolder(const QString& device);
