// Picture files the tool reads (PNG, PPM/PGM, Y4M, raw UYVY), from bytes:
// the first byte chooses the file name's extension and the field request,
// the rest is the file. Every input either gives a 720-wide field or a
// message, without reading or writing out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"in.png", "in.ppm", "in.y4m", "in.uyvy"};
  const uint8_t choice = data[0];
  brantel::tool::FieldRequest request;
  request.ntsc = choice & 4;
  request.secondField = choice & 8;
  const std::vector<uint8_t> bytes(data + 1, data + size);
  brantel::tool::YuvField field;
  std::string error;
  if (brantel::tool::ReadPictureFieldFromBytes(kNames[choice & 3], bytes, request, &field, &error)) {
    const size_t rows = request.ntsc ? 243 : 288;
    if (field.width != 720 || static_cast<size_t>(field.height) != rows || field.y.size() != 720 * rows ||
        field.u.size() != 360 * rows || field.v.size() != 360 * rows)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
