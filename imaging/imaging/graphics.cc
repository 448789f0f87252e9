// Graphics: the drawing front end over a back end, and the solid brush.
#include "brantel/imaging/graphics.h"

#include "brantel/imaging/graphics_bitmap.h"

namespace brantel::imaging {

Graphics::Graphics(Bitmap& bitmap) : impl_(new GraphicsBitmap(bitmap)) {}

Graphics& Graphics::operator=(const Graphics& other) {
  impl_ = other.impl_;
  return *this;
}

Graphics::~Graphics() = default;

Brush* SolidBrush::Clone() const { return new SolidBrush(*this); }

}  // namespace brantel::imaging
