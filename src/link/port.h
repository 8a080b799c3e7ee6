#pragma once

// The cradle's serial port as the link uses it. The real one is SerialPort;
// tests put a fake in its place.

#include <cstdint>
#include <string>

class Port {
public:
  virtual ~Port() = default;
  // False, changing nothing, while a port is open or when it cannot be
  // opened. Clears WritesRefused.
  virtual bool OpenPort(const std::string& name) = 0;
  // Sends the bytes; false, sending nothing, with no port or while writes
  // are refused.
  virtual bool WritePort(const uint8_t* bytes, int count) = 0;
  // True with no port open.
  virtual bool ClosePort() = 0;
  virtual bool IsOpen() const = 0;
  // True once the open port's far end hung up or the device failed: the
  // cradle is gone, though no device event may say so.
  virtual bool HungUp() const { return false; }
  // Why the last OpenPort failed: an errno value, 0 after a success.
  virtual int LastOpenError() const { return 0; }

  bool WritesRefused = false;
};
