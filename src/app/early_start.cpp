#include "app/early_start.h"

#include <QDBusConnection>
#include <QFontMetrics>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

namespace {

void Join(std::thread& t)
{
  if (t.joinable())
    t.join();
}

// The platforms whose accessibility bridge connects to the session bus with
// the first widget. Without a bus address that connection would start a bus
// of its own (seconds on a fresh display); it is left to the bridge then.
bool BridgeWillConnect()
{
  const QString platform = QGuiApplication::platformName();
  return (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) &&
         qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace

// fontconfig loads its configuration once per process, safely from any thread.
EarlyStart::EarlyStart() : fontConfig_([] { FcInit(); }) {}

void EarlyStart::ApplicationMade()
{
  // The toolkit's font database reads the configuration through FcInit,
  // which then finds it loaded; two loads at once would each do all of it.
  Join(fontConfig_);
  if (BridgeWillConnect())
    sessionBus_ = std::thread([] { QDBusConnection::sessionBus(); });
  // The font database and the application font, which the first widget
  // with text measures.
  QFontMetrics(QGuiApplication::font()).height();
  Join(sessionBus_);
}

EarlyStart::~EarlyStart()
{
  Join(sessionBus_);
  Join(fontConfig_);
}
