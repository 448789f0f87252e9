// Wavelet image to packed 4:2:2 pixels: ConvertWL2YUV, the field-interleaving
// ConvertWL2YUV2 and the Delta decoder's WaveletDecompressor.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "ondrel_core/geometry.h"
#include "quillet/wavelet_utils.h"
#include "wavelet_engine.h"

namespace {

constexpr int kFieldWidth = 720;
constexpr int kPalField = 288;
constexpr int kNtscField = 243;
// ConvertWL2YUV2 treats a stream whose byte 7 equals this as the first field.
constexpr uint8_t kFirstFieldFlag = 0x40;
constexpr int kThumbnailWidth = 24;
constexpr int kThumbnailHeight = 18;

}  // namespace

// Returns dst and reports the decoded size through outWidth and outHeight, or returns null and
// leaves those two unchanged. The geometry is planned before decoding, so a refused request never
// writes to dst.
void* ConvertWL2YUV(void* src, unsigned long length, unsigned short width, unsigned short height, void* dst,
                    unsigned short& outWidth, unsigned short& outHeight, bool lumaOnly) {
  std::lock_guard<std::recursive_mutex> hold(brantel::quillet::LibraryLock());
  try {
    // Requested sizes are rounded down to multiples of 8; for example, 181 x 150 becomes 176 x
    // 144.
    const int requestedWidth = outWidth & ~7;
    const int requestedHeight = outHeight & ~7;
    const int mapped = brantel::ondrel::MapRequestedWidth(requestedWidth);
    // When the width is mapped up, the height is doubled for the comparison below. Line doubling
    // is requested only when the height exceeds the field by more than 10 lines: 720 x 576 on a
    // 288-line field doubles, and 720 x 288 does not.
    const int mappedHeight = mapped != requestedWidth ? 2 * requestedHeight : requestedHeight;
    brantel::quillet::KeyDecodeRequest q;
    q.src = static_cast<const uint8_t*>(src);
    q.length = src ? length : 0;
    q.fieldWidth = width;
    q.fieldHeight = height;
    q.targetWidth = mapped;
    q.lineDoubling = mappedHeight > height + 10;
    q.lumaOnly = lumaOnly;
    q.dst = static_cast<uint8_t*>(dst);
    const brantel::quillet::KeyDecodeOutput plan = brantel::quillet::PlanKeyDecode(q);
    if (dst == nullptr || plan.result != brantel::quillet::KeyDecodeResult::kOk) return nullptr;
    // Rows are spaced by the wider of the requested and planned widths, at 2 bytes per pixel.
    q.dstStride = 2 * static_cast<ptrdiff_t>(std::max(requestedWidth, plan.width));
    const brantel::quillet::KeyDecodeOutput out = brantel::quillet::DecodeKeyStream(q);
    // A stream that ends early still gives its picture; an unreadable header
    // gives none, and the caller's buffer is then not a picture.
    if (out.result != brantel::quillet::KeyDecodeResult::kOk &&
        out.result != brantel::quillet::KeyDecodeResult::kTooLittleData)
      return nullptr;
    outWidth = static_cast<unsigned short>(out.width);
    outHeight = static_cast<unsigned short>(out.rows);
    return dst;
  } catch (...) {
    return nullptr;
  }
}

// Returns the number of bytes of packed output, or 0 on failure. With dst null it returns only the
// planned size.
int ConvertWL2YUV2(void* src, int length, void* dst, int* isFirstField, int thumbnail, bool ntsc) {
  std::lock_guard<std::recursive_mutex> hold(brantel::quillet::LibraryLock());
  try {
    const auto* bytes = static_cast<const uint8_t*>(src);
    const bool firstField = bytes != nullptr && length >= 8 && bytes[7] == kFirstFieldFlag;
    if (isFirstField) *isFirstField = firstField ? 1 : 0;
    brantel::quillet::KeyDecodeRequest q;
    q.src = bytes;
    q.length = bytes && length > 0 ? static_cast<size_t>(length) : 0;
    q.fieldWidth = kFieldWidth;
    q.fieldHeight = ntsc ? kNtscField : kPalField;
    q.targetWidth = thumbnail ? kThumbnailWidth : kFieldWidth;
    const brantel::quillet::KeyDecodeOutput plan = brantel::quillet::PlanKeyDecode(q);
    if (plan.result != brantel::quillet::KeyDecodeResult::kOk) return 0;
    if (dst == nullptr) return plan.width * plan.rows * 2;

    auto* out = static_cast<uint8_t*>(dst);
    int outRows, outWidth;
    if (thumbnail) {
      outRows = kThumbnailHeight;
      outWidth = kThumbnailWidth;
      // The low bands fill the left 16 columns; the rest is neutral.
      std::memset(out, 128, static_cast<size_t>(outRows) * outWidth * 2);
      q.dst = out;
      q.dstStride = 2 * kThumbnailWidth;
    } else {
      // Full-size output holds both fields: rows are two picture lines (4 * 720 bytes) apart, and
      // the first field starts one line down, so the two fields interleave. A 288-line field gives
      // 576 * 720 * 2 = 829440 bytes.
      outRows = 2 * q.fieldHeight;
      outWidth = kFieldWidth;
      q.dst = out + (firstField ? 2 * kFieldWidth : 0);
      q.dstStride = 4 * kFieldWidth;
    }
    const brantel::quillet::KeyDecodeOutput done = brantel::quillet::DecodeKeyStream(q);
    if (done.result != brantel::quillet::KeyDecodeResult::kOk &&
        done.result != brantel::quillet::KeyDecodeResult::kTooLittleData)
      return 0;
    return outRows * outWidth * 2;
  } catch (...) {
    return 0;
  }
}

namespace {

struct Resolution {
  int code;
  int width;
  int height;
  int request;  // requested output width before the engine's mapping
};

// Heights 288, 486 and 576 at width 720 all select the 720 x 288 entry.
bool FindResolution(int width, int height, Resolution* out) {
  if (width == 720 && (height == 288 || height == 486 || height == 576)) *out = {0, 720, 288, 720};
  else if (width == 360 && height == 288) *out = {1, 360, 288, 360};
  else if (width == 176 && height == 144) *out = {2, 176, 144, 176};
  else if (width == 88 && height == 72) *out = {3, 88, 72, 88};
  else return false;
  return true;
}

}  // namespace

// Throws for sizes outside the table, or for a source other than a 720-wide field of 288 or 243
// lines.
WaveletDecompressor::WaveletDecompressor(int width, int height, int sourceWidth, int sourceHeight) {
  Resolution r;
  if (!FindResolution(width, height, &r) || sourceWidth != kFieldWidth ||
      (sourceHeight != kPalField && sourceHeight != kNtscField))
    throw EUnsupportedResolution();
  m_resolution = r.code;
  m_width = r.width;
  m_height = r.height;
  m_sourceWidth = sourceWidth;
  m_sourceHeight = sourceHeight;
  std::lock_guard<std::recursive_mutex> hold(brantel::quillet::LibraryLock());
  brantel::quillet::ClearStaticWorkArea();
}

// Any result other than kOk throws, including kTooLittleData, because out starts as kRefused. The
// throw happens after the lock is released.
void WaveletDecompressor::Decompress(unsigned char* src, int length, unsigned char* dst) {
  brantel::quillet::KeyDecodeOutput out;
  {
    std::lock_guard<std::recursive_mutex> hold(brantel::quillet::LibraryLock());
    brantel::quillet::KeyDecodeRequest q;
    q.src = src;
    q.length = src && length > 0 ? static_cast<size_t>(length) : 0;
    q.fieldWidth = m_sourceWidth;
    q.fieldHeight = m_sourceHeight;
    q.targetWidth = brantel::ondrel::MapRequestedWidth(m_width);
    q.dst = dst;
    q.dstStride = 2 * static_cast<ptrdiff_t>(m_width);
    const brantel::quillet::KeyDecodeOutput plan = brantel::quillet::PlanKeyDecode(q);
    // The output must be the size the caller allocated.
    if (plan.result == brantel::quillet::KeyDecodeResult::kOk && plan.width == m_width && plan.rows <= m_height) {
      try {
        out = brantel::quillet::DecodeKeyStream(q);
      } catch (...) {
        out.result = brantel::quillet::KeyDecodeResult::kRefused;
      }
    }
  }
  if (out.result != brantel::quillet::KeyDecodeResult::kOk) throw EWaveletDecompressor();
}
