/*
 * Keeps the window's settings in one per-user QSettings file, a getter and a setter to each key.
 * Every call opens its own short-lived Store, and instances in one process see each other's
 * changes at once. A getter and its setter must spell the key alike, or the value reads back as
 * missing.
 */
#include "app/window_memory.h"

#include <QSettings>
#include <QVariant>

namespace {

QSettings Store()
{
  // Both names are given here, so the file does not depend on the application's own: on Linux
  // usually ~/.config/pagerprog/pagerprog.conf.
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("pagerprog"),
                   QStringLiteral("pagerprog"));
}

} // namespace

namespace window_memory {

QByteArray Geometry()
{
  return Store().value(QStringLiteral("window/geometry")).toByteArray();
}

void SetGeometry(const QByteArray& geometry)
{
  Store().setValue(QStringLiteral("window/geometry"), geometry);
}

QByteArray SplitterState()
{
  return Store().value(QStringLiteral("window/pages and log")).toByteArray();
}

void SetSplitterState(const QByteArray& state)
{
  Store().setValue(QStringLiteral("window/pages and log"), state);
}

QString ChosenCradle()
{
  return Store().value(QStringLiteral("cradle/chosen")).toString();
}

void SetChosenCradle(const QString& socket)
{
  Store().setValue(QStringLiteral("cradle/chosen"), socket);
}

QStringList SeriesCradlesLeftOut()
{
  // A list of one may come back from the file as a plain string, which toStringList turns into a
  // list of one again.
  return Store().value(QStringLiteral("series/left out")).toStringList();
}

void SetSeriesCradlesLeftOut(const QStringList& sockets)
{
  Store().setValue(QStringLiteral("series/left out"), sockets);
}

QString RegistryLocation()
{
  return Store().value(QStringLiteral("registry/location")).toString();
}

void SetRegistryLocation(const QString& location)
{
  Store().setValue(QStringLiteral("registry/location"), location);
}

bool RegistryRequired()
{
  // The file holds the word true or false, and toBool reads both.
  return Store().value(QStringLiteral("registry/required"), false).toBool();
}

void SetRegistryRequired(bool required)
{
  Store().setValue(QStringLiteral("registry/required"), required);
}

QString FilePath()
{
  return Store().fileName();
}

QString LastFolder()
{
  return Store().value(QStringLiteral("files/lastFolder")).toString();
}

void SetLastFolder(const QString& folder)
{
  Store().setValue(QStringLiteral("files/lastFolder"), folder);
}

QStringList RecentFiles()
{
  return Store().value(QStringLiteral("files/recent")).toStringList();
}

void SetRecentFiles(const QStringList& files)
{
  Store().setValue(QStringLiteral("files/recent"), files);
}

} // namespace window_memory
