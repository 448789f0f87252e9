// Bitmap::SaveToFile and LoadFromFile: raw pixel rows without header or
// padding. Loading reads into the planes the bitmap already has, never more
// than each plane's rows hold, whatever the file's length.
#include <cstdio>

#include "brantel/imaging/bitmap.h"
#include "common/vidora_trace.h"
#include "imaging/plane_extent.h"

namespace brantel::imaging {

namespace {

constexpr const char* kUnit = ".\\imaging\\bitmap.cpp";


}  // namespace

Status Bitmap::SaveToFile(const char* path) const {
  std::FILE* file = path ? std::fopen(path, "wb") : nullptr;
  if (!file) {
    VIDORA_ERROR(kUnit, "Cannot create file");
    return FileCreateError;
  }
  for (unsigned p = 0; p < GetNumPlanes(); ++p) {
    const PlaneExtent e = ExtentOf(*this, p);
    for (int r = 0; r < e.rows; ++r)
      if (std::fwrite(GetData(p) + std::size_t(r) * GetStride(p), 1, e.rowBytes, file) != e.rowBytes) break;
  }
  std::fclose(file);
  return Ok;
}

Status Bitmap::LoadFromFile(const char* path) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) {
    VIDORA_ERROR(kUnit, "Cannot open file");
    return FileOpenError;
  }
  bool more = true;
  for (unsigned p = 0; p < GetNumPlanes() && more; ++p) {
    const PlaneExtent e = ExtentOf(*this, p);
    for (int r = 0; r < e.rows && more; ++r)
      more = std::fread(GetData(p) + std::size_t(r) * GetStride(p), 1, e.rowBytes, file) == e.rowBytes;
  }
  std::fclose(file);
  return Ok;
}

}  // namespace brantel::imaging
