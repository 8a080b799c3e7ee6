#pragma once

// Why a cradle port could not be opened, in words a user can act on.

#include <QString>
#include <QStringList>

// Where the udev rule that comes with pagerprog is read from when installed.
QStringList InstalledUdevRules();

// The line for a port that failed to open with the system's error number:
// a permission refusal says the fix that applies (plug in again where the
// udev rule is installed; join the device's group where the group may read
// and write it; else install the rule), a port in use names the program
// holding it where /proc shows it, anything else gives the system's
// message.
// udevRules: where the udev rule of pagerprog would be installed.
QString PortOpenFailureText(const QString& device, int error,
                            const QStringList& udevRules = InstalledUdevRules());

// The program that holds the device, as "name (process 1234)": the holder
// of its lock where /proc/locks shows one, else the first program seen
// with it open; an empty text when none can be seen (another user's
// processes are hidden from an ordinary user).
QString PortHolder(const QString& device);
