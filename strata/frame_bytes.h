// Little-endian field access for the Strata header and the bytes 0 to 3 that
// the coders swap for the engine's marker while a frame is decoded.
#pragma once

#include <cstdint>
#include <cstring>

namespace brantel::zephane {

inline unsigned ReadU16(const std::uint8_t* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }
inline void WriteU16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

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
