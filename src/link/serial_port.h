#pragma once

// The cradle's USB serial adapter on Linux: raw 57600 bit/s 8N1 through
// termios, and one receive thread that copies every received byte into the
// ring.

#include "link/port.h"
#include "link/rx_ring.h"

#include <memory>
#include <string>

class TReceiveThread;

class SerialPort : public Port {
public:
  explicit SerialPort(RxRing& ring);
  ~SerialPort() override;

  bool OpenPort(const std::string& name) override;
  bool WritePort(const uint8_t* bytes, int count) override;
  bool ClosePort() override;
  bool IsOpen() const override { return PortHandle >= 0; }
  bool HungUp() const override;
  // True while the receive thread of the open port still runs (it ends by
  // itself when the far end hangs up).
  bool Receiving() const;
  // Why the last OpenPort failed (an errno value: EACCES, EBUSY when the
  // port is marked exclusive or locked by another program, ENOTTY, ...).
  int LastOpenError() const override { return lastOpenError_; }

private:
  RxRing& ring_;
  int PortHandle = -1;
  int lastOpenError_ = 0;
  std::unique_ptr<TReceiveThread> thread_;
};
