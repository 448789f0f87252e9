/*
 * Converts packed 4:2:2 pictures into planar YUV4MPEG2 frames on a FILE* the caller opens and
 * closes. The header takes the first picture's size, and planes_ is reused across pictures.
 */
#include "y4m_writer.h"

namespace brantel::tool {

bool Y4mWriter::Write(const std::uint8_t* uyvy, int width, int height) {
  if (!headerWritten_) {
    std::fprintf(out_, "YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C422\n", width, height);
    headerWritten_ = true;
  }
  const std::size_t luma = static_cast<std::size_t>(width) * height;
  planes_.resize(2 * luma);
  std::uint8_t* y = planes_.data();
  std::uint8_t* u = y + luma;
  std::uint8_t* v = u + luma / 2;
  for (std::size_t p = 0; p < luma / 2; ++p) {
    u[p] = uyvy[4 * p];
    y[2 * p] = uyvy[4 * p + 1];
    v[p] = uyvy[4 * p + 2];
    y[2 * p + 1] = uyvy[4 * p + 3];
  }
  std::fputs("FRAME\n", out_);
  // False on a short write or on any earlier error that is still set on the stream.
  return std::fwrite(planes_.data(), 1, planes_.size(), out_) == planes_.size() && !std::ferror(out_);
}

}  // namespace brantel::tool
