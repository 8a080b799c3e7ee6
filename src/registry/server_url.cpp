#include "registry/server_url.h"

#include "base/shown_text.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

QString Decoded(const QString& text)
{
  return QUrl::fromPercentEncoding(text.toUtf8());
}

// One libpq value, quoted so that a space or a quote in it never starts
// another key.
QString Quoted(QString value)
{
  value.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('\''), QLatin1String("\\'"));
  return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString Scheme(const QString& location)
{
  for (const char* scheme : {"postgresql://", "postgres://"})
    if (location.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
      return QString::fromLatin1(scheme);
  return {};
}

} // namespace

bool IsServerUrl(const QString& location)
{
  return !Scheme(location).isEmpty();
}

std::optional<ServerUrl> ParseServerUrl(const QString& url, QString* error)
{
  const QString scheme = Scheme(url);
  if (scheme.isEmpty()) {
    *error =
        Template(QT_TRANSLATE_NOOP("pagerprog", "Not a postgresql:// URL: %1")).arg(ShownUrl(url));
    return std::nullopt;
  }
  QString rest = url.mid(scheme.size());
  QString query;
  if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
    query = rest.mid(q + 1);
    rest.truncate(q);
  }
  QString path;
  if (const qsizetype slash = rest.indexOf(QLatin1Char('/')); slash >= 0) {
    path = rest.mid(slash + 1);
    rest.truncate(slash);
  }
  ServerUrl server;
  if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
    const QString userInfo = rest.left(at);
    rest = rest.mid(at + 1);
    const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
    server.user = Decoded(userInfo.left(colon));
    if (colon >= 0)
      server.password = Decoded(userInfo.mid(colon + 1));
  }
  // host[:port], an IPv6 host in brackets
  QString portText;
  if (rest.startsWith(QLatin1Char('['))) {
    const qsizetype close = rest.indexOf(QLatin1Char(']'));
    if (close < 0) {
      *error = Template(QT_TRANSLATE_NOOP("pagerprog",
                                          "The server's address is not closed with ']': %1"))
                   .arg(ShownUrl(url));
      return std::nullopt;
    }
    server.host = rest.mid(1, close - 1);
    if (rest.mid(close + 1).startsWith(QLatin1Char(':')))
      portText = rest.mid(close + 2);
  } else {
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    server.host = Decoded(colon >= 0 ? rest.left(colon) : rest);
    if (colon >= 0)
      portText = rest.mid(colon + 1);
  }
  server.database = Decoded(path);
  auto setPort = [&](const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
      // What stands there may be part of a password that was not encoded.
      static const QRegularExpression plain(QStringLiteral("^[0-9]{1,8}$"));
      *error = plain.match(text).hasMatch()
                   ? Template(QT_TRANSLATE_NOOP("pagerprog", "Not a port number: %1 in %2"))
                         .arg(text, ShownUrl(url))
                   : Template(QT_TRANSLATE_NOOP("pagerprog", "Not a port number in %1"))
                         .arg(ShownUrl(url));
      return false;
    }
    server.port = port;
    return true;
  };
  if (!portText.isEmpty() && !setPort(portText))
    return std::nullopt;
  for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    const QString key = Decoded(item.left(eq));
    const QString value = eq >= 0 ? Decoded(item.mid(eq + 1)) : QString();
    const bool keyIsWord = !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) {
      return c.isLetterOrNumber() || c == QLatin1Char('_');
    });
    // The driver joins options at ';': a value holding one would split.
    if (!keyIsWord || value.contains(QLatin1Char(';'))) {
      // A key that is no word may be the tail of a password not encoded.
      *error = keyIsWord
                   ? Template(QT_TRANSLATE_NOOP("pagerprog", "Not a connection option: %1 in %2"))
                         .arg(key, ShownUrl(url))
                   : Template(QT_TRANSLATE_NOOP("pagerprog", "Not a connection option in %1"))
                         .arg(ShownUrl(url));
      return std::nullopt;
    }
    if (key == QLatin1String("host"))
      server.host = value;
    else if (key == QLatin1String("port")) {
      if (!setPort(value))
        return std::nullopt;
    } else if (key == QLatin1String("dbname"))
      server.database = value;
    else if (key == QLatin1String("user"))
      server.user = value;
    else if (key == QLatin1String("password"))
      server.password = value;
    else
      server.options << key + QLatin1Char('=') + Quoted(value);
  }
  return server;
}

QString ShownUrl(const QString& location)
{
  const QString scheme = Scheme(location);
  if (scheme.isEmpty())
    return location;
  QString rest = location.mid(scheme.size());
  // The password in the user part, up to the last '@': a password that
  // was not encoded may hold '/', '?' or '@' itself.
  if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
    const qsizetype colon = rest.left(at).indexOf(QLatin1Char(':'));
    if (colon >= 0)
      rest.remove(colon, at - colon);
  }
  // ... and a password given as an option, its key encoded or not.
  const qsizetype q = rest.indexOf(QLatin1Char('?'));
  if (q < 0)
    return scheme + rest;
  QStringList items = rest.mid(q + 1).split(QLatin1Char('&'));
  for (QString& item : items) {
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    if (Decoded(item.left(eq)).compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
      item = item.left(eq) + QStringLiteral("=***");
  }
  return scheme + rest.left(q + 1) + items.join(QLatin1Char('&'));
}

bool IsThisMachine(const ServerUrl& server)
{
  const QString& host = server.host;
  return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')) ||
         host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}
