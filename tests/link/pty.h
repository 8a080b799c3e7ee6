#pragma once

// A pseudo-terminal whose master side the test holds as the far end, and
// waits bounded in time for bytes to travel.

#include "link/rx_ring.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// How long a test waits for bytes that should come (they come within
// milliseconds; expected silence costs this much once).
inline constexpr std::chrono::milliseconds kPatience{1500};

struct Pty {
  int master = -1;
  std::string path;

  Pty()
  {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
      path = ptsname(master);
  }
  ~Pty() { HangUp(); }
  void HangUp()
  {
    if (master >= 0)
      close(master);
    master = -1;
  }

  void Send(const std::vector<uint8_t>& bytes) const
  {
    [[maybe_unused]] const ssize_t n = write(master, bytes.data(), bytes.size());
  }

  // What the program wrote, waiting until `count` bytes came or kPatience passed.
  std::vector<uint8_t> Receive(size_t count) const
  {
    std::vector<uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
      uint8_t buffer[256];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0)
        got.insert(got.end(), buffer, buffer + n);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got;
  }
};

// Takes what the ring holds, waiting until `count` bytes came or kPatience passed.
inline std::vector<uint8_t> Drain(RxRing& ring, size_t count)
{
  std::vector<uint8_t> got;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
    uint8_t b = 0;
    if (ring.Pop(b))
      got.push_back(b);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return got;
}

// Waits for a condition, at most kPatience.
template <class Condition> bool WaitFor(Condition done)
{
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
