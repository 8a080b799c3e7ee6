/*
 * Turns the tty add and remove actions of a udev monitor into DeviceEvent calls on the callback
 * given at construction. The constructor builds context, monitor and notifier in that order, and
 * the Qt event loop then calls Read whenever the socket is readable. If a step fails, the notifier
 * stays null and active() gives false.
 */
#include "link/udev_watcher.h"

#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

UdevWatcher::UdevWatcher(std::function<void(DeviceEvent)> onEvent, QObject* parent)
    : QObject(parent), onEvent_(std::move(onEvent))
{
  udev_ = udev_new();
  if (!udev_)
    return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0)
    return; // no device events here (a container): the list stays as found at start
  notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
}

UdevWatcher::~UdevWatcher()
{
  // The notifier watches the monitor's descriptor, so it goes before the unref that may close it.
  delete notifier_;
  if (monitor_)
    udev_monitor_unref(monitor_);
  if (udev_)
    udev_unref(udev_);
}

void UdevWatcher::Read()
{
  udev_device* device = udev_monitor_receive_device(monitor_);
  if (!device)
    return;
  const char* action = udev_device_get_action(device);
  const bool added = action && std::strcmp(action, "add") == 0;
  const bool removed = action && std::strcmp(action, "remove") == 0;
  // action points into the device, so both comparisons come before this.
  udev_device_unref(device);
  // An arrival is announced, then reported by the node change after it.
  if (added) {
    onEvent_(DeviceEvent::PortArrived);
    onEvent_(DeviceEvent::NodesChanged);
  } else if (removed) {
    onEvent_(DeviceEvent::PortRemoved);
  }
}
