#include "link/serial_port.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// Works on its own copy of the port's descriptor and ends when told through
// its event descriptor, so a thread winding down never reads the next port.
class TReceiveThread {
public:
  TReceiveThread(int port, RxRing& ring)
      : port_(dup(port)), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), ring_(ring)
  {
    running_ = port_ >= 0 && wake_ >= 0;
    if (running_)
      thread_ = std::thread([this] { Run(); });
  }

  ~TReceiveThread()
  {
    if (thread_.joinable()) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
      thread_.join();
    }
    if (port_ >= 0)
      close(port_);
    if (wake_ >= 0)
      close(wake_);
  }

  bool Running() const { return running_.load(); }
  bool HungUp() const { return hungUp_.load(); }

private:
  void Run()
  {
    pollfd fds[2] = {{port_, POLLIN, 0}, {wake_, POLLIN, 0}};
    uint8_t buffer[256];
    while (true) {
      if (poll(fds, 2, -1) < 0) {
        if (errno == EINTR)
          continue;
        break;
      }
      if (fds[1].revents)
        break; // the port is being closed
      if (fds[0].revents & POLLIN) {
        const ssize_t n = read(port_, buffer, sizeof buffer);
        if (n > 0) {
          for (ssize_t i = 0; i < n; ++i)
            ring_.Push(buffer[i]);
          int queued = 0;
          ring_.RxDrained.store(ioctl(port_, FIONREAD, &queued) != 0 || queued == 0);
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
          continue;
        hungUp_ = true; // end of file or an error: the far end hung up
        break;
      }
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        hungUp_ = true; // end without spinning; the window thread sees the flag
        break;
      }
    }
    running_ = false;
  }

  int port_;
  int wake_;
  RxRing& ring_;
  std::atomic<bool> running_{false};
  std::atomic<bool> hungUp_{false};
  std::thread thread_;
};

SerialPort::SerialPort(RxRing& ring) : ring_(ring) {}

SerialPort::~SerialPort()
{
  ClosePort();
}

bool SerialPort::OpenPort(const std::string& name)
{
  if (PortHandle >= 0)
    return false;
  const int fd = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    lastOpenError_ = errno;
    return false;
  }
  termios tio{};
  // Only a terminal device can be the cradle.
  if (tcgetattr(fd, &tio) != 0) {
    lastOpenError_ = errno;
    close(fd);
    return false;
  }
  // Serial programs on Linux lock the device they use: one that another
  // program holds is in use, even where the exclusive mark does not bind
  // (root ignores it).
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    lastOpenError_ = errno == EWOULDBLOCK ? EBUSY : errno;
    close(fd);
    return false;
  }
  ioctl(fd, TIOCEXCL); // no sharing while it is ours
  lastOpenError_ = 0;
  cfmakeraw(&tio);
  cfsetispeed(&tio, B57600);
  cfsetospeed(&tio, B57600);
  tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &tio);
  // Nothing received before the open reaches the ring.
  tcflush(fd, TCIOFLUSH);
  PortHandle = fd;
  WritesRefused = false;
  thread_ = std::make_unique<TReceiveThread>(fd, ring_);
  return true;
}

bool SerialPort::WritePort(const uint8_t* bytes, int count)
{
  if (PortHandle < 0 || WritesRefused)
    return false;
  // Blocks until the driver has taken every byte; a device that takes
  // nothing for a second is given up (the link's time-outs report it).
  int sent = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (sent < count && std::chrono::steady_clock::now() < deadline) {
    const ssize_t n = write(PortHandle, bytes + sent, size_t(count - sent));
    if (n > 0) {
      sent += int(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd out{PortHandle, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      break;
    }
  }
  return true;
}

bool SerialPort::ClosePort()
{
  if (PortHandle < 0)
    return true;
  thread_.reset(); // wakes and joins the receive thread
  // The exclusive mark would outlive us on a terminal whose other end stays
  // open, shutting the next program (or our next run) out.
  ioctl(PortHandle, TIOCNXCL);
  if (close(PortHandle) != 0 && errno != EINTR)
    return false;
  PortHandle = -1;
  return true;
}

bool SerialPort::Receiving() const
{
  return thread_ && thread_->Running();
}

bool SerialPort::HungUp() const
{
  return thread_ && thread_->HungUp();
}
