#pragma once

// Finding the cradle: the list of attached cradle adapters, the 500 ms probe
// that opens them one by one and keeps the first whose cradle answers, and
// the classification of serial ports arriving and leaving.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ImageBuffer;
class PagerLink;

// What the platform reports about serial ports.
enum class DeviceEvent {
  PortArrived,  // a serial port appeared
  PortRemoved,  // a serial port is gone
  NodesChanged, // the device tree changed
  Other,
};

// What a device event means to the window, once classified.
enum class DeviceChange : uint8_t {
  None = 0,           // nothing to do
  Arrived = 1,        // a port arrived: probe again
  Removed = 2,        // a port was removed: is the cradle gone?
  RemovalPending = 3, // a removal notice before the removal (no source here)
};

// An attached adapter with USB vendor 067B and product 2303 (a common
// chip, not only the cradle's) and whether udev marked it as a cradle.
struct Adapter {
  QString port;
  bool marked = false;
};
// The adapters' ports to probe: those marked, or every one when asked;
// the others go to `unmarked`. Probing sends poll frames, which another
// device on such an adapter need not take kindly.
QStringList PortsToProbe(const std::vector<Adapter>& adapters, bool everyAdapter,
                         QStringList* unmarked = nullptr);
// The ports of the attached adapters that pagerprog's udev rule marked as
// a cradle (every PL2303 adapter with PAGERPROG_PROBE_ANY_PL2303=1), plus
// the device paths in PAGERPROG_EXTRA_PORTS (separated by ":"), named by
// the user, which also let a simulated cradle be found like a real one.
QStringList ListCradlePorts();
// The attached PL2303 adapters not probed for want of the mark.
QStringList UnmarkedAdapters();
// The name of the socket a port's adapter is plugged into, which stays when
// the adapter is plugged out and in again (its ttyUSB number does not, and
// adapters of this kind carry no serial of their own): its link in
// `byPath`, or the port itself where there is none.
QString PortSocketName(const QString& port,
                       const QString& byPath = QStringLiteral("/dev/serial/by-path"));
// A cradle as a list shows it: the port's device name, and the socket's
// name (from PortSocketName) beside it where there is one.
QString PortShownName(const QString& port, const QString& socket);

class PortDiscovery {
public:
  using Lister = std::function<QStringList()>;
  enum ProbeStates : uint8_t { Settled = 0, Searching = 1, AwaitingAnswer = 2 };
  static constexpr int kEndOfList = 255;

  using Log = std::function<void(const QString&)>;
  // The cradle found is remembered in image.CradlePortName; log takes the
  // "connected" line; startTimers enables the link's tick and the probe's
  // step.
  PortDiscovery(PagerLink& link, ImageBuffer& image, Log log, Lister lister,
                std::function<void()> startTimers);

  void InitPortDiscovery();
  // Refills the sorted, duplicate-free list; true when its length changed.
  bool EnumerateCradlePorts();
  // What the event means; an arrival is reported by the node change that
  // follows it, and each change once.
  DeviceChange ClassifyDeviceChange(DeviceEvent event);
  bool IsPortListed(const QString& name) const;
  int ListedPortCount() const { return int(CradlePortList.size()); }
  // The entry at index into name (whole, never cut) and the next index, or
  // an empty name and kEndOfList past the end.
  int GetListedPort(int index, QString& name) const;
  void StartProbe();
  // One probe step; false when the step timer is to stay off.
  bool watch_serialTimer();
  void EndPortDiscovery();

  QStringList CradlePortList;
  // The adapters left unprobed for want of the cradle mark (none when
  // unset), each said in the log once while it stays attached.
  Lister unmarked;
  ProbeStates ProbeState = Settled;
  int PortCursor = 0;
  DeviceChange PendingDeviceChange = DeviceChange::None;

private:
  // One line for each device and cause, the first time it happens.
  void ReportOpenFailure(const QString& device, int error);

  PagerLink& link_;
  QSet<QString> reportedFailures_;
  QSet<QString> reportedUnmarked_;
  ImageBuffer& image_;
  Log log_;
  Lister lister_;
  std::function<void()> startTimers_;
};
