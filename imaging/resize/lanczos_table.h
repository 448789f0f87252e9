// The Lanczos-3 kernel in 1/1024 steps: 8192 weights in 1/65536 units, entry
// k for the distance (k - 4096) / 1024. Built once per process on first use
// (thread-safe), read-only afterwards.
#pragma once

#include <cstdint>

namespace brantel::vidora {

inline constexpr int kLanczosEntries = 8192;

const std::int32_t* LanczosTable();

}  // namespace brantel::vidora
