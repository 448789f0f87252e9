// brantel wavelet encode INPUT -o OUT.wl [--quality 1..100 | --bpp X] [--ntsc]
//                        [--field first|second] [--report]
#include "cmd_wavelet_encode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "command.h"
#include "ondrel_core/engine.h"

namespace brantel::tool {

namespace {

// Error-free fields and values above the cap both report 99.99 dB. With a mean squared error of
// 65.025 the result is 10 log10(65025 / 65.025) = 30 dB.
double Psnr(double squaredError, double samples) {
  if (squaredError <= 0) return 99.99;
  return std::min(99.99, 10.0 * std::log10(255.0 * 255.0 * samples / squaredError));
}

bool ParseNumber(const char* text, double lo, double hi, double* out) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // The whole text must be a number; NaN fails the range test because both comparisons with it are
  // false.
  if (end == text || *end != '\0' || !(v >= lo && v <= hi)) return false;
  *out = v;
  return true;
}

}  // namespace

// uyvy is a packed picture of the field's size with rows of 2 x width bytes.
FieldPsnr MeasurePsnr(const YuvField& original, const uint8_t* uyvy) {
  double lumaError = 0, chromaError = 0;
  const int cw = original.chromaWidth();
  for (int r = 0; r < original.height; ++r) {
    const uint8_t* row = uyvy + static_cast<size_t>(r) * 2 * original.width;
    for (int x = 0; x < original.width; ++x) {
      // In UYVY each pixel's luma is the odd byte 2x+1.
      const double d = row[2 * x + 1] - original.y[static_cast<size_t>(r) * original.width + x];
      lumaError += d * d;
    }
    for (int j = 0; j < cw; ++j) {
      // Each pair of pixels shares U at byte 4j and V at byte 4j+2, compared with the field's
      // chroma planes of chromaWidth columns.
      const double du = row[4 * j] - original.u[static_cast<size_t>(r) * cw + j];
      const double dv = row[4 * j + 2] - original.v[static_cast<size_t>(r) * cw + j];
      chromaError += du * du + dv * dv;
    }
  }
  const double luma = static_cast<double>(original.width) * original.height;
  const double chroma = 2.0 * cw * original.height;
  // The second figure pools luma and both chroma planes into one error over all samples.
  return {Psnr(lumaError, luma), Psnr(lumaError + chromaError, luma + chroma)};
}

int WaveletEncode(int argc, char** argv) {
  std::string input, output;
  FieldRequest request;
  brantel::ondrel::EncoderSettings settings;
  bool report = false, haveQuality = false, haveBpp = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    double v = 0;
    if (a == "-o" && hasValue) {
      output = argv[++i];
    } else if (a == "--quality" && hasValue) {
      // Quality is parsed as a number and must be whole, so 50.5 is refused while 50 is accepted.
      if (!ParseNumber(argv[++i], 1, 100, &v) || v != std::floor(v)) return Fail("--quality must be 1 to 100");
      settings.quality = static_cast<int>(v);
      haveQuality = true;
    } else if (a == "--bpp" && hasValue) {
      if (!ParseNumber(argv[++i], 0.01, 24, &v)) return Fail("--bpp must be a number from 0.01 to 24");
      settings.bitsPerPixel = v;
      haveBpp = true;
    } else if (a == "--ntsc") {
      request.ntsc = true;
    } else if (a == "--field" && hasValue) {
      const std::string f = argv[++i];
      if (f != "first" && f != "second") return Fail("--field must be first or second");
      request.secondField = f == "second";
    } else if (a == "--report") {
      report = true;
    } else if (input.empty() && !a.empty() && a[0] != '-') {
      input = a;
    } else {
      return UsageError("wavelet");
    }
  }
  if (input.empty() || output.empty()) return UsageError("wavelet");
  // A size target and a quality are alternatives; giving both is refused.
  if (haveQuality && haveBpp) return Fail("give --quality or --bpp, not both");

  std::string error;
  YuvField field;
  if (!ReadPictureField(input, request, &field, &error)) return Fail(error);
  brantel::ondrel::EncodedImage image;
  if (!EncodeWaveletField(field, settings, &image, &error)) return Fail(input + ": " + error);

  std::FILE* f = std::fopen(output.c_str(), "wb");
  if (!f) return Fail("cannot write " + output);
  const bool written = std::fwrite(image.stream.data(), 1, image.stream.size(), f) == image.stream.size();
  // The close result is checked along with the write, since buffered bytes may fail only when
  // flushed.
  if (std::fclose(f) != 0 || !written) return Fail("cannot write " + output);

  // Bits per pixel count the field's pixels: 20736 bytes for a 720 x 288 field give 20736 x 8 /
  // 207360 = 0.8.
  const double bpp = image.stream.size() * 8.0 / (static_cast<double>(field.width) * field.height);
  // Missing a --bpp target is only a warning; the image is still written and the command succeeds.
  if (!image.targetMet)
    std::fprintf(stderr, "brantel: the smallest image of this picture is %zu bytes, above the target\n",
                 image.stream.size());
  if (!report) {
    std::printf("wrote %s: %zu bytes, %.3f bits per pixel\n", output.c_str(), image.stream.size(), bpp);
    return 0;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(2) * field.width * field.height + 64);
  unsigned short w = static_cast<unsigned short>(field.width), h = static_cast<unsigned short>(field.height);
  brantel::ondrel::Engine engine;
  // The report decodes the stream just written at the field's own size and compares it with the
  // source field.
  if (!engine.Decompress(image.stream.data(), image.stream.size(), static_cast<unsigned short>(field.width),
                         static_cast<unsigned short>(field.height), pixels.data(), &w, &h, false))
    return Fail(output + ": the engine cannot decode the image just made");
  const FieldPsnr psnr = MeasurePsnr(field, pixels.data());
  std::printf("%s: %dx%d field, %zu bytes, %.3f bits per pixel, PSNR Y %.2f dB, YUV %.2f dB (scale %.3g)\n",
              output.c_str(), field.width, field.height, image.stream.size(), bpp, psnr.luma, psnr.all, image.scale);
  return 0;
}

}  // namespace brantel::tool
