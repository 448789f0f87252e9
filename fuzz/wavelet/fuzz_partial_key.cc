// WaveletPartialDecompress of key streams into an exactly sized work buffer:
// the first byte chooses the call (fuzz_options.h), the rest is the stream.
// Nothing may be read beyond the stream or written beyond the work size the
// engine asks for; the reported output size must match the scale level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ondrel_core/engine.h"
#include "fuzz_options.h"

namespace {

brantel::ondrel::Engine& Instance() {
  static brantel::ondrel::Engine engine;
  return engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const ondrel_fuzz::CallOptions o = ondrel_fuzz::ParseOptions(data[0]);
  const uint8_t* stream = data + 1;
  const size_t length = size - 1;

  unsigned long workSize = 0;
  unsigned short w = o.requestedWidth, h = o.height;
  // A null work buffer only reports the size.
  Instance().PartialDecompress(stream, length, o.width, o.height, &w, &h, o.lumaOnly, nullptr, nullptr, nullptr,
                               &workSize, false);
  if (workSize == 0 || workSize > brantel::ondrel::kWorkAreaBytes) std::abort();

  std::vector<uint8_t> work(workSize);
  std::vector<uint8_t> bandTable(brantel::ondrel::kBandTableBytes);
  unsigned short quant[brantel::ondrel::kBandCount] = {};
  w = o.requestedWidth;
  h = o.height;
  unsigned long workSize2 = 0;
  const int rc = Instance().PartialDecompress(stream, length, o.width, o.height, &w, &h, o.lumaOnly, quant,
                                              bandTable.data(), work.data(), &workSize2, false);
  if (rc != 0 || workSize2 != workSize) std::abort();
  return 0;
}
