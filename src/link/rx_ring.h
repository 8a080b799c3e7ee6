#pragma once

// The 2048-byte receive ring: one producer (the receive thread) and one
// consumer (the window thread), no lock. Each index is written by its owner
// only; release/acquire order makes the stored byte visible before its index.

#include <array>
#include <atomic>
#include <cstdint>

struct RxRing {
  static constexpr int16_t kSize = 2048;

  std::array<uint8_t, kSize> bytes{};
  std::atomic<int16_t> RxWriteIndex{0}; // owned by the receive thread
  int16_t RxReadIndex = 0;              // owned by the window thread
  // Set by the receive thread when the driver had no more bytes.
  std::atomic<bool> RxDrained{false};

  // Producer side. Bytes 2048 ahead of the consumer overwrite unread ones.
  void Push(uint8_t b)
  {
    const int16_t w = RxWriteIndex.load(std::memory_order_relaxed);
    bytes[size_t(w)] = b;
    RxWriteIndex.store(int16_t((w + 1) % kSize), std::memory_order_release);
  }

  // Consumer side: false when the ring is empty.
  bool Pop(uint8_t& b)
  {
    if (RxReadIndex == RxWriteIndex.load(std::memory_order_acquire))
      return false;
    b = bytes[size_t(RxReadIndex)];
    RxReadIndex = int16_t((RxReadIndex + 1) % kSize);
    return true;
  }
};
