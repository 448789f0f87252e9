// The coefficient buffers the Strata coders cannot work without.
#pragma once

#include <cstddef>

#include "zephane/coefficient_buffer.h"

namespace brantel::zephane {

// A zeroed buffer of `bytes`. When it cannot be had, traces `failure` as an
// error of the calling coder (its unit and the line of the call) and throws
// EHFAllocMem.
Zephane::CoefficientBuffer CoderBuffer(std::size_t bytes, const char* unit, int line, const char* failure);

}  // namespace brantel::zephane

// CoderBuffer with the caller's line.
#define ZEPHANE_CODER_BUFFER(bytes, unit, failure) ::brantel::zephane::CoderBuffer(bytes, unit, __LINE__, failure)
