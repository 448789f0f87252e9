/*
 * Reads a whole YUV4MPEG2 clip into memory and hands its frames out one at a time as 720-wide
 * 4:2:2 planar fields. Open parses the stream header's W, H and C tokens, sets the source plane
 * sizes and pixel format, and leaves the read position after the header line. NextField must
 * follow Open and advances that shared position frame by frame. Each frame is scaled whole with
 * libswscale to the requested field height.
 */
#include "cmd_strata_y4m.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "whole_file.h"

namespace brantel::tool {

namespace {
constexpr int kMaxSide = 8192;
}  // namespace

bool Y4mReader::Open(const std::string& path, std::string* error) {
  path_ = path;
  if (!ReadWholeFile(path, kMaxFileBytes, &data_, error)) return false;
  const auto lineEnd = std::find(data_.begin(), data_.end(), '\n');
  if (data_.size() < 10 || std::memcmp(data_.data(), "YUV4MPEG2 ", 10) != 0 || lineEnd == data_.end()) {
    *error = path + ": not a Y4M clip";
    return false;
  }
  const std::string header(data_.begin(), lineEnd);
  // Without a C token the clip is taken as 4:2:0.
  std::string colour = "420jpeg";
  for (std::size_t pos = 10; pos < header.size();) {
    std::size_t next = header.find(' ', pos);
    if (next == std::string::npos) next = header.size();
    const std::string token = header.substr(pos, next - pos);
    // Only tokens of 2 to 15 characters are read, and tokens starting with other letters are
    // skipped; a W or H with no digits gives 0 from atoi and is then rejected by the size check.
    if (token.size() > 1 && token.size() < 16) {
      if (token[0] == 'W') width_ = std::atoi(token.c_str() + 1);
      if (token[0] == 'H') height_ = std::atoi(token.c_str() + 1);
      if (token[0] == 'C') colour = token.substr(1);
    }
    pos = next + 1;
  }
  if (width_ < 2 || height_ < 2 || width_ > kMaxSide || height_ > kMaxSide) {
    *error = path + ": unsupported Y4M picture size";
    return false;
  }
  // Any colour space starting with 420 is read as 4:2:0. Chroma sizes round up, so a 721 x 577
  // picture has 361 x 289 chroma planes.
  if (colour.rfind("420", 0) == 0) {
    format_ = AV_PIX_FMT_YUV420P, chromaWidth_ = (width_ + 1) / 2, chromaHeight_ = (height_ + 1) / 2;
  } else if (colour == "422") {
    format_ = AV_PIX_FMT_YUV422P, chromaWidth_ = (width_ + 1) / 2, chromaHeight_ = height_;
  } else if (colour == "444") {
    format_ = AV_PIX_FMT_YUV444P, chromaWidth_ = width_, chromaHeight_ = height_;
  } else {
    *error = path + ": unsupported Y4M colour space " + colour;
    return false;
  }
  at_ = static_cast<std::size_t>(lineEnd - data_.begin()) + 1;
  return true;
}

bool Y4mReader::NextField(int fieldHeight, YuvField* out, std::string* error) {
  error->clear();
  // Reaching the end of the data with error empty is the normal end of the clip.
  if (at_ >= data_.size()) return false;
  if (data_.size() - at_ < 5 || std::memcmp(data_.data() + at_, "FRAME", 5) != 0) {
    *error = path_ + ": bad Y4M frame header";
    return false;
  }
  // Any parameters after FRAME on its header line are skipped.
  const auto frameEnd = std::find(data_.begin() + static_cast<std::ptrdiff_t>(at_), data_.end(), '\n');
  if (frameEnd == data_.end()) {
    *error = path_ + ": Y4M frame ends early";
    return false;
  }
  at_ = static_cast<std::size_t>(frameEnd - data_.begin()) + 1;
  const std::size_t luma = static_cast<std::size_t>(width_) * height_;
  const std::size_t chroma = static_cast<std::size_t>(chromaWidth_) * chromaHeight_;
  // A 720 x 576 4:2:0 frame needs 414720 luma bytes plus 2 x 103680 chroma bytes, 622080 in all.
  if (data_.size() - at_ < luma + 2 * chroma) {
    *error = path_ + ": Y4M frame ends early";
    return false;
  }
  const std::uint8_t* src[3] = {data_.data() + at_, data_.data() + at_ + luma, data_.data() + at_ + luma + chroma};
  const int srcStride[3] = {width_, chromaWidth_, chromaWidth_};
  at_ += luma + 2 * chroma;

  // The output is 4:2:2 planar: a 720-wide luma plane and two 360-wide chroma planes, zero-filled
  // before scaling.
  out->width = 720;
  out->height = fieldHeight;
  out->y.assign(static_cast<std::size_t>(720) * fieldHeight, 0);
  out->u.assign(static_cast<std::size_t>(360) * fieldHeight, 0);
  out->v.assign(static_cast<std::size_t>(360) * fieldHeight, 0);
  // A scaling context is made for each frame and freed by the unique_ptr when the method returns;
  // the whole frame height is scaled to fieldHeight, so a 576-line frame becomes a 288-line field.
  std::unique_ptr<SwsContext, void (*)(SwsContext*)> ctx(
      sws_getContext(width_, height_, static_cast<AVPixelFormat>(format_), 720, fieldHeight, AV_PIX_FMT_YUV422P,
                     SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr),
      sws_freeContext);
  if (!ctx) {
    *error = path_ + ": cannot scale the Y4M picture";
    return false;
  }
  std::uint8_t* dst[3] = {out->y.data(), out->u.data(), out->v.data()};
  const int dstStride[3] = {720, 360, 360};
  sws_scale(ctx.get(), src, srcStride, 0, height_, dst, dstStride);
  return true;
}

}  // namespace brantel::tool
