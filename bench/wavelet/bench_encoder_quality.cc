// Quality of the wavelet still-image encoder against libjpeg-turbo at the
// same file size. For each bundled picture (one field of it, 720 x 288,
// 4:2:2), a 4:2:2 JPEG is made at the quality whose size comes closest to
// 1.5 bits per pixel from below (optimised Huffman tables); the wavelet
// encoder then gets exactly the JPEG's byte count as its target. Both are
// decoded (the wavelet image by the engine's full decode) and compared with
// the field: PSNR of luma and of all Y, U and V samples. The timed loop is
// one rate-controlled wavelet encode.
//
// When even quality 100 stays below 1.5 bits per pixel (a picture JPEG codes
// losslessly, or nearly, in fewer bytes, such as colour bars on block
// boundaries), the comparison at JPEG's size is printed as usual and the
// wavelet image at 1.5 bits per pixel is reported beside it, against JPEG's
// largest file.
#include <benchmark/benchmark.h>

#include <ondrel/encoder.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "jpeg422.h"

#include "ondrel_core/engine.h"
#include "picture_io.h"
#include "wavelet_field.h"

namespace {

using brantel::tool::YuvField;

constexpr double kTargetBitsPerPixel = 1.5;

struct Psnr {
  double luma = 0;
  double all = 0;
};

// PSNR of planar 4:2:2 planes against the field.
Psnr Compare(const YuvField& f, const std::vector<uint8_t>& y, const std::vector<uint8_t>& u,
             const std::vector<uint8_t>& v) {
  double ey = 0, ec = 0;
  for (size_t i = 0; i < f.y.size(); ++i) ey += std::pow(double(y[i]) - f.y[i], 2);
  for (size_t i = 0; i < f.u.size(); ++i) ec += std::pow(double(u[i]) - f.u[i], 2) + std::pow(double(v[i]) - f.v[i], 2);
  auto db = [](double e, double n) { return e <= 0 ? 99.99 : 10 * std::log10(255.0 * 255.0 * n / e); };
  return {db(ey, double(f.y.size())), db(ey + ec, double(f.y.size() + 2 * f.u.size()))};
}

Psnr DecodeJpegPsnr(const YuvField& f, const std::vector<uint8_t>& jpeg) {
  bench::JpegPlanes p(f.width, f.height);
  if (!bench::DecodeJpeg422(jpeg, p)) return {};
  const int cw = f.chromaWidth();
  std::vector<uint8_t> py, pu, pv;
  for (int r = 0; r < f.height; ++r) {
    py.insert(py.end(), p.y.begin() + size_t(r) * p.yStride, p.y.begin() + size_t(r) * p.yStride + f.width);
    pu.insert(pu.end(), p.u.begin() + size_t(r) * p.cStride, p.u.begin() + size_t(r) * p.cStride + cw);
    pv.insert(pv.end(), p.v.begin() + size_t(r) * p.cStride, p.v.begin() + size_t(r) * p.cStride + cw);
  }
  return Compare(f, py, pu, pv);
}

Psnr DecodeWaveletPsnr(const YuvField& f, const std::vector<uint8_t>& stream) {
  std::vector<uint8_t> pixels(size_t(2) * f.width * f.height + 64);
  unsigned short w = f.width, h = f.height;
  brantel::ondrel::Engine engine;
  std::vector<uint8_t> src = stream;
  if (!engine.Decompress(src.data(), src.size(), f.width, f.height, pixels.data(), &w, &h, false)) return {};
  std::vector<uint8_t> y(f.y.size()), u(f.u.size()), v(f.v.size());
  const int cw = f.chromaWidth();
  for (int r = 0; r < f.height; ++r)
    for (int j = 0; j < cw; ++j) {
      const uint8_t* p = pixels.data() + size_t(r) * 2 * f.width + 4 * j;
      u[size_t(r) * cw + j] = p[0];
      y[size_t(r) * f.width + 2 * j] = p[1];
      v[size_t(r) * cw + j] = p[2];
      y[size_t(r) * f.width + 2 * j + 1] = p[3];
    }
  return Compare(f, y, u, v);
}

// The size and PSNR of a wavelet image as counters named prefix_bytes,
// prefix_psnr_y and prefix_psnr_yuv.
void SetWaveletCounters(benchmark::State& state, const std::string& prefix, size_t bytes, const Psnr& psnr) {
  state.counters[prefix + "_bytes"] = double(bytes);
  state.counters[prefix + "_psnr_y"] = psnr.luma;
  state.counters[prefix + "_psnr_yuv"] = psnr.all;
}

void BM_EncoderQualityVsJpeg(benchmark::State& state, const std::string& name) {
  const std::string path = std::string(BRANTEL_SOURCE_DIR) + "/tests/fixtures/pictures/" + name + ".png";
  YuvField field;
  std::string error;
  if (!brantel::tool::ReadPictureField(path, {}, &field, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double budget = kTargetBitsPerPixel * field.width * field.height / 8;
  std::vector<uint8_t> jpeg;
  int quality = 0;
  for (int q = 1; q <= 100; ++q) {
    std::vector<uint8_t> trial = bench::EncodeJpeg422(field, q, true);
    if (trial.empty() || trial.size() > budget) break;
    jpeg = std::move(trial);
    quality = q;
  }
  if (jpeg.empty()) {
    state.SkipWithError("no JPEG quality fits the budget");
    return;
  }
  const Psnr jpegPsnr = DecodeJpegPsnr(field, jpeg);

  brantel::ondrel::EncoderSettings settings;
  settings.bitsPerPixel = jpeg.size() * 8.0 / (double(field.width) * field.height);
  brantel::ondrel::EncodedImage image;
  brantel::ondrel::Encoder encoder;
  for (auto _ : state) {
    if (!encoder.Encode(brantel::tool::EncoderFieldOf(field), settings, &image)) {
      state.SkipWithError(encoder.error().c_str());
      return;
    }
  }
  const Psnr wl = DecodeWaveletPsnr(field, image.stream);
  const bool jpegBelowBudget = quality == 100;
  state.counters["jpeg_q"] = quality;
  state.counters["jpeg_bytes"] = double(jpeg.size());
  state.counters["jpeg_psnr_y"] = jpegPsnr.luma;
  state.counters["jpeg_psnr_yuv"] = jpegPsnr.all;
  SetWaveletCounters(state, "wl", image.stream.size(), wl);
  std::fprintf(stderr,
               "%-11s JPEG q%-3d %6zu bytes %.3f bpp: PSNR Y %6.2f YUV %6.2f | wavelet %6zu bytes: PSNR Y %6.2f YUV %6.2f"
               " | difference Y %+.2f dB YUV %+.2f dB\n",
               name.c_str(), quality, jpeg.size(), settings.bitsPerPixel, jpegPsnr.luma, jpegPsnr.all,
               image.stream.size(), wl.luma, wl.all, wl.luma - jpegPsnr.luma, wl.all - jpegPsnr.all);
  if (jpegBelowBudget) {
    brantel::ondrel::EncoderSettings full;
    full.bitsPerPixel = kTargetBitsPerPixel;
    brantel::ondrel::EncodedImage atBudget;
    if (!encoder.Encode(brantel::tool::EncoderFieldOf(field), full, &atBudget)) {
      state.SkipWithError(encoder.error().c_str());
      return;
    }
    const Psnr wlBudget = DecodeWaveletPsnr(field, atBudget.stream);
    SetWaveletCounters(state, "wl_budget", atBudget.stream.size(), wlBudget);
    std::fprintf(stderr,
                 "%-11s JPEG cannot reach %.1f bpp: its largest file (q100) is %zu bytes, %.3f bpp, PSNR Y %.2f YUV %.2f"
                 " | wavelet at %.1f bpp %6zu bytes: PSNR Y %6.2f YUV %6.2f | difference Y %+.2f dB YUV %+.2f dB\n",
                 name.c_str(), kTargetBitsPerPixel, jpeg.size(), settings.bitsPerPixel, jpegPsnr.luma, jpegPsnr.all,
                 kTargetBitsPerPixel, atBudget.stream.size(), wlBudget.luma, wlBudget.all, wlBudget.luma - jpegPsnr.luma,
                 wlBudget.all - jpegPsnr.all);
  }
}

const bool registered = [] {
  for (const char* name : {"astronaut", "camera", "mandelbrot", "testsrc2", "smptebars"})
    benchmark::RegisterBenchmark((std::string("EncoderQualityVsJpeg/") + name).c_str(), BM_EncoderQualityVsJpeg,
                                 std::string(name))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  return true;
}();

}  // namespace
