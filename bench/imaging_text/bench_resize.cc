// DLL_ResizeYUV against libswscale's Lanczos scaler (UYVY to UYVY, same
// sizes), the vertical Lanczos row per instruction set, and the motion-picture
// reduction per frame.
#include <benchmark/benchmark.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <random>
#include <vector>

#include "resize/lanczos_rows.h"
#include "resize/lanczos_table.h"
#include "resize/motion_rows.h"
#include "vidora/resize.h"

namespace {

using brantel::KernelIsa;
using brantel::KernelIsaName;
using brantel::KernelIsaSupported;

using Bytes = std::vector<std::uint8_t>;

// Fills a packed buffer of two bytes per pixel with a ramp, (i / 4) % 251, plus 0 to 3 from a
// generator with a fixed seed, so every run sees the same bytes; byte 1003 gets 250 plus noise, at
// most 253, and byte 1004 starts the ramp again at 0.
Bytes Picture(int width, int height) {
  Bytes b(2 * static_cast<std::size_t>(width) * height);
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i / 4 % 251) + (rng() & 3));
  return b;
}

// Scales a 720 x 576 UYVY frame (1440-byte rows) to the width and height given as the two
// arguments, with destination rows of 2 * dw bytes; the rate counter divides iterations by elapsed
// time.
void BM_ResizeYUV(benchmark::State& state) {
  const int dw = static_cast<int>(state.range(0)), dh = static_cast<int>(state.range(1));
  const Bytes src = Picture(720, 576);
  Bytes dst(2 * static_cast<std::size_t>(dw) * dh);
  for (auto _ : state) {
    DLL_ResizeYUV(src.data(), 720, 576, 1440, dst.data(), dw, dh, 2 * dw);
    benchmark::DoNotOptimize(dst.data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResizeYUV)->Args({352, 288})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_SwscaleLanczos(benchmark::State& state) {
  const int dw = static_cast<int>(state.range(0)), dh = static_cast<int>(state.range(1));
  const Bytes src = Picture(720, 576);
  Bytes dst(2 * static_cast<std::size_t>(dw) * dh);
  // The context is made outside the timed loop, so only the scaling itself is measured; if it
  // cannot be made, the run is skipped with an error.
  SwsContext* ctx =
      sws_getContext(720, 576, AV_PIX_FMT_UYVY422, dw, dh, AV_PIX_FMT_UYVY422, SWS_LANCZOS, nullptr, nullptr, nullptr);
  if (!ctx) {
    state.SkipWithError("libswscale has no UYVY Lanczos context");
    return;
  }
  // UYVY is packed, so one plane pointer and one stride describe each picture.
  const std::uint8_t* in[1] = {src.data()};
  const int inStride[1] = {1440};
  std::uint8_t* out[1] = {dst.data()};
  const int outStride[1] = {2 * dw};
  for (auto _ : state) {
    // The slice starts at row 0 and spans all 576 rows, so each call converts the whole frame.
    sws_scale(ctx, in, inStride, 0, 576, out, outStride);
    benchmark::DoNotOptimize(dst.data());
  }
  sws_freeContext(ctx);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SwscaleLanczos)->Args({352, 288})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One 1440-byte row of the vertical pass, per instruction set.
void BM_LanczosVerticalRow(benchmark::State& state) {
  using namespace brantel::vidora;
  const KernelIsa isa = static_cast<KernelIsa>(state.range(0));
  if (!KernelIsaSupported(isa)) return state.SkipWithError("not on this processor");
  state.SetLabel(KernelIsaName(isa));
  // Seven 720-pixel rows give the tap rows, so kLanczosTaps must be at most 7 for r[k] to stay
  // inside the buffer.
  const Bytes rows = Picture(720, 7);
  const std::uint8_t* r[kLanczosTaps];
  for (int k = 0; k < kLanczosTaps; ++k) r[k] = rows.data() + 1440 * k;
  std::int32_t w[kLanczosTaps];
  // Weights are taken 1024 table entries apart, starting at 7000: tap 0 reads 7000, tap 1 reads
  // 5976, tap 2 reads 4952.
  for (int k = 0; k < kLanczosTaps; ++k) w[k] = LanczosTable()[7000 - 1024 * k];
  Bytes out(1440);
  const auto fn = LanczosRowKernelsFor(isa).vertical;
  for (auto _ : state) {
    fn(out.data(), r, w, 1440);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the 1440 output bytes each call writes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 1440);
}
BENCHMARK(BM_LanczosVerticalRow)->Apply([](benchmark::internal::Benchmark* b) {
  // One run per instruction set; those the processor lacks are skipped at run time.
  for (KernelIsa isa : {KernelIsa::kPlain, KernelIsa::kSse2, KernelIsa::kAvx2}) b->Arg(static_cast<int>(isa));
});

// Reduces a 720-wide picture of the given height, 576 or 288 rows, into a 176 x 72 byte buffer.
void BM_MotionPicture(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const Bytes src = Picture(720, height);
  Bytes dst(176 * 72);
  for (auto _ : state) {
    DLL_ScaleYUVtoMotion(src.data(), 720, height, dst.data());
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_MotionPicture)->Arg(576)->Arg(288)->Unit(benchmark::kMicrosecond);

// The 720-wide frame reduction per instruction set (72 rows = one frame).
void BM_MotionRows720(benchmark::State& state) {
  using namespace brantel::vidora;
  const KernelIsa isa = static_cast<KernelIsa>(state.range(0));
  if (!KernelIsaSupported(isa)) return state.SkipWithError("not on this processor");
  state.SetLabel(KernelIsaName(isa));
  const Bytes src = Picture(720, 576);
  Bytes dst(176 * 72);
  const auto fn = MotionRowKernelsFor(isa).row720;
  for (auto _ : state) {
    // Output row y is built from source rows 8y to 8y + 7, so row 71 reads rows 568 to 575, the
    // last of the 576.
    for (int y = 0; y < 72; ++y) {
      const std::uint8_t* r[8];
      for (int i = 0; i < 8; ++i) r[i] = src.data() + 1440L * (8 * y + i);
      fn(dst.data() + 176 * y, r, true);
    }
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_MotionRows720)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
