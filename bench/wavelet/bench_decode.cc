// Decoding speed on a natural picture: one field of the bundled colour
// photograph, made into wavelet images of 1.0, 1.5 and 3 bits per pixel by
// the still-image encoder, decoded by WaveletDecompress at the widths callers
// use (720, 360, 176, 88), luma only, and with line doubling to 576 rows;
// the partial calls on key and delta streams; and libjpeg-turbo decoding the
// same field as a quality-75 4:2:2 JPEG to planar YUV.
//
// Arg 0 of the wavelet benchmarks selects the kernels: 0 the plain ones
// (what BRANTEL_CPU=plain gives), 1 those of this processor. Each wavelet
// decode also reports vs_jpeg, its CPU time over the JPEG decode's, both
// measured in interleaved batches inside the benchmark (best of several), so
// the ratio holds even on a loaded machine.
#include <benchmark/benchmark.h>
#include <ondrel/encoder.h>
#include <winapi/cpu.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// clang-format off
#include "jpeg422.h"
// clang-format on

#include "interleaved_timing.h"

#include "ondrel_core/engine.h"
#include "picture_io.h"
#include "wavelet_field.h"

namespace brantel::ondrel {
namespace {

using brantel::tool::YuvField;

constexpr const char* kPicture = "astronaut";

const YuvField& Field() {
  static const YuvField field = [] {
    YuvField f;
    std::string error;
    const std::string path = std::string(BRANTEL_SOURCE_DIR) + "/tests/fixtures/pictures/" + kPicture + ".png";
    if (!brantel::tool::ReadPictureField(path, {}, &f, &error)) {
      std::fprintf(stderr, "bench_decode: %s\n", error.c_str());
      std::exit(1);
    }
    return f;
  }();
  return field;
}

// The wavelet image of the field at bits per pixel / 10 (10, 15, 30).
const std::vector<uint8_t>& Stream(int tenthsBpp) {
  static std::map<int, std::vector<uint8_t>> streams;
  auto it = streams.find(tenthsBpp);
  if (it != streams.end()) return it->second;
  EncoderSettings settings;
  settings.bitsPerPixel = tenthsBpp / 10.0;
  EncodedImage image;
  std::string error;
  if (!brantel::tool::EncodeWaveletField(Field(), settings, &image, &error)) {
    std::fprintf(stderr, "bench_decode: %s\n", error.c_str());
    std::exit(1);
  }
  return streams[tenthsBpp] = std::move(image.stream);
}

// ---- libjpeg-turbo ---------------------------------------------------------


// The field as a baseline 4:2:2 JPEG of quality 75 (its own Y, U, V planes).
const std::vector<uint8_t>& Jpeg() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> jpeg = bench::EncodeJpeg422(Field(), 75, false);
    if (jpeg.empty()) {
      std::fprintf(stderr, "bench_decode: JPEG encoding failed\n");
      std::exit(1);
    }
    return jpeg;
  }();
  return bytes;
}

winapi::CpuFeatures Kernels(int64_t arg) {
  const winapi::CpuFeatures native = winapi::DetectCpuFeatures();
  return arg == 0 ? winapi::MaskCpuFeatures(native, "plain") : native;
}

// ---- benchmarks ------------------------------------------------------------

// Args: kernels, bits per pixel * 10, requested width, requested height,
// luma only.
void BM_WaveletDecompress(benchmark::State& state) {
  const std::vector<uint8_t>& stream = Stream(static_cast<int>(state.range(1)));
  const auto width = static_cast<unsigned short>(state.range(2));
  const auto height = static_cast<unsigned short>(state.range(3));
  const bool lumaOnly = state.range(4) != 0;
  std::vector<uint8_t> dst(1440 * 576);
  Engine engine(Kernels(state.range(0)));
  auto decode = [&] {
    unsigned short w = width, h = height;
    return engine.Decompress(stream.data(), stream.size(), 720, 288, dst.data(), &w, &h, lumaOnly);
  };
  if (decode() == nullptr) {
    state.SkipWithError("the stream did not decode");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(decode());
  // The JPEG decodes the whole field: the ratio is meaningful at 720 x 288.
  const std::vector<uint8_t>& jpeg = Jpeg();
  bench::JpegPlanes planes(Field().width, Field().height);
  const bench::PairTimes t = bench::BestInterleaved(decode, [&] { bench::DecodeJpeg422(jpeg, planes); });
  const double wavelet = t.job, reference = t.yardstick;
  state.counters["bytes"] = static_cast<double>(stream.size());
  state.counters["vs_jpeg"] = wavelet / reference;
  state.counters["wl_us"] = wavelet * 1e6;
  state.counters["jpeg_us"] = reference * 1e6;
}

void DecompressArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"simd", "bpp10", "w", "h", "luma"});
  for (int simd : {0, 1}) {
    for (int bpp : {10, 15, 30}) b->Args({simd, bpp, 720, 288, 0});
    for (int w : {360, 176, 88}) b->Args({simd, 15, w, w == 360 ? 288 : (w == 176 ? 144 : 72), 0});
    b->Args({simd, 15, 720, 288, 1});
    b->Args({simd, 15, 720, 576, 0});
  }
}
BENCHMARK(BM_WaveletDecompress)->Apply(DecompressArgs)->Unit(benchmark::kMicrosecond);

void BM_JpegDecode(benchmark::State& state) {
  const std::vector<uint8_t>& jpeg = Jpeg();
  bench::JpegPlanes planes(Field().width, Field().height);
  for (auto _ : state) benchmark::DoNotOptimize(bench::DecodeJpeg422(jpeg, planes));
  state.counters["bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMicrosecond);

// The work buffer of the partial calls at full width, and the streams they
// read: the 1.5 bits-per-pixel key stream, and a delta stream of its bands.
struct PartialSetup {
  std::vector<uint8_t> work, key, delta;
  std::vector<uint16_t> quant = std::vector<uint16_t>(kBandCount);
  PartialSetup() {
    key = Stream(15);
    Engine engine;
    unsigned long size = 0;
    unsigned short w = 720, h = 288;
    engine.PartialDecompress(key.data(), key.size(), 720, 288, &w, &h, false, nullptr, nullptr, nullptr, &size, false);
    work.assign(size + 16, 0);
    engine.PartialDecompress(key.data(), key.size(), 720, 288, &w, &h, false, quant.data(), nullptr, work.data(),
                             &size, false);
    delta.resize(4 << 20);
    unsigned long bytes = 0;
    engine.PartialCompress(work.data(), 720, 288, delta.data(), &bytes, false, true, quant.data(), false);
    delta.resize(bytes);
  }
};

PartialSetup& Partial() {
  static PartialSetup setup;
  return setup;
}

// Arg: 0 key stream, 1 delta stream.
void BM_WaveletPartialDecompress(benchmark::State& state) {
  PartialSetup& p = Partial();
  const bool delta = state.range(0) != 0;
  const std::vector<uint8_t>& stream = delta ? p.delta : p.key;
  std::vector<uint8_t> work(p.work.size());
  std::vector<uint16_t> quant(kBandCount);
  Engine engine;
  for (auto _ : state) {
    unsigned short w = 720, h = 288;
    unsigned long size = work.size();
    benchmark::DoNotOptimize(engine.PartialDecompress(stream.data(), stream.size(), 720, 288, &w, &h, false,
                                                      quant.data(), nullptr, work.data(), &size, delta));
  }
  state.counters["bytes"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_WaveletPartialDecompress)->ArgName("delta")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WaveletPartialCompress(benchmark::State& state) {
  PartialSetup& p = Partial();
  const bool delta = state.range(0) != 0;
  std::vector<uint8_t> out(4 << 20);
  Engine engine;
  unsigned long bytes = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        engine.PartialCompress(p.work.data(), 720, 288, out.data(), &bytes, false, delta, p.quant.data(), false));
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WaveletPartialCompress)->ArgName("delta")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brantel::ondrel
