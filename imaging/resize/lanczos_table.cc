// L(x) = sinc(x) sinc(x / 3) for |x| < 3, in single precision, truncated to
// 1/65536 units.
#include "resize/lanczos_table.h"

#include <cmath>

namespace brantel::vidora {

namespace {

// Single-precision pi, used by Sinc below.
constexpr float kPi = 3.1415927f;

float Sinc(float t) {
  if (t == 0.0f) return 1.0f;
  const float a = kPi * t;
  return std::sin(a) / a;
}

struct Table {
  std::int32_t weights[kLanczosEntries];
  Table() {
    for (int k = 0; k < kLanczosEntries; ++k) {
      // Entry k stands for the distance (k - 4096) / 1024: k = 4096 gives x = 0 and weight 65536,
      // k = 7168 gives x = 3 and weight 0; the cast truncates toward zero.
      const float x = static_cast<float>(k - 4096) / 1024.0f;
      const float l = std::fabs(x) < 3.0f ? Sinc(x) * Sinc(x / 3.0f) : 0.0f;
      weights[k] = static_cast<std::int32_t>(l * 65536.0f);
    }
  }
};

}  // namespace

const std::int32_t* LanczosTable() {
  // The table is built on the first call; every later call returns the same array.
  static const Table table;
  return table.weights;
}

}  // namespace brantel::vidora
