#pragma once

// A shared registry's server, named as libpq names it:
// postgresql://user[:password]@host[:port]/database?key=value&...
// A host may be a socket folder (percent-encoded, or given as ?host=/dir).
// The password is only ever passed on to the connection: ShownUrl() is the
// form every message and setting uses.

#include <QString>
#include <QStringList>

#include <optional>

struct ServerUrl {
  QString host;
  int port = -1;
  QString database;
  QString user;
  QString password;
  QStringList options; // libpq's key=value pairs, values quoted (sslmode, ...)
};

// Whether a registry location names a server rather than an SQLite file.
bool IsServerUrl(const QString& location);
// The URL taken apart; none, with the reason (without the password), when
// it is not one libpq would take.
std::optional<ServerUrl> ParseServerUrl(const QString& url, QString* error);
// The location with any password left out: what messages and settings show.
QString ShownUrl(const QString& location);
// Whether the server is this machine (a socket folder, the loopback):
// only a connection to another is worth encrypting.
bool IsThisMachine(const ServerUrl& server);
