/*
 * Allocates a coefficient buffer and turns a failure into a traced error plus an EHFAllocMem
 * exception, so every buffer returned has passed valid().
 */
#include "coder_buffer.h"

#include "library.h"
#include "zephane/ehf_alloc_mem.h"

namespace brantel::zephane {

Zephane::CoefficientBuffer CoderBuffer(std::size_t bytes, const char* unit, int line, const char* failure) {
  Zephane::CoefficientBuffer buffer(bytes);
  if (!buffer.valid()) {
    Trace().Error(unit, line, failure);
    throw Zephane::EHFAllocMem();
  }
  return buffer;
}

}  // namespace brantel::zephane
