// WaveletPartialDecompress of delta streams into an exactly sized work
// buffer: the first byte chooses the call (fuzz_options.h; bit 4: the stream
// carries quantisers), the rest is the stream. Besides staying inside the
// stream and the work buffer, whatever was decoded must re-code with
// WaveletPartialCompress and decode back to the same coefficients.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ondrel_core/bstream.h"
#include "ondrel_core/engine.h"
#include "fuzz_options.h"

namespace {

brantel::ondrel::Engine& Instance() {
  static brantel::ondrel::Engine engine;
  return engine;
}

struct Decoded {
  int rc = 0;
  unsigned long workSize = 0;
  std::vector<uint8_t> work;
  std::vector<uint8_t> bandTable = std::vector<uint8_t>(brantel::ondrel::kBandTableBytes);
  unsigned short quant[brantel::ondrel::kBandCount] = {};
};

Decoded Decode(const uint8_t* stream, size_t length, const ondrel_fuzz::CallOptions& o, size_t workSize) {
  Decoded d;
  d.work.assign(workSize, 0);
  unsigned short w = o.requestedWidth, h = o.height;
  d.rc = Instance().PartialDecompress(stream, length, o.width, o.height, &w, &h, o.lumaOnly,
                                      o.flag4 ? d.quant : nullptr, d.bandTable.data(), d.work.data(), &d.workSize,
                                      true);
  return d;
}

// True when a word of the stream reads as a marker: coded data that forms
// one is lost on reading (the format has no stuffing).
bool HasMarkerWord(const std::vector<uint8_t>& s) {
  brantel::ondrel::BitReader r(s.data(), s.size());
  for (size_t p = 1; p < r.sizeWords(); ++p)
    if (r.isMarkerAt(p)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const ondrel_fuzz::CallOptions o = ondrel_fuzz::ParseOptions(data[0]);
  const uint8_t* stream = data + 1;
  const size_t length = size - 1;

  unsigned long workSize = 0;
  unsigned short w = o.requestedWidth, h = o.height;
  Instance().PartialDecompress(stream, length, o.width, o.height, &w, &h, o.lumaOnly, nullptr, nullptr, nullptr,
                               &workSize, true);
  if (workSize == 0 || workSize > brantel::ondrel::kWorkAreaBytes) std::abort();

  const Decoded first = Decode(stream, length, o, workSize);
  if (first.rc != 0) std::abort();
  // A bad header leaves every output alone (the band table stays zero).
  bool headerRead = false;
  for (uint8_t b : first.bandTable) headerRead |= b != 0;
  if (!headerRead) return 0;

  // Re-code what was decoded (the re-coding call always works on a 720-wide
  // field of 243 or 288 rows, as the options give).
  std::vector<uint8_t> recoded(4 * workSize + 4096);
  unsigned long recodedSize = 0;
  unsigned short quant[brantel::ondrel::kBandCount];
  for (int i = 0; i < brantel::ondrel::kBandCount; ++i) quant[i] = static_cast<unsigned short>(i * 977);
  const int rc = Instance().PartialCompress(first.work.data(), o.requestedWidth, o.height, recoded.data(),
                                            &recodedSize, o.height == 243, true, o.flag4 ? quant : nullptr,
                                            o.lumaOnly);
  if (rc != 0 || recodedSize > recoded.size() || recodedSize % 4 != 0) std::abort();
  recoded.resize(recodedSize);
  if (HasMarkerWord(recoded)) return 0;

  const Decoded second = Decode(recoded.data(), recoded.size(), o, workSize);
  if (second.rc != 0 || second.work != first.work || second.bandTable != first.bandTable) std::abort();
  return 0;
}
