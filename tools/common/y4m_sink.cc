/*
 * Writes packed 4:2:2 pictures to a YUV4MPEG2 stream. Open picks standard output or a new file,
 * Write emits the header once and unpacks each picture into planes_, which is reused across calls,
 * and Close flushes and closes only a file it opened.
 */
#include "y4m_sink.h"

namespace brantel::tool {

bool Y4mSink::Open(const std::string& target, std::string* error) {
  // "-" maps to stdout, which Close flushes but never closes.
  file_ = target == "-" ? stdout : std::fopen(target.c_str(), "wb");
  if (!file_) {
    *error = "cannot create " + target;
    return false;
  }
  // Reset so a reopened sink starts its clip with a new header.
  headerWritten_ = false;
  return true;
}

bool Y4mSink::Write(const std::uint8_t* uyvy, int width, int height, std::string* error) {
  if (!headerWritten_) {
    std::fprintf(file_, "YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C422\n", width, height);
    headerWritten_ = true;
  }
  const std::size_t luma = static_cast<std::size_t>(width) * height;
  // Planar layout of Y then U then V, each chroma plane half the luma size: 720 x 288 gives 207360
  // + 103680 + 103680 bytes.
  planes_.resize(2 * luma);
  std::uint8_t* y = planes_.data();
  std::uint8_t* u = y + luma;
  std::uint8_t* v = u + luma / 2;
  // Each 4-byte group is one pixel pair, so rows must be exactly 2 * width bytes with no padding
  // between them.
  for (std::size_t p = 0; p < luma / 2; ++p) {
    u[p] = uyvy[4 * p];
    y[2 * p] = uyvy[4 * p + 1];
    v[p] = uyvy[4 * p + 2];
    y[2 * p + 1] = uyvy[4 * p + 3];
  }
  std::fputs("FRAME\n", file_);
  // The fputs result is not checked on its own; ferror stays set after any earlier stream error
  // and makes this return false.
  if (std::fwrite(planes_.data(), 1, planes_.size(), file_) == planes_.size() && !std::ferror(file_)) return true;
  *error = "cannot write the Y4M output";
  return false;
}

bool Y4mSink::Close() {
  if (!file_) return true;
  const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  if (file_ != stdout) std::fclose(file_);
  file_ = nullptr;
  return ok;
}

}  // namespace brantel::tool
