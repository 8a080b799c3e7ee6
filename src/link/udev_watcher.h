#pragma once

// Serial ports arriving and leaving, from the kernel's device events (a
// udev monitor read when its socket has data: no polling).

#include "link/port_discovery.h"

#include <QObject>

#include <functional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

class UdevWatcher : public QObject {
public:
  explicit UdevWatcher(std::function<void(DeviceEvent)> onEvent, QObject* parent = nullptr);
  ~UdevWatcher() override;
  bool active() const { return notifier_ != nullptr; }

private:
  void Read();

  std::function<void(DeviceEvent)> onEvent_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
};
