/*
 * Turns the attached serial adapters into a list of ports and steps through it until a cradle
 * answers. EnumerateCradlePorts fills CradlePortList from the lister; StartProbe needs that list
 * filled, since it settles at once on an empty one. From there watch_serialTimer moves ProbeState
 * from Searching to AwaitingAnswer, then to Settled on an answer or back to Searching without one.
 * Device events pass through ClassifyDeviceChange, which refreshes the same list. Two sets
 * remember what was logged, and EnumerateCradlePorts prunes them as devices leave.
 */
#include "link/port_discovery.h"

#include "base/log_messages.h"
#include "base/shown_text.h"
#include "image/image_buffer.h"
#include "link/pager_link.h"
#include "link/port_diagnosis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <libudev.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr quint16 kProlificVendor = 0x067B;
constexpr quint16 kPl2303Product = 0x2303;

// The system's serial devices as names and the hardware behind them, read
// from /sys in well under a millisecond; empty where /sys cannot tell.
QString SerialDevicesSignature()
{
  // QDir sorts by name unless told otherwise, so an unchanged set of devices gives the same text
  // on the next call.
  const QDir ttys(QStringLiteral("/sys/class/tty"));
  QString signature;
  for (const QString& name :
       ttys.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString device = QFile::symLinkTarget(ttys.filePath(name) + QStringLiteral("/device"));
    // Terminals without hardware behind them have no device link and are left out.
    if (!device.isEmpty())
      signature += name + QLatin1Char('=') + device + QLatin1Char('\n');
  }
  return signature;
}

// Whether udev marked the terminal as a cradle (pagerprog's rule sets
// PAGERPROG_CRADLE=1 on the adapters it gives the desk's user).
bool MarkedAsCradle(const QString& device)
{
  udev* u = udev_new();
  if (u == nullptr)
    return false;
  bool marked = false;
  const QByteArray name = QFileInfo(device).fileName().toLocal8Bit();
  if (udev_device* d = udev_device_new_from_subsystem_sysname(u, "tty", name.constData())) {
    // The string belongs to the udev device, so it is compared before the unref below.
    const char* value = udev_device_get_property_value(d, "PAGERPROG_CRADLE");
    marked = value != nullptr && std::strcmp(value, "1") == 0;
    udev_device_unref(d);
  }
  udev_unref(u);
  return marked;
}

// The attached PL2303 adapters, each with its udev mark. A full listing
// reads the udev database (some 20 ms); while no cradle is connected the
// window lists every three seconds, so the last listing is kept until a
// serial device comes or goes.
const std::vector<Adapter>& Pl2303Adapters()
{
  // Kept between calls without a lock. The returned reference stays valid, but the next listing
  // replaces what it refers to.
  static QString listedFor;
  static std::vector<Adapter> adapters;
  static bool listed = false;
  const QString now = SerialDevicesSignature();
  // An empty signature never counts as a match: where /sys tells nothing, the full listing runs on
  // each call.
  if (listed && !now.isEmpty() && now == listedFor)
    return adapters;
  adapters.clear();
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    if (info.hasVendorIdentifier() && info.vendorIdentifier() == kProlificVendor &&
        info.hasProductIdentifier() && info.productIdentifier() == kPl2303Product)
      adapters.push_back({info.systemLocation(), MarkedAsCradle(info.systemLocation())});
  // The signature was taken before the listing, so a device that came while it ran makes the next
  // signature differ and is listed then.
  listedFor = now;
  listed = true;
  return adapters;
}

bool ProbeEveryAdapter()
{
  return qEnvironmentVariable("PAGERPROG_PROBE_ANY_PL2303") == QLatin1String("1");
}

} // namespace

QStringList PortsToProbe(const std::vector<Adapter>& adapters, bool everyAdapter,
                         QStringList* unmarked)
{
  QStringList ports;
  for (const Adapter& a : adapters) {
    // The unmarked list is appended to, not cleared, and may be null when the caller has no use
    // for it.
    if (a.marked || everyAdapter)
      ports << a.port;
    else if (unmarked)
      *unmarked << a.port;
  }
  return ports;
}

QString PortSocketName(const QString& port, const QString& byPath)
{
  // Both sides are compared as resolved paths, so a port given through a link still matches. A
  // port that does not exist resolves to an empty path and comes back as given.
  const QString device = QFileInfo(port).canonicalFilePath();
  if (device.isEmpty())
    return port;
  // System is needed because links to device nodes are not regular files. Sorting by name makes
  // the choice stable where two links lead to one device.
  const QFileInfoList links = QDir(byPath).entryInfoList(QDir::System | QDir::Files, QDir::Name);
  for (const QFileInfo& link : links)
    if (link.isSymLink() && link.canonicalFilePath() == device)
      return link.absoluteFilePath();
  return port;
}

QString PortShownName(const QString& port, const QString& socket)
{
  const QString name = QFileInfo(port).fileName();
  return socket == port ? name : QStringLiteral("%1 (%2)").arg(name, QFileInfo(socket).fileName());
}

QStringList ListCradlePorts()
{
  // The user's ports skip the mark check. Empty parts are dropped, so "a::b" gives a and b, and an
  // unset variable adds nothing.
  return PortsToProbe(Pl2303Adapters(), ProbeEveryAdapter()) +
         qEnvironmentVariable("PAGERPROG_EXTRA_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QStringList UnmarkedAdapters()
{
  QStringList unmarked;
  // With every adapter being probed none is left over, and the result is empty.
  PortsToProbe(Pl2303Adapters(), ProbeEveryAdapter(), &unmarked);
  return unmarked;
}

PortDiscovery::PortDiscovery(PagerLink& link, ImageBuffer& image, Log log, Lister lister,
                             std::function<void()> startTimers)
    : link_(link), image_(image), log_(std::move(log)), lister_(std::move(lister)),
      startTimers_(std::move(startTimers))
{
}

void PortDiscovery::InitPortDiscovery()
{
  CradlePortList.clear();
  PendingDeviceChange = DeviceChange::None;
  EnumerateCradlePorts();
}

bool PortDiscovery::EnumerateCradlePorts()
{
  const int before = ListedPortCount();
  QStringList ports = lister_ ? lister_() : QStringList();
  std::sort(ports.begin(), ports.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  // Refilled one name at a time, so IsPortListed sees those already taken and drops repeats,
  // ignoring case.
  CradlePortList.clear();
  for (const QString& port : ports)
    if (!IsPortListed(port))
      CradlePortList << port;
  // A device that left is reported afresh when it comes back.
  for (auto it = reportedFailures_.begin(); it != reportedFailures_.end();)
    it = IsPortListed(it->section(QLatin1Char('\n'), 0, 0)) ? std::next(it)
                                                            : reportedFailures_.erase(it);
  // An adapter left unprobed is said once while it stays attached.
  const QStringList left = unmarked ? unmarked() : QStringList();
  for (const QString& port : left)
    if (!reportedUnmarked_.contains(port) && log_)
      log_(PortText::NotMarked.arg(port));
  // Replaced rather than added to, so an adapter that left is logged again when it returns.
  reportedUnmarked_ = QSet<QString>(left.begin(), left.end());
  return ListedPortCount() != before;
}

// An arrival returns None, the next NodesChanged returns Arrived, and a further one returns None.
// A removal falls through and is returned at once, replacing an arrival still pending.
DeviceChange PortDiscovery::ClassifyDeviceChange(DeviceEvent event)
{
  switch (event) {
  case DeviceEvent::PortArrived:
    // Reported by the node change that follows.
    PendingDeviceChange = DeviceChange::Arrived;
    EnumerateCradlePorts();
    return DeviceChange::None;
  case DeviceEvent::PortRemoved:
    PendingDeviceChange = DeviceChange::Removed;
    [[fallthrough]];
  case DeviceEvent::NodesChanged: {
    if (PendingDeviceChange != DeviceChange::None)
      EnumerateCradlePorts();
    const DeviceChange change = PendingDeviceChange;
    PendingDeviceChange = DeviceChange::None;
    return change;
  }
  case DeviceEvent::Other:
    break;
  }
  return DeviceChange::None;
}

bool PortDiscovery::IsPortListed(const QString& name) const
{
  return !name.isEmpty() && CradlePortList.contains(name, Qt::CaseInsensitive);
}

int PortDiscovery::GetListedPort(int index, QString& name) const
{
  if (index < 0 || index >= ListedPortCount()) {
    name.clear();
    return kEndOfList;
  }
  name = CradlePortList[index];
  // With three ports, index 1 returns 2 and index 2 returns kEndOfList, though its name is still
  // filled in.
  return index + 1 < ListedPortCount() ? index + 1 : kEndOfList;
}

void PortDiscovery::StartProbe()
{
  if (ListedPortCount() > 0) {
    PortCursor = 0;
    ProbeState = Searching;
    if (startTimers_)
      startTimers_();
  } else {
    ProbeState = Settled;
  }
}

bool PortDiscovery::watch_serialTimer()
{
  switch (ProbeState) {
  case Settled:
    return false;
  case Searching: {
    // The last step reached the end of the list, so this one starts over at the first port.
    if (PortCursor == kEndOfList)
      PortCursor = 0;
    const QString remembered = QString::fromStdString(image_.CradlePortName);
    while (PortCursor != kEndOfList) {
      QString candidate;
      PortCursor = GetListedPort(PortCursor, candidate);
      if (candidate.isEmpty())
        continue;
      // A port that was tried and did not answer is not opened again until
      // a device change.
      if (!remembered.isEmpty() && remembered.compare(candidate, Qt::CaseInsensitive) == 0)
        break;
      // The previous port has to be closed first, because a port refuses to open while another is
      // open.
      link_.EndProbe();
      link_.ClosePort();
      if (!link_.OpenPort(candidate.toStdString())) {
        // The error is read before the next attempt replaces it; the loop then tries the next port
        // within the same step.
        ReportOpenFailure(candidate, link_.port().LastOpenError());
        continue;
      }
      image_.CradlePortName = candidate.toStdString();
      ProbeState = AwaitingAnswer;
      link_.BeginProbe();
      break;
    }
    return true;
  }
  case AwaitingAnswer:
    // The answer is judged one timer step after BeginProbe, which gives the cradle that long to
    // reply.
    if (link_.EndProbe()) {
      if (log_) {
        log_(LogMessages[MsgCradleConnected]);
        // The window programs on one cradle: which, when there are more,
        // counted now (the list may be older than the last unplug).
        if (const qsizetype connected = lister_ ? lister_().size() : 0; connected > 1)
          log_(Template(QT_TRANSLATE_NOOP(
                            "pagerprog", "Using the cradle on %1 of the %2 cradle ports connected "
                                         "(the cradle at the window's foot chooses another; Series "
                                         "programs on all of them)."))
                   .arg(QString::fromStdString(image_.CradlePortName))
                   .arg(connected));
      }
      ProbeState = Settled;
    } else {
      // PortCursor already points past this port, so the next step goes on with the one after it.
      link_.ClosePort();
      ProbeState = Searching;
    }
    return true;
  }
  return false;
}

void PortDiscovery::ReportOpenFailure(const QString& device, int error)
{
  if (error == 0 || !log_)
    return;
  // The device comes first, up to the line break, because EnumerateCradlePorts cuts the key there
  // to forget devices that left. A new error on the same device makes a new key and is logged too.
  const QString key = device + QLatin1Char('\n') + QString::number(error);
  if (reportedFailures_.contains(key))
    return;
  reportedFailures_.insert(key);
  log_(PortOpenFailureText(device, error));
}

void PortDiscovery::EndPortDiscovery()
{
  // Only the list is emptied; ProbeState and the link's port stay as they are.
  CradlePortList.clear();
}
