// Bit counts of the items a band is written with, from the engine's code
// tables: what a value or a zero run costs in a band's alphabet and table.
// The encoder weighs these against the error they save, and adds them up to
// know a stream's size without writing it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ondrel_core/band_items.h"

namespace brantel::ondrel {

class ItemRate {
 public:
  explicit ItemRate(const BandCoding& coding);

  // Bits of a nonzero value (|v| within the alphabet's range).
  int valueBits(int v) const {
    const int m = v < 0 ? -v : v;
    if (m <= kDirectMagnitude) return valueBits_[v + kDirectMagnitude];
    return escapedValueBits(m);
  }

  // Bits of a zero run of `run` zeros written as the band writer does (0 for
  // no run; fine runs are flushed every 65535 zeros, coarse runs chunked).
  int runBits(uint64_t run) const {
    if (run < runBits_.size()) return runBits_[run];
    return longRunBits(run);
  }

  // Bits of a whole band of count values in scan order.
  uint64_t bandBits(const int16_t* values, size_t count) const;

 private:
  static constexpr int kDirectMagnitude = 123;
  static constexpr size_t kDirectRuns = 4373;  // runs 0 .. 4372 from the table

  int escapedValueBits(int magnitude) const;  // past the direct values only
  int longRunBits(uint64_t run) const;
  int runChunkBits(uint32_t run) const;

  Alphabet alphabet_;
  std::array<uint8_t, 2 * kDirectMagnitude + 1> valueBits_{};
  std::array<uint8_t, kDirectRuns> runBits_{};
  std::array<uint8_t, 256> symbolBits_{};
};

// The rate of band i's items in a key stream (shared, built once).
const ItemRate& KeyItemRate(int band);

}  // namespace brantel::ondrel
