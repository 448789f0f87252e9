// Hand-made Strata frames for the coder tests: key frames of given bands,
// delta frames that change single coefficients, on a 360 x 288 picture.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "strata_test_support.h"

namespace strata_test {

inline constexpr int kWidth = 360;
inline constexpr int kHeight = 288;

inline std::vector<std::uint16_t> TestQuantisers() {
  std::vector<std::uint16_t> q;
  for (int band = 0; band < 42; ++band) q.push_back(static_cast<std::uint16_t>(8 + band));
  return q;
}

// A one-coefficient change of band `band` at (x, y).
struct Change {
  int band;
  int x, y;
  int value;
};

inline Bands BandsWith(const std::vector<Change>& changes, int targetWidth = kWidth) {
  Bands b = EmptyBands(kHeight, targetWidth);
  for (const Change& c : changes) {
    std::int16_t* at = b.At(c.band, c.x, c.y);
    if (!at) throw std::invalid_argument("band not present at this width");
    *at = static_cast<std::int16_t>(c.value);
  }
  return b;
}

// Flags: width code 0x04 plus the given bits.
inline std::vector<std::uint8_t> KeyFrame(const std::vector<Change>& changes, int quality,
                                          const std::vector<std::uint16_t>& quant = TestQuantisers()) {
  Bands b = BandsWith(changes);
  return MakeStrataFrame(CodeStream(b, kHeight, kWidth, false, quant.data()), quality, 0x04 | 0x03, 0);
}

inline std::vector<std::uint8_t> DeltaFrame(const std::vector<Change>& changes, int quality, std::uint32_t counter,
                                            const std::uint16_t* quant = nullptr, bool lumaOnly = false) {
  Bands b = BandsWith(changes);
  const unsigned flags = 0x04 | (quant ? 0x01 : 0) | (lumaOnly ? 0x40 : 0);
  return MakeStrataFrame(CodeStream(b, kHeight, kWidth, true, quant, lumaOnly), quality, flags, counter);
}

// Index of coefficient (x, y) of a band in a coder's packed buffer.
inline std::size_t CoefficientIndex(int band, int x, int y, int targetWidth = kWidth) {
  Bands b = EmptyBands(kHeight, targetWidth);
  const std::int16_t* at = b.At(band, x, y);
  if (!at) throw std::invalid_argument("band not present at this width");
  return static_cast<std::size_t>(at - b.work.data());
}

}  // namespace strata_test
