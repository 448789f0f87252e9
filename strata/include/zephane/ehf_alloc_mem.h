// The exception the Strata coder classes throw when a constructor (or the
// key frame removal switch of the transcoder) cannot obtain its buffers.
#pragma once

#include <new>

namespace Zephane {

class EHFAllocMem : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "EHFAllocMem: Strata coder buffer allocation failed"; }
};

}  // namespace Zephane
