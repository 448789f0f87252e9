/*
 * Reads a picture file and turns it into one 720-wide planar 4:2:2 field, and turns packed or
 * planar YUV back into RGB and PNG files. ReadSource picks a reader by the file's first bytes
 * (PNG, PPM or PGM, Y4M) or else by a raw file name ending, each filling a Source; ConvertToYuv422
 * then scales and converts it with libswscale, and TakeField keeps one field's rows of the full
 * frame. The RGB side applies full-range BT.601 pixel by pixel and writes through libpng's
 * simplified API.
 */
#include "picture_io.h"

#include <png.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "arguments.h"
#include "whole_file.h"

namespace brantel::tool {

namespace {

// Every field the readers produce is this wide.
constexpr int kFieldWidth = 720;
// Pictures larger than this are refused before any allocation.
constexpr uint64_t kMaxPixels = uint64_t{8192} * 8192;
// Spare bytes after every buffer handed to libswscale, which may read a
// little beyond a row's last pixel.
constexpr size_t kPadding = 64;

// A decoded picture in one of the formats the readers produce.
struct Source {
  // RGB24, GRAY8, UYVY422 or a planar YUV format; libswscale converts from it.
  AVPixelFormat format = AV_PIX_FMT_NONE;
  int width = 0;
  int height = 0;
  // Packed, grey and RGB sources use plane 0 alone; their other planes stay empty and are passed
  // to libswscale as null.
  std::vector<uint8_t> planes[3];
  // Bytes per row of each plane, as libswscale expects.
  int stride[3] = {0, 0, 0};
};

// Rejects a side of zero or less, more than 8192 x 8192 pixels, or a side above 65535; e.g. 100000
// x 10 passes the pixel count but fails the side limit.
bool CheckSize(const std::string& path, int64_t width, int64_t height, std::string* error) {
  if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels ||
      width > 65535 || height > 65535) {
    *error = path + ": unsupported picture size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  return true;
}

// Rows are packed with no gap, width being in bytes; the padding is zero-filled.
void AllocatePlane(Source& s, int plane, int width, int height) {
  s.stride[plane] = width;
  s.planes[plane].assign(static_cast<size_t>(width) * height + kPadding, 0);
}

// Every PNG is read through libpng's simplified API as 8-bit RGB, whatever its own colour type.
bool ReadPng(const std::string& path, const std::vector<uint8_t>& data, Source& s, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    *error = path + ": bad PNG file (" + image.message + ")";
    return false;
  }
  // Once begin_read has succeeded, the image must be freed on each failure path.
  if (!CheckSize(path, image.width, image.height, error)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  s.format = AV_PIX_FMT_RGB24;
  s.width = static_cast<int>(image.width);
  s.height = static_cast<int>(image.height);
  // The plane width is in bytes, three per pixel.
  AllocatePlane(s, 0, 3 * s.width, s.height);
  if (!png_image_finish_read(&image, nullptr, s.planes[0].data(), s.stride[0], nullptr)) {
    *error = path + ": bad PNG file (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  return true;
}

// Header fields of a PPM/PGM file: magic, width, height, maxval, each
// separated by white space with '#' comments, then one white-space byte.
bool ReadPnm(const std::string& path, const std::vector<uint8_t>& data, Source& s, std::string* error) {
  // Skips the two-byte magic already matched by ReadSource.
  size_t at = 2;
  int64_t fields[3] = {0, 0, 0};
  // Reads width, height and maxval in that order; a '#' starts a comment that runs to the end of
  // its line.
  for (int64_t& field : fields) {
    while (at < data.size() && (std::isspace(data[at]) || data[at] == '#')) {
      if (data[at] == '#')
        while (at < data.size() && data[at] != '\n') ++at;
      else
        ++at;
    }
    if (at >= data.size() || !std::isdigit(data[at])) {
      *error = path + ": bad PPM header";
      return false;
    }
    while (at < data.size() && std::isdigit(data[at]) && field < 1000000) field = field * 10 + (data[at++] - '0');
  }
  // Exactly one white-space byte must end the header before the samples begin.
  if (at >= data.size() || !std::isspace(data[at])) {
    *error = path + ": bad PPM header";
    return false;
  }
  ++at;
  // P6 holds RGB triples, P5 grey samples.
  const bool colour = data[1] == '6';
  const int64_t maxval = fields[2];
  if (maxval < 1 || maxval > 65535) {
    *error = path + ": bad PPM maximum value " + std::to_string(maxval);
    return false;
  }
  if (!CheckSize(path, fields[0], fields[1], error)) return false;
  const int channels = colour ? 3 : 1;
  // A maxval above 255 means two big-endian bytes per sample.
  const size_t bytesPerSample = maxval > 255 ? 2 : 1;
  const size_t samples = static_cast<size_t>(fields[0]) * static_cast<size_t>(fields[1]) * channels;
  // at is at most the data size here, so the subtraction cannot wrap.
  if (data.size() - at < samples * bytesPerSample) {
    *error = path + ": PPM data ends early";
    return false;
  }
  s.format = colour ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_GRAY8;
  s.width = static_cast<int>(fields[0]);
  s.height = static_cast<int>(fields[1]);
  AllocatePlane(s, 0, channels * s.width, s.height);
  for (size_t i = 0; i < samples; ++i) {
    const uint32_t v = bytesPerSample == 2 ? (data[at + 2 * i] << 8 | data[at + 2 * i + 1]) : data[at + i];
    // Samples are clamped to maxval, then rescaled to 0..255 with rounding; e.g. maxval 1023 and v
    // 512 give (130560 + 511) / 1023 = 128.
    s.planes[0][i] = static_cast<uint8_t>((std::min<uint32_t>(v, maxval) * 255 + maxval / 2) / maxval);
  }
  return true;
}

// The first frame of a YUV4MPEG2 stream.
bool ReadY4m(const std::string& path, const std::vector<uint8_t>& data, Source& s, std::string* error) {
  // Only the first line is the stream header; its W, H and C tokens are used and all others
  // ignored.
  const auto lineEnd = std::find(data.begin(), data.end(), '\n');
  if (lineEnd == data.end()) {
    *error = path + ": bad Y4M header";
    return false;
  }
  const std::string header(data.begin(), lineEnd);
  int64_t width = 0, height = 0;
  // A header without a C token is taken as 4:2:0.
  std::string colour = "420jpeg";
  size_t pos = 0;
  while (pos < header.size()) {
    size_t next = header.find(' ', pos);
    if (next == std::string::npos) next = header.size();
    const std::string token = header.substr(pos, next - pos);
    // Only tokens of 2 to 11 characters count, so a lone letter or an overlong token is skipped.
    if (token.size() > 1 && token.size() < 12) {
      if (token[0] == 'W') width = std::atoll(token.c_str() + 1);
      if (token[0] == 'H') height = std::atoll(token.c_str() + 1);
      if (token[0] == 'C') colour = token.substr(1);
    }
    pos = next + 1;
  }
  if (!CheckSize(path, width, height, error)) return false;
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  int cw = s.width, ch = s.height;
  // Chroma sizes round up: a 721 x 577 picture in 4:2:0 has 361 x 289 chroma planes.
  if (colour == "420" || colour == "420jpeg" || colour == "420paldv" || colour == "420mpeg2") {
    s.format = AV_PIX_FMT_YUV420P;
    cw = (s.width + 1) / 2;
    ch = (s.height + 1) / 2;
  } else if (colour == "422") {
    s.format = AV_PIX_FMT_YUV422P;
    cw = (s.width + 1) / 2;
  } else if (colour == "444") {
    s.format = AV_PIX_FMT_YUV444P;
  } else if (colour == "mono") {
    s.format = AV_PIX_FMT_GRAY8;
    // Grey pictures have no chroma planes, so none are read or allocated.
    cw = ch = 0;
  } else {
    *error = path + ": unsupported Y4M colour space " + colour;
    return false;
  }
  size_t at = static_cast<size_t>(lineEnd - data.begin()) + 1;
  // Only the first frame is read; its FRAME line may carry parameters up to its newline.
  if (data.size() - at < 5 || std::memcmp(data.data() + at, "FRAME", 5) != 0) {
    *error = path + ": Y4M file has no frame";
    return false;
  }
  const auto frameEnd = std::find(data.begin() + static_cast<ptrdiff_t>(at), data.end(), '\n');
  if (frameEnd == data.end()) {
    *error = path + ": Y4M frame ends early";
    return false;
  }
  at = static_cast<size_t>(frameEnd - data.begin()) + 1;
  const size_t lumaBytes = static_cast<size_t>(s.width) * s.height;
  const size_t chromaBytes = static_cast<size_t>(cw) * ch;
  // The Y plane, then U, then V, as Y4M stores them.
  if (data.size() - at < lumaBytes + 2 * chromaBytes) {
    *error = path + ": Y4M frame ends early";
    return false;
  }
  AllocatePlane(s, 0, s.width, s.height);
  std::memcpy(s.planes[0].data(), data.data() + at, lumaBytes);
  if (chromaBytes > 0) {
    for (int p = 1; p < 3; ++p) {
      AllocatePlane(s, p, cw, ch);
      std::memcpy(s.planes[p].data(), data.data() + at + lumaBytes + (p - 1) * chromaBytes, chromaBytes);
    }
  }
  return true;
}

// Raw UYVY has no header: its size must be that of a 720-wide frame or field.
bool ReadUyvy(const std::string& path, const std::vector<uint8_t>& data, Source& s, std::string* error) {
  // Byte counts of 829440, 699840, 414720 and 349920 select 576, 486, 288 or 243 rows of 1440
  // bytes.
  for (int height : {576, 486, 288, 243}) {
    if (data.size() == static_cast<size_t>(kFieldWidth) * height * 2) {
      s.format = AV_PIX_FMT_UYVY422;
      s.width = kFieldWidth;
      s.height = height;
      AllocatePlane(s, 0, 2 * kFieldWidth, height);
      std::memcpy(s.planes[0].data(), data.data(), data.size());
      return true;
    }
  }
  *error = path + ": raw UYVY input must be a 720 x 576, 486, 288 or 243 picture (" +
           std::to_string(data.size()) + " bytes given)";
  return false;
}

// Raw pictures are known by their file name's ending, in any case.
bool IsRawName(const std::string& path) {
  // A lower-cased copy, so a name such as PIC.YUV counts too.
  std::string name = path;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return EndsWith(name, ".uyvy") || EndsWith(name, ".yuv") || EndsWith(name, ".raw");
}

bool ReadSource(const std::string& path, const std::vector<uint8_t>& data, Source& s, std::string* error) {
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Content is checked before the name: a PNG named .yuv is still read as PNG.
  if (data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0) return ReadPng(path, data, s, error);
  if (data.size() >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6')) return ReadPnm(path, data, s, error);
  if (data.size() >= 10 && std::memcmp(data.data(), "YUV4MPEG2 ", 10) == 0) return ReadY4m(path, data, s, error);
  if (IsRawName(path)) return ReadUyvy(path, data, s, error);
  *error = path + ": not a PNG, PPM, Y4M or raw UYVY (.uyvy, .yuv) picture";
  return false;
}

struct SwsDeleter {
  void operator()(SwsContext* c) const { sws_freeContext(c); }
};

// Scales and converts a source into planar 4:2:2 of width x height.
bool ConvertToYuv422(const Source& s, int width, int height, YuvField& out, std::string* error) {
  // Bicubic scaling with accurate rounding and full chroma input, to 4:2:2 planes of the requested
  // size.
  std::unique_ptr<SwsContext, SwsDeleter> ctx(sws_getContext(s.width, s.height, s.format, width, height,
                                                             AV_PIX_FMT_YUV422P,
                                                             SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP,
                                                             nullptr, nullptr, nullptr));
  if (!ctx) {
    *error = "cannot convert a " + std::to_string(s.width) + " x " + std::to_string(s.height) + " picture";
    return false;
  }
  // Full-range BT.601, the levels the tool's PNG output assumes; YUV input
  // keeps its levels (both sides full range: no level conversion).
  const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
  // Zero brightness and 1 << 16 contrast and saturation leave the levels unchanged.
  sws_setColorspaceDetails(ctx.get(), bt601, 1, bt601, 1, 0, 1 << 16, 1 << 16);
  out.width = width;
  out.height = height;
  const int cw = out.chromaWidth();
  // The output planes get the same spare bytes as the source during scaling, then are cut to their
  // exact size.
  out.y.assign(static_cast<size_t>(width) * height + kPadding, 0);
  out.u.assign(static_cast<size_t>(cw) * height + kPadding, 0);
  out.v.assign(static_cast<size_t>(cw) * height + kPadding, 0);
  const uint8_t* src[4] = {s.planes[0].data(), s.planes[1].empty() ? nullptr : s.planes[1].data(),
                           s.planes[2].empty() ? nullptr : s.planes[2].data(), nullptr};
  const int srcStride[4] = {s.stride[0], s.stride[1], s.stride[2], 0};
  uint8_t* dst[4] = {out.y.data(), out.u.data(), out.v.data(), nullptr};
  const int dstStride[4] = {width, cw, cw, 0};
  // All source rows, from row 0, go through in one call.
  sws_scale(ctx.get(), src, srcStride, 0, s.height, dst, dstStride);
  out.y.resize(static_cast<size_t>(width) * height);
  out.u.resize(static_cast<size_t>(cw) * height);
  out.v.resize(static_cast<size_t>(cw) * height);
  return true;
}

// Keeps every second row of a frame, starting with row `first`.
YuvField TakeField(const YuvField& frame, int first) {
  // With first 0 the frame's rows 0, 2, 4 ... are kept, with first 1 rows 1, 3, 5 ...; a 576-row
  // frame gives 288. Chroma is full height in 4:2:2, so its rows are taken the same way.
  YuvField f;
  f.width = frame.width;
  f.height = frame.height / 2;
  const int cw = frame.chromaWidth();
  auto rows = [&](const std::vector<uint8_t>& in, int w, std::vector<uint8_t>& out) {
    out.resize(static_cast<size_t>(w) * f.height);
    for (int r = 0; r < f.height; ++r)
      std::memcpy(out.data() + static_cast<size_t>(r) * w, in.data() + static_cast<size_t>(2 * r + first) * w, w);
  };
  rows(frame.y, frame.width, f.y);
  rows(frame.u, cw, f.u);
  rows(frame.v, cw, f.v);
  return f;
}

}  // namespace

// Reads the whole file, up to kMaxFileBytes, then parses it.
bool ReadPictureField(const std::string& path, const FieldRequest& request, YuvField* out, std::string* error) {
  std::vector<uint8_t> data;
  if (!ReadWholeFile(path, kMaxFileBytes, &data, error)) return false;
  return ReadPictureFieldFromBytes(path, data, request, out, error);
}

bool ReadPictureFieldFromBytes(const std::string& path, const std::vector<uint8_t>& data,
                               const FieldRequest& request, YuvField* out, std::string* error) {
  Source s;
  if (!ReadSource(path, data, s, error)) return false;
  const int frameHeight = request.ntsc ? 486 : 576;
  const int fieldHeight = frameHeight / 2;
  // A picture already 720 wide and one field high is only converted, never scaled or split.
  if (s.width == kFieldWidth && s.height == fieldHeight) return ConvertToYuv422(s, kFieldWidth, fieldHeight, *out, error);
  YuvField frame;
  // Anything else becomes a full 720-wide frame first; e.g. a 1920 x 1080 PNG with NTSC is scaled
  // to 720 x 486, then gives the 243 rows of the first or second field.
  if (!ConvertToYuv422(s, kFieldWidth, frameHeight, frame, error)) return false;
  *out = TakeField(frame, request.secondField ? 1 : 0);
  return true;
}

// Full range, with no offset on Y: e.g. y 200, u 128, v 128 gives grey 200, 200, 200; results
// outside 0..255 are rounded and then clamped.
void Bt601ToRgb(int y, int u, int v, uint8_t rgb[3]) {
  const double cb = u - 128.0;
  const double cr = v - 128.0;
  const double r = y + 1.402 * cr;
  const double g = y - 0.344136 * cb - 0.714136 * cr;
  const double b = y + 1.772 * cb;
  auto clamp = [](double x) { return static_cast<uint8_t>(std::clamp<long>(std::lround(x), 0, 255)); };
  rgb[0] = clamp(r);
  rgb[1] = clamp(g);
  rgb[2] = clamp(b);
}

// stride is the byte distance between rows, so callers can pass padded pictures.
RgbPicture UyvyToRgb(const uint8_t* uyvy, int width, int height, ptrdiff_t stride) {
  RgbPicture p;
  p.width = width;
  p.height = height;
  p.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = uyvy + y * stride;
    uint8_t* out = p.rgb.data() + static_cast<size_t>(y) * width * 3;
    // The two pixels of each group share its U and V.
    for (int x = 0; x + 1 < width; x += 2) {
      const uint8_t* q = row + 2 * x;  // U Y0 V Y1
      Bt601ToRgb(q[1], q[0], q[2], out + 3 * x);
      Bt601ToRgb(q[3], q[0], q[2], out + 3 * x + 3);
    }
  }
  return p;
}

RgbPicture FieldToRgb(const YuvField& field, bool lineDouble) {
  RgbPicture p;
  p.width = field.width;
  p.height = lineDouble ? 2 * field.height : field.height;
  p.rgb.assign(static_cast<size_t>(p.width) * p.height * 3, 0);
  const int cw = field.chromaWidth();
  for (int r = 0; r < p.height; ++r) {
    // With lineDouble each field row fills two output rows, rows 0 and 1 both reading field row 0.
    const size_t fr = static_cast<size_t>(lineDouble ? r / 2 : r);
    uint8_t* out = p.rgb.data() + static_cast<size_t>(r) * p.width * 3;
    for (int x = 0; x < p.width; ++x)
      Bt601ToRgb(field.y[fr * field.width + x], field.u[fr * cw + x / 2], field.v[fr * cw + x / 2], out + 3 * x);
  }
  return p;
}

bool WriteUyvyAsPng(const std::string& path, const uint8_t* uyvy, int width, int height, std::string* error) {
  // The rows of a packed picture are exactly 2 * width bytes here.
  return WritePng(path, UyvyToRgb(uyvy, width, height, 2 * static_cast<ptrdiff_t>(width)), error);
}

bool WritePng(const std::string& path, const RgbPicture& picture, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // Rows are 3 * width bytes apart; on failure libpng's own message is added to the error.
  if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 3 * picture.width, nullptr)) {
    *error = "cannot write " + path + " (" + image.message + ")";
    return false;
  }
  return true;
}

}  // namespace brantel::tool
