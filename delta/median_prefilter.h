#pragma once

#include <cstddef>
#include <cstdint>

namespace brantel::quillet {

// Luma median prefilter of a packed 4:2:2 picture (U Y0 V Y1) into dst.
void LumaMedianPrefilter(const uint8_t* src, uint8_t* dst, int width, int height);

}  // namespace brantel::quillet
