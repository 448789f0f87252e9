// The wavelet still-image encoder: turns one 720 x 288 (or 720 x 243) field
// of 4:2:2 YUV samples into a wavelet image (key stream) that
// WaveletDecompress decodes at every scale.
//
// The field is split by a forward CDF 9/7 analysis into the engine's 42
// bands and the bands are coded with the engine's alphabets (the full-width
// luma band 0 with the fine alphabet, so full-width decodes keep their
// detail). Each band's step and each coefficient's value are chosen by one
// trade-off of picture error against bits, counted with the real code
// lengths of the band's table (chroma errors weigh half as much as luma
// ones). The size is set either by a quality (1 to 100) or by a target in
// bits per pixel, which the encoder meets by searching that trade-off.
//
// Samples are 8-bit with video levels as WaveletDecompress returns them (the
// byte values of its U Y0 V Y1 output).
#ifndef ONDREL_ENCODER_H
#define ONDREL_ENCODER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define ONDREL_ENCODER_API __attribute__((visibility("default")))

namespace brantel::ondrel {

// One field, planar 4:2:2: Y of width x height, U and V of (width + 1) / 2
// x height. Strides are in bytes.
struct EncoderField {
  int width = 720;
  int height = 288;
  const uint8_t* y = nullptr;
  ptrdiff_t yStride = 0;
  const uint8_t* u = nullptr;
  ptrdiff_t uStride = 0;
  const uint8_t* v = nullptr;
  ptrdiff_t vStride = 0;
};

struct EncoderSettings {
  // 1 (smallest) to 100 (finest); used when bitsPerPixel is 0.
  int quality = 75;
  // Above 0: the largest image of at most width * height * bitsPerPixel / 8
  // bytes is made instead of using the quality.
  double bitsPerPixel = 0;
};

struct EncodedImage {
  std::vector<uint8_t> stream;              // the wavelet image
  std::array<uint16_t, 42> quant{};         // the quantiser of each band
  double scale = 0;                         // luma step, in 8-bit levels, of the trade-off used
                                            // (as quality's scale: 10 at quality 75)
  bool targetMet = true;                    // false: even the coarsest image exceeds the target
};

class ONDREL_ENCODER_API Encoder {
 public:
  // Fields the encoder accepts: 720 wide, 288 (PAL) or 243 (NTSC) rows.
  static bool SupportedSize(int width, int height);

  // Encodes a field. Returns false with error() set when the field or the
  // settings are invalid (size, null planes, quality or target out of range).
  bool Encode(const EncoderField& field, const EncoderSettings& settings, EncodedImage* out);

  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

}  // namespace brantel::ondrel

#endif
