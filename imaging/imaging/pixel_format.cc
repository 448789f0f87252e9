// The pixel-format descriptor table. It is built by the first lookup under the
// language's thread-safe initialisation of function statics, so no caller can
// see it half filled.
#include <map>
#include <stdexcept>

#include "brantel/imaging/pixel_format.h"

namespace brantel::imaging {

namespace {

const std::map<PixelFormat, PixelFormatInfo>& Table() {
  static const std::map<PixelFormat, PixelFormatInfo> table = {
      {PIX_FMT_YUV420P, {"yuv420p", 3, 2, 0, 0, 1, 1, 8, 0}},
      {PIX_FMT_YUV422, {"yuv422", 1, 2, 1, 0, 1, 0, 8, 0}},
      {PIX_FMT_RGB24, {"rgb24", 3, 0, 1, 0, 0, 0, 8, 0}},
      {PIX_FMT_BGR24, {"bgr24", 3, 0, 1, 0, 0, 0, 8, 0}},
      {PIX_FMT_RGBA32, {"rgba32", 4, 0, 1, 1, 0, 0, 8, 0}},
  };
  return table;
}

}  // namespace

const PixelFormatInfo& GetPixelFormatInfo(PixelFormat format) {
  const auto& table = Table();
  const auto it = table.find(format);
  if (it == table.end()) throw std::domain_error("Unknown pixel format");
  return it->second;
}

}  // namespace brantel::imaging
