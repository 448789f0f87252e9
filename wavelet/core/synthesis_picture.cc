#include "synthesis_picture.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "synthesis.h"
#include "synthesis_rows.h"

namespace brantel::ondrel {

namespace {

// Samples a row buffer holds beyond its width.
constexpr int kRowSlack = 32;

// The pieces of the scratch area, carved in one order for sizing and use.
struct PictureScratch {
  int16_t* transform = nullptr;          // the passes of SynthesizeLevels and SynthesizeRows
  int16_t* levels = nullptr;             // the level buffer of SynthesizeLevels
  void* extendedRow[3][2] = {};          // level-0 bands of two rows per component
  int16_t* rows[3][2] = {};              // two output rows per component
  int16_t* zero = nullptr;               // a zero row as wide as the field
  void* rowPointers[3] = {};             // mirrored field rows of each component (line doubling)
  uintptr_t end = 0;

  PictureScratch(const Geometry& g, bool lineDoubling, void* base) {
    ScratchCursor cursor(base);
    transform = cursor.Take<int16_t>(SynthesisScratchBytes(LongestSynthesis(g, lineDoubling)) / sizeof(int16_t));
    levels = cursor.Take<int16_t>(LevelBufferSamples(g));
    for (int c = 0; c < 3; ++c)
      for (void*& row : extendedRow[c]) row = cursor.Take<uint8_t>(ExtendedRow::Bytes(g.componentWidth(c)));
    for (int c = 0; c < 3; ++c)
      for (int16_t*& row : rows[c]) row = cursor.Take<int16_t>(g.componentWidth(c) + kRowSlack);
    zero = cursor.Take<int16_t>(g.width + kRowSlack);
    if (lineDoubling)
      for (void*& p : rowPointers) p = cursor.Take<uint8_t>(MirroredRows::Bytes(2 * g.height));
    end = reinterpret_cast<uintptr_t>(cursor.Take<uint8_t>(0));
  }
};

// Packs output row `row` from the rows of its three components.
inline void PackRow(const PictureRequest& request, int row, const int16_t* const yuv[3],
                    const PictureOutput& output) {
  output.packRow(yuv[0], yuv[1], yuv[2], request.dst + row * request.dstStride, request.width / 2);
}

}  // namespace

size_t PictureScratchBytes(const Geometry& geometry, bool lineDoubling) {
  // Carved from address 0, plus what aligning a real address may add.
  return PictureScratch(geometry, lineDoubling, nullptr).end + kScratchAlign;
}

void SynthesizePicture(const Geometry& geometry, int16_t* const planes[3], const uint16_t* quant,
                       const PictureRequest& request, void* scratch, const SynthesisKernels& synthesis,
                       const PictureOutput& output) {
  const PictureScratch s(geometry, request.lineDoubling, scratch);
  std::memset(s.zero, 0, (geometry.width + kRowSlack) * sizeof(int16_t));
  const int components = request.lumaOnly ? 1 : 3;
  int width[3] = {};
  int height[3] = {};
  for (int c = 0; c < components; ++c)
    SynthesizeLevels(geometry, c, planes[c], quant, s.transform, synthesis, &width[c], &height[c], s.levels);
  // Every component has its low band at the same level: either all of them
  // were synthesised or none (a scale beyond the low band: all zero).
  const bool synthesised = geometry.bands[39].present;
  const bool level0 = synthesised && geometry.scale == 0;
  auto stride = [&](int c) { return static_cast<ptrdiff_t>(geometry.planeWidth[c]); };
  auto multiplier = [&](int c) { return HighBandMultiplier(quant[c]); };
  const int16_t* yuv[3] = {s.zero, s.zero, s.zero};

  if (!synthesised) {
    for (int r = 0; r < request.rows; ++r) PackRow(request, r, yuv, output);
    return;
  }

  if (!request.lineDoubling && !level0) {
    for (int r = 0; r < request.rows; ++r) {
      for (int c = 0; c < components; ++c) yuv[c] = planes[c] + r * stride(c);
      PackRow(request, r, yuv, output);
    }
    return;
  }

  if (!request.lineDoubling) {
    // Level 0 one field row at a time: each row's low part with band 0 into
    // a row buffer, then packed. As in SynthesizeRows, the bands of the next
    // row are copied out before the current row is synthesised.
    std::optional<ExtendedRow> bands[3][2];
    for (int c = 0; c < components; ++c)
      for (int i = 0; i < 2; ++i) bands[c][i].emplace(width[c] + geometry.bands[c].width, s.extendedRow[c][i]);
    auto load = [&](int c, int r) {
      const int16_t* row = planes[c] + r * stride(c);
      bands[c][r & 1]->Load(row, 1, row + geometry.bands[c].x, multiplier(c), synthesis);
    };
    for (int c = 0; c < components; ++c) load(c, 0);
    for (int r = 0; r < request.rows; ++r) {
      if (r + 1 < request.rows)
        for (int c = 0; c < components; ++c) load(c, r + 1);
      for (int c = 0; c < components; ++c) {
        const ExtendedRow& row = *bands[c][r & 1];
        synthesis.row(row.low(), row.high(), width[c] + geometry.bands[c].width, s.rows[c][0]);
        yuv[c] = s.rows[c][0];
      }
      PackRow(request, r, yuv, output);
    }
    return;
  }

  // Line doubling: the field (after level 0 in the plane) is the low band of
  // a vertical synthesis with a zero high band, two frame rows per field row.
  std::optional<MirroredRows> fieldRows[3];
  for (int c = 0; c < components; ++c) {
    if (level0) {
      const Band& b0 = geometry.bands[c];
      SynthesizeRows(planes[c], 1, width[c], planes[c] + b0.x, multiplier(c), b0.width, planes[c], stride(c),
                     height[c], s.transform, synthesis);
      width[c] += b0.width;
    }
    ScratchCursor cursor(s.rowPointers[c]);
    fieldRows[c].emplace(2 * height[c], cursor);
    fieldRows[c]->Map(planes[c], stride(c), s.zero, 0);
  }
  const int rows = std::min(request.rows, 2 * height[0]);
  for (int r = 0; r < rows; r += 2) {
    const int k = r / 2;
    const int count = std::min(2, rows - r);
    for (int c = 0; c < components; ++c) {
      synthesis.columns(fieldRows[c]->low() + k, fieldRows[c]->high() + k, count, width[c], s.rows[c][0],
                        s.rows[c][1] - s.rows[c][0]);
      yuv[c] = s.rows[c][0];
    }
    PackRow(request, r, yuv, output);
    if (count < 2) break;
    for (int c = 0; c < components; ++c) yuv[c] = s.rows[c][1];
    PackRow(request, r + 1, yuv, output);
  }
}

}  // namespace brantel::ondrel
