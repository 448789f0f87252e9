// Plain references of the Strata kernels: the definition of record that the
// SIMD versions must match bit for bit.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "strata_kernels.h"

namespace brantel::zephane {

namespace {

// The kernels compute in int and clamp once: 30000 + 10000 gives 32767.
inline std::int16_t Sat(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

void EncodeDelta_C(std::int16_t* x, std::int16_t* r, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // With x=32767 and r=-32768, the int difference 65535 clamps to 32767.
    const std::int16_t d = Sat(x[i] - r[i]);
    x[i] = d;
    r[i] = Sat(r[i] + d);
  }
}

void EncodeDeltaHalf_C(std::int16_t* x, std::int16_t* r, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    // Division truncates: 5 gives 2 and -5 gives -2, so r moves to within 1 of x.
    const int d = Sat(x[i] - r[i]) / 2;  // toward zero
    x[i] = static_cast<std::int16_t>(d);
    r[i] = Sat(r[i] + Sat(2 * d));
  }
}

void EncodeKeyHalf_C(std::int16_t* x, std::int16_t* r, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const int d = Sat(x[i] - r[i]) / 2;
    const std::int16_t g = Sat(r[i] + Sat(2 * d));
    r[i] = g;
    // Rounds down on negatives: -3 gives -2.
    x[i] = static_cast<std::int16_t>(g >> 1);  // arithmetic shift
  }
}

void Add_C(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) a[i] = Sat(a[i] + d[i]);
}

void AddDoubled_C(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) a[i] = Sat(a[i] + Sat(2 * d[i]));
}

void Subtract_C(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) a[i] = Sat(a[i] - d[i]);
}

void SubtractDoubled_C(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) a[i] = Sat(a[i] - Sat(2 * d[i]));
}

void Doubled_C(std::int16_t* a, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) a[i] = Sat(2 * d[i]);
}

void AddKeyDifference_C(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::int16_t u = Sat(d[i] - s[i]);
    a[i] = Sat(a[i] + u);
    s[i] = Sat(s[i] + u);
  }
}

void AddToBoth_C(std::int16_t* a, std::int16_t* s, const std::int16_t* d, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    a[i] = Sat(a[i] + d[i]);
    s[i] = Sat(s[i] + d[i]);
  }
}

// a / w rounded to nearest, ties to even (w > 0).
int DivideRoundEven(int a, int w) {
  int q = a / w;
  int r = a % w;
  // Turns truncation into floor division, so the rounding test below sees 0 <= r < w.
  if (r < 0) {  // floor division
    --q;
    r += w;
  }
  // (7,2): q=3, r=1 is a tie with q odd, so the result is 4. (-7,2): q=-4, r=1 is a tie with q
  // even, so it stays -4.
  if (2 * r > w || (2 * r == w && (q & 1))) ++q;
  return q;
}

void NoiseFilter_C(std::int16_t* x, std::int16_t* history, std::size_t groups, int ring) {
  for (std::size_t g = 0; g < groups; ++g) {
    std::int16_t* values = x + g * kNoiseGroupValues;
    std::int16_t* slots = history + g * kHistorySlots * kNoiseGroupValues;
    // Stored before weighing, so this slot matches v with weight 3; weights is never below 3 and
    // the division never sees zero.
    std::memcpy(slots + ring * kNoiseGroupValues, values, kNoiseGroupValues * sizeof(std::int16_t));
    for (std::size_t lane = 0; lane < kNoiseGroupValues; ++lane) {
      const int v = values[lane];
      int weights = 0;
      int sum = 0;
      for (int s = 0; s < kHistorySlots; ++s) {
        const int h = slots[s * kNoiseGroupValues + lane];
        // Distances 0, 1 and 2 weigh 3, 2 and 1. With v=10 and slots {10,10,10,11,12,15,40}, the
        // weights sum to 12, the values sum to 124, and 124/12 rounds to 10.
        const int w = std::max(0, 3 - std::min(32767, std::abs(h - v)));
        weights += w;
        sum += h * w;
      }
      values[lane] = Sat(DivideRoundEven(sum, weights));
    }
  }
}

// One chunk of 16 picture bytes made of groups of groupBytes bytes, of which
// the bytes at first, first + step, ... take part.
void PixelChunk(std::uint8_t* chunk, const std::uint8_t* slots, int groupBytes, int first, int step) {
  for (int g = 0; g < static_cast<int>(kPixelChunkBytes); g += groupBytes) {
    int sums[8] = {};
    int weights = 0;
    for (int s = 0; s < kHistorySlots; ++s) {
      const std::uint8_t* h = slots + s * kPixelChunkBytes + g;
      int distance = 0;
      for (int k = first; k < groupBytes; k += step) distance += (h[k] - chunk[g + k]) * (h[k] - chunk[g + k]);
      // Distance 0 weighs 16 and 256 or more weighs 0; the current slot always weighs 16.
      const int w = std::max(0, 16 - (distance >> 4));
      weights += w;
      // At most 7 * 16 * 255 = 28560, so the cap is not reached.
      for (int k = first; k < groupBytes; k += step) sums[k] = std::min(32767, sums[k] + h[k] * w);
    }
    // Weights total at most 112. With weights 48 and 100 in every slot, 4800 * 1365 >> 16 gives
    // 99, because truncation can lose 1.
    const unsigned reciprocal = kReciprocals[std::min(weights, 112)];
    for (int k = first; k < groupBytes; k += step)
      chunk[g + k] = static_cast<std::uint8_t>(std::min(255u, (static_cast<unsigned>(sums[k]) * reciprocal) >> 16));
  }
}

void PixelFilter_C(std::uint8_t* picture, std::uint8_t* history, std::size_t chunks, int ring) {
  for (std::size_t c = 0; c < chunks; ++c) {
    std::uint8_t* slots = history + c * kHistorySlots * kPixelChunkBytes;
    std::memcpy(slots + ring * kPixelChunkBytes, picture + c * kPixelChunkBytes, kPixelChunkBytes);
    // Groups of 4 bytes with every byte counted; the luma form uses 8-byte groups with bytes 1, 3,
    // 5 and 7.
    PixelChunk(picture + c * kPixelChunkBytes, slots, 4, 0, 1);
  }
}

void PixelFilterLuma_C(std::uint8_t* picture, std::uint8_t* history, std::size_t chunks, int ring) {
  for (std::size_t c = 0; c < chunks; ++c) {
    std::uint8_t* slots = history + c * kHistorySlots * kPixelChunkBytes;
    std::memcpy(slots + ring * kPixelChunkBytes, picture + c * kPixelChunkBytes, kPixelChunkBytes);
    PixelChunk(picture + c * kPixelChunkBytes, slots, 8, 1, 2);
  }
}

}  // namespace

const StrataKernels& PlainKernels() {
  // Follows the member order of StrataKernels.
  static const StrataKernels k{EncodeDelta_C,     EncodeDeltaHalf_C, EncodeKeyHalf_C,    Add_C,
                               AddDoubled_C,      Subtract_C,        SubtractDoubled_C,  Doubled_C,
                               AddKeyDifference_C, AddToBoth_C,      NoiseFilter_C,      PixelFilter_C,
                               PixelFilterLuma_C};
  return k;
}

}  // namespace brantel::zephane
