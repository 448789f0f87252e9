// DLL_ScaleYUVtoMotion: the 88-pixel-wide motion picture of a 176, 352 or
// 720 pixel wide UYVY picture. Rows of 720-wide pictures are read from the
// picture only: the last output rows of 243- and 486-row pictures (and of
// pictures shorter than the output needs) repeat the picture's last row.
#include <algorithm>

#include "common/vidora_trace.h"
#include "resize/motion_rows.h"
#include "vidora/resize.h"

namespace {

constexpr const char* kUnit = ".\\resize.cpp";
constexpr int kMotionWidth = 88;

bool IsField(int height) { return height == 240 || height == 243 || height == 288; }

}  // namespace

int MotionPictureRows(int width, int height) {
  if (height < 1) return 0;
  switch (width) {
    case 176: return height / 2;
    case 352: return height / 4;
    case 720:
      for (int h : {120, 122, 240, 243, 480, 486})
        if (height == h) return 61;
      return 72;
    default: return 0;
  }
}

void DLL_ScaleYUVtoMotion(const std::uint8_t* src, int width, int height, std::uint8_t* dst) {
  if (width <= kMotionWidth) {
    VIDORA_ENTRY(kUnit, "No rescaling needed");
    return;
  }
  if (width != 176 && width != 352 && width != 720) {
    VIDORA_ERROR(kUnit, "Unsupported input image width");
    return;
  }
  const auto& k = brantel::vidora::MotionRows();
  const long stride = 2L * width;
  const int rows = MotionPictureRows(width, height);
  const auto row = [&](long r) { return src + std::min<long>(r, height - 1) * stride; };
  for (int y = 0; y < rows; ++y, dst += 2 * kMotionWidth) {
    if (width == 176) {
      k.row176(dst, row(2L * y), row(2L * y + 1));
    } else if (width == 352) {
      const std::uint8_t* r[4] = {row(4L * y), row(4L * y + 1), row(4L * y + 2), row(4L * y + 3)};
      k.row352(dst, r);
    } else {
      const bool frame = !IsField(height);
      const long first = static_cast<long>(y) * (frame ? 8 : 4);
      const std::uint8_t* r[8];
      for (int i = 0; i < 8; ++i) r[i] = row(first + i);
      k.row720(dst, r, frame);
    }
  }
}
