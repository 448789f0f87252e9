// A bitmap wrapping planes that sit inside larger buffers filled with a guard
// value: padding at the end of each row and guard bytes before and after
// each plane, so that a write outside the picture shows up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brantel/imaging/bitmap.h"

namespace brantel::imaging::testing {

class GuardedBitmap {
 public:
  static constexpr std::uint8_t kGuard = 0xA5;
  static constexpr int kMargin = 64;

  // `padding` extra bytes per row of plane 0 (the chroma strides are half).
  GuardedBitmap(PixelFormat format, int width, int height, int padding = 8, std::uint8_t fill = 0) {
    const int bpp = format == PIX_FMT_YUV420P ? 1 : format == PIX_FMT_YUV422 ? 2 : format == PIX_FMT_RGBA32 ? 4 : 3;
    const int stride = width * bpp + padding;
    const int planes = format == PIX_FMT_YUV420P ? 3 : 1;
    std::uint8_t* ptrs[3] = {};
    for (int p = 0; p < planes; ++p) {
      const int s = p == 0 ? stride : stride / 2;
      const int rows = p == 0 ? height : height / 2;
      buffers_.emplace_back(static_cast<std::size_t>(s) * rows + 2 * kMargin, kGuard);
      strides_.push_back(s);
      rows_.push_back(rows);
      rowBytes_.push_back(p == 0 ? width * bpp : width / 2);
      std::uint8_t* base = buffers_.back().data() + kMargin;
      for (int r = 0; r < rows; ++r) std::fill_n(base + std::size_t(r) * s, rowBytes_.back(), fill);
      ptrs[p] = base;
    }
    bitmap_ = std::make_unique<Bitmap>(format, width, height, stride, ptrs);
  }

  Bitmap& bitmap() { return *bitmap_; }

  // Every byte outside the picture rows still holds the guard value.
  ::testing::AssertionResult GuardsIntact() const {
    for (std::size_t p = 0; p < buffers_.size(); ++p) {
      const std::vector<std::uint8_t>& b = buffers_[p];
      for (std::size_t i = 0; i < b.size(); ++i) {
        const std::ptrdiff_t off = static_cast<std::ptrdiff_t>(i) - kMargin;
        const bool inside = off >= 0 && off / strides_[p] < rows_[p] && off % strides_[p] < rowBytes_[p];
        if (!inside && b[i] != kGuard)
          return ::testing::AssertionFailure() << "plane " << p << " byte " << off << " written outside the picture";
      }
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::vector<int> strides_, rows_, rowBytes_;
  std::unique_ptr<Bitmap> bitmap_;
};

}  // namespace brantel::imaging::testing
