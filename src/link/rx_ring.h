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
  std::atomic<int16_t> RxWriteIndex{0}; // written by the receive thread only
  std::atomic<int16_t> RxReadIndex{0};  // written by the window thread only
  // Bytes the receive thread could not store because the ring was full;
  // the frames they belonged to fail their CRC or time out, as the design
  // accepts.
  std::atomic<uint32_t> Dropped{0};
  // Set by the receive thread when the driver had no more bytes.
  std::atomic<bool> RxDrained{false};

  // Producer side. A full ring (2047 unread bytes) drops the new byte
  // rather than overwrite one the consumer may be reading.
  void Push(uint8_t b)
  {
    const int16_t w = RxWriteIndex.load(std::memory_order_relaxed);
    const int16_t next = int16_t((w + 1) % kSize);
    if (next == RxReadIndex.load(std::memory_order_acquire)) {
      Dropped.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    bytes[size_t(w)] = b;
    RxWriteIndex.store(next, std::memory_order_release);
  }

  // Consumer side: false when the ring is empty.
  bool Pop(uint8_t& b)
  {
    const int16_t r = RxReadIndex.load(std::memory_order_relaxed);
    if (r == RxWriteIndex.load(std::memory_order_acquire))
      return false;
    b = bytes[size_t(r)];
    // Release: the byte is read before the producer may reuse its place.
    RxReadIndex.store(int16_t((r + 1) % kSize), std::memory_order_release);
    return true;
  }

  // Consumer side: whether anything waits to be read.
  bool Empty() const
  {
    return RxReadIndex.load(std::memory_order_relaxed) ==
           RxWriteIndex.load(std::memory_order_acquire);
  }

  // Consumer side, while no receive thread runs: forgets what a closed
  // port left unread, so that none of it is taken for the next port's.
  void Discard()
  {
    RxReadIndex.store(RxWriteIndex.load(std::memory_order_acquire), std::memory_order_release);
    RxDrained.store(false);
  }
};
