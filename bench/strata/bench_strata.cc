// Per-frame costs of the Strata codec on moving synthetic pictures: encoding
// a wavelet image into a delta frame, decoding a frame into a wavelet image
// and its pixels, the same decoding from 1, 2 and 4 threads through the
// engine pool, and the coefficient and pixel kernels per instruction set.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "strata_kernels.h"
#include "strata_test_support.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_encoder.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// The number of pictures that the encode and decode benchmarks cycle through.
constexpr int kPictures = 16;

// Width 360 gives 288 rows; any other width, such as 176, gives 144.
int HeightFor(int width) { return width == 360 ? 288 : 144; }

// Camera pictures: full-size wavelet images of the moving pattern.
const std::vector<Bytes>& Pictures() {
  // Built once: picture i is the moving pattern at step i, as a full-size wavelet image.
  static const std::vector<Bytes> pictures = [] {
    std::vector<Bytes> p;
    for (int i = 0; i < kPictures; ++i) p.push_back(strata_test::MakeWaveletImage(strata_test::MovingPattern, i, {288, 720, false, {}}));
    return p;
  }();
  return pictures;
}

// A Strata stream of the pictures at a width: one key frame, then deltas.
const std::vector<Bytes>& Stream(int width) {
  // Two streams are cached: width 360 uses slot 0 and every other width shares slot 1; a slot is
  // encoded on its first call.
  static std::vector<Bytes> streams[2];
  std::vector<Bytes>& s = streams[width == 360 ? 0 : 1];
  if (s.empty()) {
    Zephane::CStrataEncoder encoder(width, HeightFor(width), false, false, false);
    Bytes frame(Zephane::MaxFrameBytes(width));
    for (int i = 0; i < kPictures; ++i) {
      // Copied, because Encode takes a writable pointer to the picture.
      Bytes image = Pictures()[i];
      int size = 0;
      // Picture 0 is encoded as the key frame and the rest as deltas; the loop stops at the first
      // failure, keeping the frames made so far.
      if (encoder.Encode(image.data(), static_cast<int>(image.size()), frame.data(), size, i == 0) != 0) break;
      // The frame buffer is sized for the largest frame; only the size bytes written are kept.
      s.emplace_back(frame.begin(), frame.begin() + size);
    }
  }
  return s;
}

void BM_Encode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  // The second argument, "noise", becomes the encoder's last constructor flag.
  Zephane::CStrataEncoder encoder(width, HeightFor(width), false, false, state.range(1) != 0);
  Bytes frame(Zephane::MaxFrameBytes(width));
  std::vector<Bytes> images = Pictures();
  int size = 0;
  // The key frame is encoded before timing, so every timed call encodes a delta.
  encoder.Encode(images[0].data(), static_cast<int>(images[0].size()), frame.data(), size, true);
  std::size_t i = 1, bytes = 0;
  for (auto _ : state) {
    // Starts at picture 1 and wraps after 15 to picture 0, which is then encoded as a delta like
    // the others.
    Bytes& image = images[i++ % kPictures];
    if (encoder.Encode(image.data(), static_cast<int>(image.size()), frame.data(), size, false) != 0) {
      state.SkipWithError("encoding failed (engine copies missing?)");
      break;
    }
    bytes += static_cast<std::size_t>(size);
  }
  state.SetItemsProcessed(state.iterations());
  // Mean frame size in bytes; the max with 1 avoids dividing by zero when no iteration ran.
  state.counters["frame_bytes"] = static_cast<double>(bytes) / std::max<std::int64_t>(1, state.iterations());
}
BENCHMARK(BM_Encode)->ArgNames({"width", "noise"})->Args({360, 0})->Args({176, 0})->Args({360, 1})->Unit(benchmark::kMillisecond);

// One frame: Strata frame -> wavelet image -> pixels.
struct FrameDecoder {
  // The image buffer holds the largest frame for the width; pixels holds a 720 x 576
  // two-byte-per-pixel picture.
  explicit FrameDecoder(int width)
      : width(width), decoder(width, HeightFor(width), false), image(Zephane::MaxFrameBytes(width)),
        pixels(720 * 576 * 2) {}
  bool Step(const Bytes& frame) {
    // Decodes from a copy, so the cached stream stays unchanged for the next pass and the other
    // threads.
    copy = frame;
    int size = 0;
    if (decoder.Decode(copy.data(), static_cast<int>(copy.size()), image.data(), size, 0) != 0) return false;
    unsigned short w = static_cast<unsigned short>(width), h = static_cast<unsigned short>(HeightFor(width));
    // WaveletDecompress returns null on failure, which makes the step fail.
    return Zephane::WaveletDecompress(image.data(), static_cast<unsigned long>(size), 720, 288, pixels.data(), &w, &h,
                                      false) != nullptr;
  }
  int width;
  Zephane::CStrataDecoder decoder;
  Bytes image, pixels, copy;
};

void BM_Decode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const auto& stream = Stream(width);
  FrameDecoder d(width);
  std::size_t i = 0;
  for (auto _ : state) {
    // The stream is decoded in order, its key frame again after the last delta.
    if (!d.Step(stream[i++ % stream.size()])) {
      state.SkipWithError("decoding failed (engine copies missing?)");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decode)->ArgName("width")->Arg(360)->Arg(176)->Unit(benchmark::kMillisecond);

// Every thread decodes its own stream; the pool lends each engine call one
// of its four engine copies.
void BM_PoolThroughput(benchmark::State& state) {
  // Each thread has its own FrameDecoder and frame index; only the cached stream is shared, and
  // the items of all threads add up in the result.
  const auto& stream = Stream(360);
  FrameDecoder d(360);
  std::size_t i = 0;
  for (auto _ : state)
    if (!d.Step(stream[i++ % stream.size()])) {
      state.SkipWithError("decoding failed");
      break;
    }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolThroughput)->Threads(1)->Threads(2)->Threads(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// Kernels over one 360-wide coefficient buffer (220820 coefficients).
template <bool Simd>
void BM_KernelAddDoubled(benchmark::State& state) {
  // Simd picks the SSE2 kernel table, otherwise the plain one.
  const auto& k = brantel::zephane::StrataKernelsFor(Simd ? brantel::KernelIsa::kSse2 : brantel::KernelIsa::kPlain);
  std::vector<std::int16_t> a(220820), d(220820);
  std::mt19937 rng(1);
  // Deltas from -32 to 31 (rng() % 64 gives 0 to 63); a starts at zero and keeps accumulating
  // across iterations.
  for (auto& v : d) v = static_cast<std::int16_t>(rng() % 64 - 32);
  for (auto _ : state) {
    k.addDoubled(a.data(), d.data(), a.size());
    benchmark::DoNotOptimize(a.data());
  }
  // Four bytes per coefficient: two 16-bit arrays are touched.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(a.size() * 4));
}
BENCHMARK(BM_KernelAddDoubled<false>)->Name("BM_KernelAddDoubled/plain");
BENCHMARK(BM_KernelAddDoubled<true>)->Name("BM_KernelAddDoubled/sse2");

template <bool Simd>
void BM_KernelEncodeDeltaHalf(benchmark::State& state) {
  const auto& k = brantel::zephane::StrataKernelsFor(Simd ? brantel::KernelIsa::kSse2 : brantel::KernelIsa::kPlain);
  std::vector<std::int16_t> x(220820), r(220820), source(220820);
  std::mt19937 rng(2);
  // Input values from -256 to 255.
  for (auto& v : source) v = static_cast<std::int16_t>(rng() % 512 - 256);
  for (auto _ : state) {
    // x is restored before each call, because the kernel changes it in place; the copy counts in
    // the timing.
    std::memcpy(x.data(), source.data(), x.size() * 2);
    k.encodeDeltaHalf(x.data(), r.data(), x.size());
    benchmark::DoNotOptimize(x.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(x.size() * 4));
}
BENCHMARK(BM_KernelEncodeDeltaHalf<false>)->Name("BM_KernelEncodeDeltaHalf/plain");
BENCHMARK(BM_KernelEncodeDeltaHalf<true>)->Name("BM_KernelEncodeDeltaHalf/sse2");

template <bool Simd>
void BM_KernelNoiseFilter(benchmark::State& state) {
  const auto& k = brantel::zephane::StrataKernelsFor(Simd ? brantel::KernelIsa::kSse2 : brantel::KernelIsa::kPlain);
  // 441640 / 16 = 27602 groups: x holds 8 values per group (220816) and history 56, seven slots of
  // 8, one per ring position.
  const std::size_t groups = 441640 / 16;
  std::vector<std::int16_t> x(groups * 8), history(groups * 56), source(groups * 8);
  std::mt19937 rng(3);
  for (auto& v : source) v = static_cast<std::int16_t>(rng() % 9 - 4);
  int ring = 0;
  for (auto _ : state) {
    std::memcpy(x.data(), source.data(), x.size() * 2);
    k.noiseFilter(x.data(), history.data(), groups, ring);
    // The ring position cycles 0 to 6, matching the seven history slots.
    ring = (ring + 1) % 7;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}
BENCHMARK(BM_KernelNoiseFilter<false>)->Name("BM_KernelNoiseFilter/plain");
BENCHMARK(BM_KernelNoiseFilter<true>)->Name("BM_KernelNoiseFilter/sse2");

template <bool Simd, bool Luma>
void BM_KernelPixelFilter(benchmark::State& state) {
  const auto& k = brantel::zephane::StrataKernelsFor(Simd ? brantel::KernelIsa::kSse2 : brantel::KernelIsa::kPlain);
  // 360 * 288 * 2 / 16 = 12960 chunks of 16 bytes, with 112 history bytes each, seven slots of 16.
  const std::size_t chunks = 360 * 288 * 2 / 16;
  std::vector<std::uint8_t> picture(chunks * 16), history(chunks * 112), source(chunks * 16);
  std::mt19937 rng(4);
  // Pixel values from 128 to 136.
  for (auto& v : source) v = static_cast<std::uint8_t>(128 + rng() % 9);
  int ring = 0;
  for (auto _ : state) {
    // The picture is restored each time, because the filter works in place.
    std::memcpy(picture.data(), source.data(), picture.size());
    (Luma ? k.pixelFilterLuma : k.pixelFilter)(picture.data(), history.data(), chunks, ring);
    ring = (ring + 1) % 7;
  }
  // One item per filtered picture.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KernelPixelFilter<false, false>)->Name("BM_PostProcess360x288/plain")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KernelPixelFilter<true, false>)->Name("BM_PostProcess360x288/sse2")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KernelPixelFilter<false, true>)->Name("BM_PostProcessLuma360x288/plain")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KernelPixelFilter<true, true>)->Name("BM_PostProcessLuma360x288/sse2")->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
