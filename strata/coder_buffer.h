// The coefficient buffers the Strata coders cannot work without.
#pragma once

#include <cstddef>
#include <source_location>

#include "zephane/coefficient_buffer.h"

namespace brantel::zephane {

// A zeroed buffer of `bytes`. When it cannot be had, traces `failure` as an
// error of the calling coder (its unit, the line of the call) and throws
// EHFAllocMem.
Zephane::CoefficientBuffer CoderBuffer(std::size_t bytes, const char* unit, const char* failure,
                                       std::source_location call = std::source_location::current());

}  // namespace brantel::zephane
