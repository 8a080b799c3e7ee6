/*
 * Filters five XDG variables in the process's own environment.
 */
#include "base/xdg_dirs.h"

#include <QByteArray>
#include <QtGlobal>

void IgnoreRelativeXdgDirectories()
{
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                           "XDG_RUNTIME_DIR"}) {
    const QByteArray value = qgetenv(name);
    // An empty value can stay, since XDG treats it as unset.
    if (!value.isEmpty() && !value.startsWith('/'))
      qunsetenv(name);
  }
}
