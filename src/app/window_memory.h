#pragma once

// What the window remembers between runs, in the user's configuration
// directory. A missing or unreadable file gives the defaults, never an error.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace window_memory {

QByteArray Geometry();
void SetGeometry(const QByteArray& geometry);

// The folder the last Open or Save went to; empty when none yet.
QString LastFolder();
void SetLastFolder(const QString& folder);

// The settings files last opened or saved, the latest first.
QStringList RecentFiles();
void SetRecentFiles(const QStringList& files);

// Where the user divided the window's height between the pages and the log;
// empty when the user never moved the divide.
QByteArray SplitterState();
void SetSplitterState(const QByteArray& state);

// Where the pager registry is: a file or a postgresql:// URL without a
// password (empty: the default file), and whether writes need it.
QString RegistryLocation();
void SetRegistryLocation(const QString& location);
bool RegistryRequired();
void SetRegistryRequired(bool required);

// The cradle Read and Write use, by its socket's name; empty: any.
QString ChosenCradle();
void SetChosenCradle(const QString& socket);

// The cradles the Series panel leaves out, by their sockets' names.
QStringList SeriesCradlesLeftOut();
void SetSeriesCradlesLeftOut(const QStringList& sockets);

// The file all of this is kept in (the about box names it).
QString FilePath();

} // namespace window_memory
