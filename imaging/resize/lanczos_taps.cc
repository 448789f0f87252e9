// Windows and weights of the Lanczos resampler, in single precision as the
// table's positions were always computed.
#include "resize/lanczos_taps.h"

#include <algorithm>
#include <cmath>

#include "resize/lanczos_table.h"

namespace brantel::vidora {

LanczosTaps LanczosTapsFor(int out, float factor, int srcSize) {
  const std::int32_t* table = LanczosTable();
  const float o = static_cast<float>(out) / factor;
  const int last = srcSize - 1;
  const int u = std::clamp(static_cast<int>(std::nearbyint(o - 3.0f)), 0, last);
  const int v = std::clamp(static_cast<int>(std::nearbyint(o + 3.0f)), 0, last);
  const int t = static_cast<int>(std::nearbyint((o - static_cast<float>(u) + 4.0f) * 1024.0f));
  LanczosTaps taps;
  taps.first = u;
  taps.count = std::clamp(v - u + 1, 0, kLanczosTaps);
  for (int k = 0; k < taps.count; ++k) {
    const int index = t - 1024 * k;
    // Always inside the table for positions within the source; guarded all
    // the same, since a weight outside the kernel's support is 0.
    taps.weights[k] = index >= 0 && index < kLanczosEntries ? table[index] : 0;
  }
  return taps;
}

}  // namespace brantel::vidora
