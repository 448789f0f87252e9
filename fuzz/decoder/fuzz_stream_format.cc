// Format detection reads the first bytes of any file the tool is given.
#include <cstddef>
#include <cstdint>

#include "panvex/stream_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brantel::ProbeStreamFormat(data, size);
  return 0;
}
