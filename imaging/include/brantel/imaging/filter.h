// Filter objects that run the picture filters on a bitmap (PIX_FMT_YUV422 or
// PIX_FMT_YUV420P). Any other format throws std::domain_error "Unsupported
// pixel format". Rectangles are clipped to the picture.
#pragma once

#include "brantel/imaging/bitmap.h"
#include "brantel/imaging/geometry.h"
#include "brantel/imaging/status.h"

namespace brantel::imaging {

class Filter {
 public:
  virtual Status operator()(Bitmap& bitmap, const RectT<int>& rect) const = 0;
  virtual Status operator()(Bitmap& bitmap) const = 0;

 protected:
  Filter() = default;
  Filter(const Filter&) = default;
  Filter& operator=(const Filter&) = default;
  ~Filter() = default;
};

// Brightness clamped to -255..255, contrast to -100..100.
class BrightnessContrastFilter final : public Filter {
 public:
  BrightnessContrastFilter(int brightness, int contrast);
  int GetBrightness() const { return brightness_; }
  int GetContrast() const { return contrast_; }
  Status operator()(Bitmap& bitmap, const RectT<int>& rect) const override;
  Status operator()(Bitmap& bitmap) const override;

 private:
  int brightness_;
  int contrast_;
};

// Strength clamped to 0..100. The rectangle form leaves the picture as it is.
class SharpenFilter final : public Filter {
 public:
  explicit SharpenFilter(int value);
  int GetValue() const { return value_; }
  Status operator()(Bitmap& bitmap, const RectT<int>& rect) const override;
  Status operator()(Bitmap& bitmap) const override;

 private:
  int value_;
};

// Sets the chroma to 128.
class GrayscaleFilter final : public Filter {
 public:
  GrayscaleFilter() = default;
  Status operator()(Bitmap& bitmap, const RectT<int>& rect) const override;
  Status operator()(Bitmap& bitmap) const override;
};

}  // namespace brantel::imaging
