// Reading a picture file as one UYVY frame for the text, resize and zoom
// commands: picture_io gives the two fields, which are woven back together.
#include "cmd_picture_frame.h"

#include "picture_io.h"

namespace brantel::tool {

bool ReadUyvyFrame(const std::string& path, bool ntsc, UyvyFrame* frame, std::string* error) {
  YuvField fields[2];
  for (int f = 0; f < 2; ++f) {
    FieldRequest request;
    request.ntsc = ntsc;
    request.secondField = f == 1;
    if (!ReadPictureField(path, request, &fields[f], error)) return false;
  }
  const int width = fields[0].width & ~1;
  if (width < 2 || fields[1].width != fields[0].width || fields[1].height != fields[0].height) {
    *error = path + ": unsupported picture size";
    return false;
  }
  frame->width = width;
  frame->height = 2 * fields[0].height;
  frame->pixels.assign(static_cast<std::size_t>(2) * width * frame->height, 0);
  for (int y = 0; y < frame->height; ++y) {
    const YuvField& field = fields[y % 2];
    const int r = y / 2;
    std::uint8_t* out = frame->pixels.data() + static_cast<std::size_t>(y) * 2 * width;
    for (int x = 0; x < width; x += 2) {
      const std::size_t c = static_cast<std::size_t>(r) * field.chromaWidth() + x / 2;
      const std::size_t l = static_cast<std::size_t>(r) * field.width + x;
      out[2 * x] = field.u[c];
      out[2 * x + 1] = field.y[l];
      out[2 * x + 2] = field.v[c];
      out[2 * x + 3] = field.y[l + 1];
    }
  }
  return true;
}

}  // namespace brantel::tool
