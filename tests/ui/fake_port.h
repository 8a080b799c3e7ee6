#pragma once

// A port that records what the program writes and lets the test put bytes
// into the receive ring, as the receive thread would.

#include "link/frames.h"
#include "link/port.h"
#include "link/rx_ring.h"

#include <map>
#include <vector>

class FakePort : public Port {
public:
  explicit FakePort(RxRing& ring) : ring_(ring) {}

  bool OpenPort(const std::string& name) override
  {
    if (open_)
      return false;
    if (const auto refusal = refusals.find(name); refusal != refusals.end()) {
      lastError_ = refusal->second;
      return false;
    }
    lastError_ = 0;
    open_ = true;
    name_ = name;
    opened.push_back(name);
    WritesRefused = false;
    return true;
  }
  bool WritePort(const uint8_t* bytes, int count) override
  {
    if (!open_ || WritesRefused)
      return false;
    written.emplace_back(bytes, bytes + count);
    return true;
  }
  bool ClosePort() override
  {
    open_ = false;
    return true;
  }
  bool IsOpen() const override { return open_; }
  int LastOpenError() const override { return lastError_; }
  // Devices that refuse to open, with the system's error number.
  std::map<std::string, int> refusals;

  // A frame from the cradle, as if just received.
  void Receive(uint8_t command, const std::vector<uint8_t>& data = {})
  {
    TxBuffer frame;
    BuildFrame(frame, command, data.data(), int(data.size()));
    ReceiveBytes(
        std::vector<uint8_t>(frame.TxFrame.begin(), frame.TxFrame.begin() + frame.TxFrameLength));
  }
  void ReceiveBytes(const std::vector<uint8_t>& bytes)
  {
    for (uint8_t b : bytes)
      ring_.Push(b);
    ring_.RxDrained = true;
  }

  // The command bytes of the frames written so far, then forgotten.
  std::vector<uint8_t> TakeCommands()
  {
    std::vector<uint8_t> commands;
    for (const auto& frame : written)
      commands.push_back(frame.size() > 2 ? frame[2] : 0);
    written.clear();
    return commands;
  }

  std::vector<std::vector<uint8_t>> written;
  std::vector<std::string> opened; // every successful open, in order
  std::string name_;

private:
  RxRing& ring_;
  bool open_ = false;
  int lastError_ = 0;
};
