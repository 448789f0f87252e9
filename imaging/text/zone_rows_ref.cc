// Plain zone row kernels: the reference the SIMD versions are checked against.
#include "text/zone_rows.h"

#include "vidora/font.h"

namespace brantel::vidora {

void ZoneRowUyvy_C(std::uint16_t* dst, const std::uint16_t* zone, int n) {
  for (int i = 0; i < n; ++i)
    if (zone[i] != kZoneTransparent) dst[i] = zone[i];
}

void ZoneRowLuma_C(std::uint8_t* dst, const std::uint16_t* zone, int n) {
  for (int i = 0; i < n; ++i)
    if (zone[i] != kZoneTransparent) dst[i] = zone[i] == kZoneWhite ? 255 : 0;
}

}  // namespace brantel::vidora
