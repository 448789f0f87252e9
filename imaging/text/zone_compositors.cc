// The four zone compositors and the packed row copier.
#include "text/zone_compositors.h"

#include <algorithm>
#include <cstring>

#include "text/zone_rows.h"
#include "vidora/font.h"

namespace brantel::vidora {

// The column count never goes negative: xstart 22, xend 98 and zoneWidth 60 give 60.
int ZoneSpan::columns() const { return std::max(0, std::min(xend - xstart, zoneWidth)); }

void PutWrittenZoneUYVY(std::uint16_t* target, long pitch, const ZoneSpan& span) {
  const int n = span.columns();
  // An empty span returns before the kernel table is fetched.
  if (n == 0) return;
  const ZoneRowUyvyFn row = ZoneRows().uyvy;
  const std::uint16_t* zone = span.zone;
  // The target advances by pitch and the zone by zoneStride for each row, so a clipped zone stays
  // aligned.
  for (long y = span.ystart; y < span.yend; ++y, zone += span.zoneStride) row(target + y * pitch + span.xstart, zone, n);
}

void PutWrittenZoneYV12(std::uint8_t* Y, std::uint8_t* U, std::uint8_t* V, long pitch, const ZoneSpan& span) {
  const int n = span.columns();
  if (n == 0) return;
  const ZoneRowLumaFn row = ZoneRows().luma;
  const long chromaPitch = pitch / 2;
  // Chroma is half resolution: target column x maps to chroma column x / 2 and row y to chroma row
  // y / 2.
  const int chromaStart = span.xstart / 2;
  const std::uint16_t* zone = span.zone;
  for (long y = span.ystart; y < span.yend; ++y, zone += span.zoneStride) {
    row(Y + y * pitch + span.xstart, zone, n);
    // Only even rows write chroma, so each chroma row is written once, from the upper of its two
    // luma rows.
    if (y % 2 != 0) continue;
    std::uint8_t* u = U + (y / 2) * chromaPitch + chromaStart;
    std::uint8_t* v = V + (y / 2) * chromaPitch + chromaStart;
    // Neighbouring pixels share one chroma sample; any non-transparent entry sets both U and V to
    // 128.
    for (int i = 0; i < n; ++i)
      if (zone[i] != kZoneTransparent) u[i / 2] = v[i / 2] = 128;
  }
}

// No SIMD table here: plain loops, and n = 0 simply runs no inner iterations.
void PutWrittenZoneRGB32(std::uint32_t* target, long pitch, const ZoneSpan& span) {
  const int n = span.columns();
  const std::uint16_t* zone = span.zone;
  for (long y = span.ystart; y < span.yend; ++y, zone += span.zoneStride) {
    std::uint32_t* t = target + y * pitch + span.xstart;
    for (int i = 0; i < n; ++i)
      if (zone[i] != kZoneTransparent) t[i] = zone[i] == kZoneWhite ? 0xFFFFFFFFu : 0u;
  }
}

void PutWrittenZoneRGB24(std::uint8_t* target, long pitch, const ZoneSpan& span) {
  const int n = span.columns();
  const std::uint16_t* zone = span.zone;
  for (long y = span.ystart; y < span.yend; ++y, zone += span.zoneStride) {
    // Three bytes per pixel, so xstart is scaled by 3 while pitch is already in bytes.
    std::uint8_t* t = target + y * pitch + 3L * span.xstart;
    for (int i = 0; i < n; ++i)
      if (zone[i] != kZoneTransparent) std::memset(t + 3 * i, zone[i] == kZoneWhite ? 255 : 0, 3);
  }
}

void CopyZone(std::uint16_t* dst, long dstPitch, const std::uint16_t* src, long sourceWidth, long width, long rows) {
  // A width of 0 or less copies nothing; rows of 0 or less skip the loop.
  if (width <= 0) return;
  for (long r = 0; r < rows; ++r)
    std::memcpy(dst + r * dstPitch, src + r * sourceWidth, static_cast<std::size_t>(width) * sizeof(std::uint16_t));
}

}  // namespace brantel::vidora
