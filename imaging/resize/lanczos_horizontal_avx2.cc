// AVX2 horizontal Lanczos row over a source row spread into one 32-bit
// (U, Y, V, 0) vector per pixel (SpreadUyvyRow), each pixel carrying the
// chroma of its pair; an output pair then takes seven multiply-adds, pixel A in the low
// lane and pixel B in the high lane. Integer sums: the same bytes as the
// plain row.
#include <immintrin.h>

#include "resize/lanczos_rows.h"

// No standard-library templates here: their copies would be built for AVX2
// and could be picked by the linker for other callers.
namespace brantel::vidora {

namespace {

inline std::uint8_t Clamp(std::int32_t v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

}  // namespace

void LanczosHorizontalRow_AVX2(std::uint8_t* dst, const std::int32_t* spread, const LanczosTaps* taps, int dstWidth) {
  const std::int32_t* base = spread;
  for (int x = 0; x + 1 < dstWidth; x += 2, dst += 4) {
    const LanczosTaps& a = taps[x];
    const LanczosTaps& b = taps[x + 1];
    __m256i sum = _mm256_setzero_si256();
    const int count = Max(a.count, b.count);
    for (int k = 0; k < count; ++k) {
      // Past its count a window's weight is 0; its pixel stays in the row.
      const int pa = a.first + Min(k, Max(a.count - 1, 0));
      const int pb = b.first + Min(k, Max(b.count - 1, 0));
      const __m256i pixels = _mm256_setr_m128i(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 4 * pa)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 4 * pb)));
      const __m256i w = _mm256_setr_m128i(_mm_set1_epi32(a.weights[k]), _mm_set1_epi32(b.weights[k]));
      sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(pixels, w));
    }
    alignas(32) std::int32_t s[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(s), sum);
    dst[0] = Clamp(((s[0] + s[4]) / 2) >> 16);
    dst[1] = Clamp(s[1] >> 16);
    dst[2] = Clamp(((s[2] + s[6]) / 2) >> 16);
    dst[3] = Clamp(s[5] >> 16);
  }
}

}  // namespace brantel::vidora
