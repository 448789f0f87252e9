// Wavelet images for the Strata tests, made without a picture encoder: the
// engine's coefficient writer codes synthetic bands (moving patterns) as
// key streams of a 720-wide field, as cameras deliver them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace strata_test {

// A coefficient generator: value of band `band` at (x, y) in frame `frame`.
using Pattern = std::function<int(int band, int x, int y, int frame)>;

// A texture drifting right by two coefficients per frame, with zero runs;
// magnitudes stay well inside the alphabets of key and delta streams.
int MovingPattern(int band, int x, int y, int frame);

struct ImageSpec {
  int fieldHeight = 288;    // 288 (PAL) or 243 (NTSC)
  int targetWidth = 360;    // scale of the coded bands (720, 360 or 176)
  bool lumaOnly = false;
  std::vector<std::uint16_t> quant;  // 42 quantisers; default 4 * (1 + band % 5)
};

// The key stream of frame `frame` of the pattern.
std::vector<std::uint8_t> MakeWaveletImage(const Pattern& pattern, int frame, const ImageSpec& spec = {});

// Packed-layout coefficient bands of a field, decoded or to be coded.
struct Bands {
  std::vector<std::int16_t> work;      // a work buffer (page of slack included)
  std::vector<std::uint8_t> bandTable;
  std::vector<std::uint16_t> quant = std::vector<std::uint16_t>(42);
  int rc = 0;
  // Coefficient (x, y) of band b, or null when the band is not placed.
  std::int16_t* At(int band, int x = 0, int y = 0);
  int Width(int band) const;
  int Height(int band) const;
  int Level(int band) const;
  bool Present(int band) const;
};

// Empty bands of the geometry (720 x fieldHeight at the target width).
Bands EmptyBands(int fieldHeight, int targetWidth);
// Decodes a key stream (delta false) or delta stream with the engine.
Bands DecodeStream(const std::uint8_t* stream, std::size_t size, int fieldHeight, int targetWidth, bool delta,
                   bool lumaOnly = false, bool withQuant = true);
// Codes bands as a key or delta stream with the engine.
std::vector<std::uint8_t> CodeStream(Bands& bands, int fieldHeight, int targetWidth, bool delta,
                                     const std::uint16_t* quant, bool lumaOnly = false);

// A Strata frame: the 20-byte header with the given fields in front of the
// engine stream's payload.
std::vector<std::uint8_t> MakeStrataFrame(const std::vector<std::uint8_t>& stream, int quality, unsigned flags,
                                          std::uint32_t counter);

}  // namespace strata_test

namespace strata_test {

// A Strata stream of 360 x 288 frames made without the Strata encoder: a key
// frame of the pattern's frame `first`, then delta frames coding the
// pattern's change from frame to frame (quality 1: full precision).
std::vector<std::vector<std::uint8_t>> MakeStrataStream(const Pattern& pattern, int first, int count);

}  // namespace strata_test
