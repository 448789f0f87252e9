/*
 * Scalar reference contrast kernels: each element is recentred on 128, scaled by the factor, kept
 * as the high 16 bits of the product and clamped.
 */
#include "filters/contrast_kernels.h"

namespace brantel::vidora {

namespace {
// 128 + the high half of the signed product, clamped to a byte.
inline std::uint8_t ContrastOf(int signedWord, int factor) {
  // The right shift of a negative product floors, matching the SIMD multiply-high.
  int y = 128 + ((signedWord * factor) >> 16);
  return static_cast<std::uint8_t>(y < 0 ? 0 : (y > 255 ? 255 : y));
}
}  // namespace

void ContrastWordsRow_C(std::uint8_t* row, int n, int factor) {
  for (int i = 0; i + 1 < n; i += 2) {
    int w = row[i] | (row[i + 1] << 8);
    // Chroma sits in the product's low bits: Y=128, C=255, F=512 gives 255*512>>16 = 1, so 129.
    row[i + 1] = ContrastOf(w - 32768, factor);
  }
}

void ContrastBytesRow_C(std::uint8_t* row, int n, int factor) {
  for (int i = 0; i < n; ++i) row[i] = ContrastOf((row[i] - 128) * 256, factor);
}

void BrightContrastBytesRow_C(std::uint8_t* row, int n, int brightness, int factor) {
  for (int i = 0; i < n; ++i) {
    int y = row[i] + brightness;
    y = y < 0 ? 0 : (y > 255 ? 255 : y);
    row[i] = ContrastOf((y - 128) * 256, factor);
  }
}

}  // namespace brantel::vidora
