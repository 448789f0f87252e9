// Compositors: a rendered text zone (font.h) laid into rows of pixels of each
// layout of the system, and the packed row copier CopyZone. The display
// device and the surface text use them as well as the text functions.
//
// Zone row r goes to target row ystart + r for the target rows ystart up to,
// not including, yend; within a row the zone is laid from column xstart up to
// the smaller of column xend and xstart + zoneWidth. Zone rows are zoneStride
// entries apart. Entries of 0 leave the target unchanged. The caller keeps
// every written row and column inside the target.
#pragma once

#include <cstdint>

namespace brantel::vidora {

struct ZoneSpan {
  const std::uint16_t* zone;  // entry for target (ystart, xstart)
  int zoneWidth;              // entries usable from there in each zone row
  int zoneStride;             // entries between zone rows
  int xstart, xend;           // target columns
  int ystart, yend;           // target rows
  int columns() const;        // entries laid per row
};

// Packed 4:2:2 rows, pitch in 16-bit pixels: the entry itself (chroma, luma).
void PutWrittenZoneUYVY(std::uint16_t* target, long pitch, const ZoneSpan& span);
// Planar 4:2:0: luma 255 for white entries, else 0; on even target rows U and
// V become 128 at the chroma sample of each covered pixel. pitch in bytes of
// the Y plane; the chroma planes start at column xstart / 2 and rows are
// pitch / 2 bytes apart.
void PutWrittenZoneYV12(std::uint8_t* Y, std::uint8_t* U, std::uint8_t* V, long pitch, const ZoneSpan& span);
// 32-bit pixels (pitch in pixels): 0xFFFFFFFF for white entries, else 0.
void PutWrittenZoneRGB32(std::uint32_t* target, long pitch, const ZoneSpan& span);
// 24-bit pixels (pitch in bytes): three bytes 255 for white entries, else 0.
void PutWrittenZoneRGB24(std::uint8_t* target, long pitch, const ZoneSpan& span);

// Copies `rows` rows of `width` 16-bit pixels from src (rows sourceWidth
// pixels apart) to dst (rows dstPitch pixels apart).
void CopyZone(std::uint16_t* dst, long dstPitch, const std::uint16_t* src, long sourceWidth, long width, long rows);

}  // namespace brantel::vidora
