// The operations that IVideoDecoder implements on top of a decoder's own
// slots: a packed picture from slot 5, planes copied out of slot 6, and
// slices from slot 9 assembled into one planar picture.
#include <climits>
#include <cstring>

#include "panvex/copy_slice.h"
#include "panvex/ivideo_decoder.h"

namespace brantel {

Ptr<CRCImgAutoBuffer> IVideoDecoder::Decode(void* data, long size, unsigned long& secondField, unsigned short width,
                                            unsigned short height) {
  Ptr<CRCImgAutoBuffer> picture(new CRCImgAutoBuffer(false, width, height));
  if (!picture->IsValid()) return nullptr;
  // The store's size bounds what the decoder may write.
  int written = static_cast<int>(picture->GetStoreSize());
  if (Decode(data, size, static_cast<void*>((*picture)[PLANE_Y]), written, secondField) != 0) return nullptr;
  // A decoder that reports more than it could have written, or a second
  // field larger than the whole, gave no usable picture.
  if (written < 0 || static_cast<unsigned long>(written) > picture->GetStoreSize() ||
      secondField > static_cast<unsigned long>(written))
    return nullptr;
  picture->sizeImg() = static_cast<unsigned>(written - secondField);
  picture->interlaced() = secondField != 0;
  picture->width() = width;
  picture->height() = height;
  return picture;
}

int IVideoDecoder::DecodePlanar(void* data, long size, void*& y, int& ySize, void*& u, int& uSize, void*& v,
                                int& vSize, unsigned long& yStride) {
  unsigned char* planes[6] = {};
  int sizes[6] = {};
  unsigned long strides[6] = {};
  const int result = DecodePlanar(data, size, nullptr, 0, planes, sizes, strides);
  if (result != 0) return result;
  for (int i = 0; i < 3; ++i)
    if (sizes[i] < 0 || (sizes[i] > 0 && !planes[i])) return -1;
  if (!y) return -1;

  yStride = strides[0];
  auto* out = static_cast<unsigned char*>(y);
  if (!u || !v) {
    // One buffer: Y, U and V back to back.
    std::memcpy(out, planes[0], sizes[0]);
    std::memcpy(out + sizes[0], planes[1], sizes[1]);
    std::memcpy(out + sizes[0] + sizes[1], planes[2], sizes[2]);
    ySize = sizes[0] + sizes[1] + sizes[2];
  } else {
    std::memcpy(out, planes[0], sizes[0]);
    std::memcpy(u, planes[1], sizes[1]);
    std::memcpy(v, planes[2], sizes[2]);
    ySize = sizes[0];
  }
  uSize = sizes[1];
  vSize = sizes[2];
  return 0;
}

Ptr<CRCImgAutoBuffer> IVideoDecoder::DecodeSlicesPlanar(VideoSlice* slices, unsigned count, unsigned char columns,
                                                        unsigned char rows) {
  if (!slices || count == 0) return nullptr;
  try {
    if (DecodeSlicesPlanar(slices, count) != 0) return nullptr;

    const unsigned long tileWidth = slices[0].width, tileHeight = slices[0].height;
    if (tileWidth > UINT_MAX || tileHeight > UINT_MAX) return nullptr;
    const bool grid = columns != 0 && rows != 0;
    const bool interlaced = !grid && count >= 2 && slices[1].y != nullptr;
    const unsigned long wide = grid ? tileWidth * columns : tileWidth;
    const unsigned long high = grid ? tileHeight * rows : tileHeight;
    // Sizes that do not fit the picture's fields make no picture.
    if (wide > UINT_MAX || high > UINT_MAX / 2) return nullptr;
    const unsigned width = static_cast<unsigned>(wide), height = static_cast<unsigned>(high);
    const unsigned lines = interlaced ? height * 2 : height;

    Ptr<CRCImgAutoBuffer> picture(new CRCImgAutoBuffer(true, width, lines));
    if (!picture->IsValid()) return nullptr;

    const CBufferHolder y = (*picture)[PLANE_Y], u = (*picture)[PLANE_U], v = (*picture)[PLANE_V];
    CopySlice copy(y, u, v, width, static_cast<unsigned>(tileWidth), static_cast<unsigned>(tileHeight));
    for (unsigned i = 0; i < count; ++i) {
      if (!slices[i].y) continue;  // produced no picture
      // A slice outside the picture (a position beyond the grid, or larger
      // than the first slice) would be written past the planes.
      if (!SliceFitsPicture(slices[i], width, static_cast<unsigned>(tileWidth), static_cast<unsigned>(tileHeight),
                            y.GetSize(), u.GetSize()))
        return nullptr;
      copy(slices[i]);
    }

    picture->sizeImg() = width * height;
    picture->interlaced() = interlaced;
    picture->width() = width;
    picture->height() = height;
    return picture;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace brantel
