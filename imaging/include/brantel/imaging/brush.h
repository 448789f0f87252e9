// Brushes fill shapes; the fills accept solid brushes (kind 0) only.
#pragma once

#include "brantel/imaging/color.h"
#include "brantel/imaging/imaging_base.h"
#include "brantel/imaging/status.h"

namespace brantel::imaging {

class Brush : public ImagingBase {
 public:
  // A copy of the brush allocated with new (the caller deletes it), or null.
  virtual Brush* Clone() const = 0;
  // 0 for a solid brush.
  virtual int BrushKind() const = 0;
  virtual ~Brush() = default;

  // Returns the last failure and resets it to Ok.
  Status GetLastStatus() {
    const Status last = lastStatus_;
    lastStatus_ = Ok;
    return last;
  }

 protected:
  Brush() = default;
  Brush(const Brush&) = default;
  Brush& operator=(const Brush&) = default;
  Status SetStatus(Status code) {
    if (code != Ok) lastStatus_ = code;
    return code;
  }

 private:
  Status lastStatus_ = Ok;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : color_(color) {}
  Brush* Clone() const override;
  int BrushKind() const override { return 0; }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

 private:
  Color color_;
};

}  // namespace brantel::imaging
