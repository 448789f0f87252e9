// ConvertWL2WL: decodes a wavelet image's bands, designs new quantisers with
// the perceptual rate model and writes the re-quantised key stream.
#include <algorithm>
#include <mutex>

#include "ondrel_core/bstream.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"
#include "quillet/wavelet_utils.h"
#include "rate_model.h"
#include "wavelet_engine.h"

namespace {

// Geometries whose work area exceeds this are refused, although the static area is larger.
constexpr size_t kDecodeWorkLimit = 2000000;
// Capacity given to the writer, so dst must hold this many bytes.
constexpr size_t kOutputLimit = 1000000;
constexpr int kFineAlphabetLimit = 8736;

// x' = (r * ((q_in * x + 4) >> 3) + 16384) >> 15, both products in 32 bits.
int16_t Requantise(int16_t x, int32_t qIn, int32_t r, int limit) {
  // The products wrap to 32 bits as the original arithmetic did.
  const int32_t t = static_cast<int32_t>(static_cast<uint32_t>(int64_t{qIn} * x + 4)) >> 3;
  // For example, q_in 2560, x 10 and r 102 give t = (25600 + 4) >> 3 = 3200 and v = (326400 +
  // 16384) >> 15 = 10.
  const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(int64_t{r} * t + 16384)) >> 15;
  return static_cast<int16_t>(std::clamp(v, -limit, limit));
}

// A zero reciprocal, as given to bands that DesignQuantisers drops, zeroes the whole band.
void RequantiseBand(const brantel::ondrel::Band& band, int16_t* at, ptrdiff_t stride, int32_t qIn, int32_t r,
                    int limit) {
  for (int y = 0; y < band.height; ++y) {
    int16_t* row = at + y * stride;
    for (int x = 0; x < band.width; ++x) row[x] = r == 0 ? 0 : Requantise(row[x], qIn, r, limit);
  }
}

void* RequantiseLocked(const uint8_t* src, size_t length, int width, int height, uint8_t* dst,
                       unsigned long& dstLength) {
  // Only 720-wide fields of 288 or 243 lines are handled; width is the requested output width.
  if (src == nullptr || dst == nullptr || width <= 0 || (height != 288 && height != 243)) return nullptr;
  const int target = brantel::ondrel::MapRequestedWidth(width);
  const brantel::ondrel::ScaleChoice scale = brantel::ondrel::ChooseScale(720, height, target);
  if (scale.tooSmall) return nullptr;
  const brantel::ondrel::Geometry g = brantel::ondrel::ComputeGeometry(720, height, scale.level);
  if (g.workAreaBytes > kDecodeWorkLimit) return nullptr;
  uint8_t* base = brantel::quillet::StaticWorkArea();
  if (base == nullptr) return nullptr;

  brantel::ondrel::BitReader r(src, length);
  if (!brantel::ondrel::ReadStreamHeader(r)) return nullptr;
  // The planes are cleared first, so any band the stream leaves out has zero energy.
  brantel::ondrel::ClearPlanes(g, base);
  const brantel::ondrel::BandTargets bands = brantel::ondrel::MallatTargets(g, base);
  uint16_t qIn[brantel::ondrel::kBandCount] = {};
  // Fills qIn with each band's input quantiser, which Requantise multiplies back in.
  brantel::ondrel::ReadKeySegments(r, g, bands, brantel::ondrel::KeyReadOptions{}, qIn);

  const brantel::quillet::BandRequant design =
      brantel::quillet::DesignQuantisers(g, brantel::quillet::MeasureBands(g, bands), 720, height);
  for (int b = 0; b < brantel::ondrel::kBandCount; ++b) {
    if (bands.at[b] == nullptr) continue;
    // Fine-alphabet bands are clamped to ±8736 and the others to ±32767.
    const int limit =
        brantel::ondrel::KeyBandAlphabet(b) == brantel::ondrel::Alphabet::kFine ? kFineAlphabetLimit : 32767;
    RequantiseBand(g.bands[b], bands.at[b], bands.stride[b], qIn[b], design.reciprocal[b], limit);
  }

  brantel::ondrel::BitWriter w(dst, kOutputLimit);
  brantel::ondrel::WriteStreamHeader(w);
  // Each band is written with its designed quantiser; a failed write or an overflow returns null.
  if (!brantel::ondrel::WriteKeySegments(w, g, bands, design.quant.data(), false)) return nullptr;
  if (w.overflowed()) return nullptr;
  dstLength = static_cast<unsigned long>(w.bytesWritten());
  return dst;
}

}  // namespace

// dstLength stays 0 unless the whole conversion succeeds, and exceptions become a null return.
void* ConvertWL2WL(void* src, unsigned long length, int width, int height, void* dst, unsigned long& dstLength) {
  dstLength = 0;
  std::lock_guard<std::recursive_mutex> hold(brantel::quillet::LibraryLock());
  try {
    return RequantiseLocked(static_cast<const uint8_t*>(src), src ? length : 0, width, height,
                            static_cast<uint8_t*>(dst), dstLength);
  } catch (...) {
    dstLength = 0;
    return nullptr;
  }
}
