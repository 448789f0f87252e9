#include "synthesis.h"

#include <algorithm>
#include <cstring>

#include "synthesis_rows.h"

namespace brantel::ondrel {

namespace {

// Columns of a vertical pass synthesised together: 64 columns of a field's
// 288 rows are 36 KB.
constexpr int kColumnStrip = 64;

// Copies `lanes` samples of one strip row in fixed-size pieces the compiler
// turns into vector moves (a variable-length copy costs a library call or a
// string instruction per row); the last piece may overlap the one before.
inline void CopyStripRow(int16_t* dst, const int16_t* src, int lanes) {
  constexpr int kPiece = 8;
  if (lanes == kColumnStrip) {
    std::memcpy(dst, src, kColumnStrip * sizeof(int16_t));
  } else if (lanes >= kPiece) {
    int i = 0;
    for (; i + kPiece <= lanes; i += kPiece) std::memcpy(dst + i, src + i, kPiece * sizeof(int16_t));
    if (i < lanes) std::memcpy(dst + lanes - kPiece, src + lanes - kPiece, kPiece * sizeof(int16_t));
  } else {
    for (int i = 0; i < lanes; ++i) dst[i] = src[i];
  }
}

}  // namespace

void DequantiseLowBand(int16_t* plane, ptrdiff_t stride, int width, int height, uint16_t q) {
  for (int r = 0; r < height; ++r) {
    int16_t* row = plane + r * stride;
    for (int x = 0; x < width; ++x) {
      int32_t p = static_cast<int32_t>(row[x]) * static_cast<int32_t>(q);
      if (p < 0) p += 3;
      row[x] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(p >> 2)));
    }
  }
}

size_t SynthesisScratchBytes(int maxLength) {
  const size_t n = static_cast<size_t>(std::max(maxLength, 1));
  // Columns: the row pointers, a zero row and a strip of both bands, each
  // aligned. Rows need less: their two extended bands.
  const size_t columns = MirroredRows::Bytes(static_cast<int>(n)) + sizeof(int16_t) * kColumnStrip * (n + 1) +
                         2 * kScratchAlign;
  return std::max(columns, 2 * ExtendedRow::Bytes(static_cast<int>(n)));
}

int LongestSynthesis(const Geometry& geometry, bool lineDoubling) {
  return std::max(geometry.width, lineDoubling ? 2 * geometry.height : geometry.height);
}

namespace {

// Rows of n outputs from bands read with one stride, written with another.
// Two rows in turn: the next row is copied out before the current one is
// synthesised, so the kernel never reads a copy whose stores are still in
// flight. Each row is read before its output is written, so dst may be the
// rows' own low and high samples.
void HorizontalPass(const int16_t* low, int mLow, const int16_t* high, int mHigh, ptrdiff_t stride, int n,
                    int16_t* dst, ptrdiff_t dstStride, int rows, int16_t* scratch, const SynthesisKernels& kernels) {
  if (n <= 0 || rows <= 0) return;
  ExtendedRow rowA(n, scratch);
  ExtendedRow rowB(n, reinterpret_cast<uint8_t*>(scratch) + ExtendedRow::Bytes(n));
  ExtendedRow* current = &rowA;
  ExtendedRow* next = &rowB;
  current->Load(low, mLow, high, mHigh, kernels);
  for (int r = 0; r < rows; ++r) {
    if (r + 1 < rows) next->Load(low + (r + 1) * stride, mLow, high + (r + 1) * stride, mHigh, kernels);
    kernels.row(current->low(), current->high(), n, dst + r * dstStride);
    std::swap(current, next);
  }
}

// Columns of the level buffer synthesised together: a strip's rows in the
// buffer and in the plane stay in the first level cache while the kernel
// walks down them.
constexpr int kLevelStrip = 32;

// Row stride of a level's rows in the level buffer.
constexpr ptrdiff_t LevelBufferStride(int width) { return (width + 15) & ~15; }

}  // namespace

void SynthesizeRows(const int16_t* low, int mLow, int nLow, const int16_t* high, int mHigh, int nHigh,
                    int16_t* dst, ptrdiff_t stride, int rows, int16_t* scratch, const SynthesisKernels& kernels) {
  HorizontalPass(low, mLow, high, mHigh, stride, nLow + nHigh, dst, stride, rows, scratch, kernels);
}

size_t LevelBufferSamples(const Geometry& geometry) {
  size_t most = 0;
  for (int c = 0; c < 3; ++c) {
    const Band& lowBand = geometry.bands[c + 39];
    if (!lowBand.present) continue;
    int cw = lowBand.width;
    int ch = lowBand.height;
    for (int level = 4; level >= std::max(geometry.scale, 1); --level) {
      cw += geometry.bands[c + 3 * (3 * level - 1)].width;
      ch += geometry.bands[c + 3 * (3 * level)].height;
      most = std::max(most, static_cast<size_t>(ch) * LevelBufferStride(cw));
    }
  }
  return most;
}

void SynthesizeColumns(const int16_t* low, int nLow, const int16_t* high, int nHigh, int16_t* dst,
                       ptrdiff_t stride, int columns, int16_t* scratch, const SynthesisKernels& kernels) {
  const int n = nLow + nHigh;
  if (n <= 0 || columns <= 0) return;
  constexpr int S = kColumnStrip;
  const int pairs = SynthesisPairs(n);
  const int highs = n / 2;
  // Scratch: the row pointers, a zero row for a missing high band, then the
  // strip: the low rows followed by the high rows, S samples each.
  ScratchCursor cursor(scratch);
  MirroredRows rows(n, cursor);
  int16_t* zero = cursor.Take<int16_t>(S);
  int16_t* strip = cursor.Take<int16_t>(static_cast<size_t>(S) * (high ? n : pairs));
  std::memset(zero, 0, S * sizeof(int16_t));
  if (high)
    rows.Map(strip, S, strip + static_cast<ptrdiff_t>(pairs) * S, S);
  else
    rows.Map(strip, S, zero, 0);
  for (int c0 = 0; c0 < columns; c0 += S) {
    const int lanes = std::min(S, columns - c0);
    for (int j = 0; j < pairs; ++j) CopyStripRow(strip + j * S, low + j * stride + c0, lanes);
    if (high)
      for (int j = 0; j < highs; ++j) CopyStripRow(strip + (pairs + j) * S, high + j * stride + c0, lanes);
    kernels.columns(rows.low(), rows.high(), n, lanes, dst + c0, stride);
  }
}

void SynthesizeLevels(const Geometry& geometry, int component, int16_t* plane, const uint16_t* quant,
                      int16_t* scratch, const SynthesisKernels& kernels, int* width, int* height,
                      int16_t* levelBuffer) {
  const ptrdiff_t stride = geometry.planeWidth[component];
  const auto& bands = geometry.bands;
  const Band& lowBand = bands[component + 39];
  int cw = 0;
  int ch = 0;
  if (lowBand.present) {
    cw = lowBand.width;
    ch = lowBand.height;
    DequantiseLowBand(plane, stride, cw, ch, quant[component + 39]);
    for (int level = 4; level >= std::max(geometry.scale, 1); --level) {
      const int hhIndex = component + 3 * (3 * level - 2);
      const int horIndex = component + 3 * (3 * level - 1);
      const int verIndex = component + 3 * (3 * level);
      const Band& hor = bands[horIndex];
      const Band& ver = bands[verIndex];
      const Band& hh = bands[hhIndex];
      int16_t* bottom = plane + ver.y * stride;
      const int ow = cw + hor.width;
      const int oh = ch + ver.height;
      const int mHor = HighBandMultiplier(quant[horIndex]);
      const int mVer = HighBandMultiplier(quant[verIndex]);
      const int mHh = HighBandMultiplier(quant[hhIndex]);
      if (levelBuffer) {
        // Both halves' rows into the level buffer, then the columns from
        // there straight back into the plane.
        const ptrdiff_t t = LevelBufferStride(ow);
        int16_t* rowsBottom = levelBuffer + ch * t;
        HorizontalPass(plane, 1, plane + hor.x, mHor, stride, ow, levelBuffer, t, ch, scratch, kernels);
        HorizontalPass(bottom, mVer, bottom + hh.x, mHh, stride, ow, rowsBottom, t, ver.height, scratch, kernels);
        ScratchCursor cursor(scratch);
        MirroredRows columns(oh, cursor);
        for (int c0 = 0; c0 < ow; c0 += kLevelStrip) {
          columns.Map(levelBuffer + c0, t, rowsBottom + c0, t);
          kernels.columns(columns.low(), columns.high(), oh, std::min(kLevelStrip, ow - c0), plane + c0, stride);
        }
      } else {
        // Top half: the current low part with the horizontally high band;
        // bottom half: the vertically high band with the high-high band;
        // both in place, then the columns.
        HorizontalPass(plane, 1, plane + hor.x, mHor, stride, ow, plane, stride, ch, scratch, kernels);
        HorizontalPass(bottom, mVer, bottom + hh.x, mHh, stride, ow, bottom, stride, ver.height, scratch, kernels);
        SynthesizeColumns(plane, ch, bottom, ver.height, plane, stride, ow, scratch, kernels);
      }
      cw = ow;
      ch = oh;
    }
  }
  *width = cw;
  *height = ch;
}

void InverseTransformComponent(const Geometry& geometry, int component, int16_t* plane, const uint16_t* quant,
                               bool lineDoubling, int16_t* scratch, const SynthesisKernels& kernels,
                               int* outWidth, int* outHeight) {
  const ptrdiff_t stride = geometry.planeWidth[component];
  int cw = 0;
  int ch = 0;
  SynthesizeLevels(geometry, component, plane, quant, scratch, kernels, &cw, &ch);
  if (geometry.bands[component + 39].present && geometry.scale == 0) {
    const Band& b0 = geometry.bands[component];
    SynthesizeRows(plane, 1, cw, plane + b0.x, HighBandMultiplier(quant[component]), b0.width, plane, stride, ch,
                   scratch, kernels);
    cw += b0.width;
  }
  if (lineDoubling && ch > 0) {
    SynthesizeColumns(plane, ch, nullptr, ch, plane, stride, cw, scratch, kernels);
    ch *= 2;
  }
  if (outWidth) *outWidth = cw;
  if (outHeight) *outHeight = ch;
}

}  // namespace brantel::ondrel
