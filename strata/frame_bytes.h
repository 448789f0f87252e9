// The bytes 0 to 3 of a Strata frame that the coders swap for the engine's
// marker while a frame is decoded (header fields are read and written with
// the little-endian loads and stores of common/byte_reader.h).
#pragma once

#include <cstdint>
#include <cstring>

namespace brantel::zephane {

// Puts the engine's marker into bytes 0 to 3 for the life of the object and,
// unless told to keep it, the original bytes back afterwards.
class MarkerSwap {
 public:
  explicit MarkerSwap(std::uint8_t* frame) : frame_(frame) {
    std::memcpy(kept_, frame_, 4);
    std::memset(frame_, 0xFF, 4);
  }
  ~MarkerSwap() {
    if (restore_) std::memcpy(frame_, kept_, 4);
  }
  MarkerSwap(const MarkerSwap&) = delete;
  MarkerSwap& operator=(const MarkerSwap&) = delete;
  void KeepMarker() { restore_ = false; }
  const std::uint8_t* kept() const { return kept_; }

 private:
  std::uint8_t* frame_;
  std::uint8_t kept_[4];
  bool restore_ = true;
};

// True when a frame's width code fits the coder's image width: 0x04 needs
// 360, 0x08 176, 0x10 720; other codes are not checked.
inline bool WidthCodeFits(unsigned flags, int imageWidth) {
  switch (flags & 0x1C) {
    case 0x04:
      return imageWidth == 360;
    case 0x08:
      return imageWidth == 176;
    case 0x10:
      return imageWidth == 720;
    default:
      return true;
  }
}

}  // namespace brantel::zephane
