// Pen: colour, width and alignment of drawn lines.
#pragma once

#include "brantel/imaging/color.h"
#include "brantel/imaging/imaging_base.h"
#include "brantel/imaging/status.h"

namespace brantel::imaging {

enum PenAlignment : std::int32_t {
  PenAlignmentCenter = 0,   // the band is centred on the line
  PenAlignmentForward = 1,  // (any non-zero value) the band starts at the line toward larger coordinates
};

class Pen : public ImagingBase {
 public:
  // Width in pixels; lines use it truncated toward zero.
  Pen(const Color& color, float width) : color_(color), width_(width) {}

  Color& GetColor() { return color_; }
  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float GetWidth() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  PenAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(PenAlignment alignment) { alignment_ = alignment; }

  // Returns the last failure and resets it to Ok.
  Status GetLastStatus() {
    const Status last = lastStatus_;
    lastStatus_ = Ok;
    return last;
  }

 protected:
  // Remembers a failure; returns the code.
  Status SetStatus(Status code) {
    if (code != Ok) lastStatus_ = code;
    return code;
  }

 private:
  Color color_;
  float width_;
  PenAlignment alignment_ = PenAlignmentCenter;
  Status lastStatus_ = Ok;
};

}  // namespace brantel::imaging
