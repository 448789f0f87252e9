// A colour: four 8-bit components c0..c3 packed from the most significant
// byte down, tagged with the colour space that names them. c0 is the alpha.
#pragma once

#include <cstdint>

namespace brantel::imaging {

enum ColorSpace : std::int32_t {
  ARGB = 0,  // A R G B
  RGB = 1,   // A R G B, set with alpha 255
  ABGR = 2,  // A B G R
  BGR = 3,   // A B G R, set with alpha 255
  AYUV = 4,  // A Y U V
  YUV = 5,   // A Y U V, set with alpha 255
  AVUY = 6,  // A V U Y
  VUY = 7,   // A V U Y, set with alpha 255
};

class Color {
 public:
  Color() = default;
  Color(ColorSpace space, std::uint8_t c0, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3)
      : raw_(Compose(c0, c1, c2, c3)), space_(space) {}
  Color(ColorSpace space, std::uint32_t raw) : raw_(raw), space_(space) {}

  static std::uint32_t Compose(std::uint8_t c0, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
    return (std::uint32_t{c0} << 24) | (std::uint32_t{c1} << 16) | (std::uint32_t{c2} << 8) | c3;
  }
  static void Decompose(std::uint32_t raw, std::uint8_t& c0, std::uint8_t& c1, std::uint8_t& c2, std::uint8_t& c3) {
    c0 = static_cast<std::uint8_t>(raw >> 24);
    c1 = static_cast<std::uint8_t>(raw >> 16);
    c2 = static_cast<std::uint8_t>(raw >> 8);
    c3 = static_cast<std::uint8_t>(raw);
  }

  ColorSpace GetColorSpace() const { return space_; }
  // Changes the tag only.
  void SetColorSpace(ColorSpace space) { space_ = space; }
  std::uint32_t GetRaw() const { return raw_; }
  void SetRaw(ColorSpace space, std::uint32_t raw) {
    space_ = space;
    raw_ = raw;
  }

  // c0..c3 for index 0..3; std::range_error "Color component index out of
  // range" above 3. SetComponent returns the previous value.
  std::uint8_t GetComponent(unsigned index) const;
  std::uint8_t SetComponent(unsigned index, std::uint8_t value);

  // Each setter stores its arguments as c0..c3 in order (255 in c0 for the
  // three-component forms) and sets the space.
  void SetARGB(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) { Set(ARGB, a, r, g, b); }
  void SetRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { Set(RGB, 255, r, g, b); }
  void SetABGR(std::uint8_t a, std::uint8_t b, std::uint8_t g, std::uint8_t r) { Set(ABGR, a, b, g, r); }
  void SetBGR(std::uint8_t b, std::uint8_t g, std::uint8_t r) { Set(BGR, 255, b, g, r); }
  void SetAYUV(std::uint8_t a, std::uint8_t y, std::uint8_t u, std::uint8_t v) { Set(AYUV, a, y, u, v); }
  void SetYUV(std::uint8_t y, std::uint8_t u, std::uint8_t v) { Set(YUV, 255, y, u, v); }
  void SetAVUY(std::uint8_t a, std::uint8_t v, std::uint8_t u, std::uint8_t y) { Set(AVUY, a, v, u, y); }
  void SetVUY(std::uint8_t v, std::uint8_t u, std::uint8_t y) { Set(VUY, 255, v, u, y); }

  // Full-range BT.601 conversions, each result clamped to 0..255 and
  // truncated toward zero.
  static void ConvertRGBToYUV(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t& y, std::uint8_t& u,
                              std::uint8_t& v);
  static void ConvertYUVToRGB(std::uint8_t y, std::uint8_t u, std::uint8_t v, std::uint8_t& r, std::uint8_t& g,
                              std::uint8_t& b);

  // Converts in place to the target space: same component order keeps the
  // raw value; otherwise the components are reordered or converted, and the
  // alpha becomes 255 for the three-component targets. A colour whose space
  // (or target) lies outside the enumeration only has its tag changed.
  void Convert(ColorSpace target);

  bool operator==(const Color& other) const { return raw_ == other.raw_ && space_ == other.space_; }
  bool operator!=(const Color& other) const { return !(*this == other); }

 private:
  void Set(ColorSpace space, std::uint8_t c0, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3) {
    space_ = space;
    raw_ = Compose(c0, c1, c2, c3);
  }

  std::uint32_t raw_ = 0;
  ColorSpace space_ = ARGB;
};

}  // namespace brantel::imaging
