// Per-frame filters at 720 x 576 and 1920 x 1080: each kernel family on every
// instruction set this processor has, the public functions with the kernels
// chosen at start-up, and a memory copy of the same bytes as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/kernel_isa.h"
#include "filters/brightness_kernels.h"
#include "filters/contrast_kernels.h"
#include "filters/sharpen_kernels.h"
#include "mask/blend_kernels.h"
#include "mask/mosaic_kernels.h"
#include "timed_jobs.h"
#include "vidora/filters.h"
#include "vidora/mask.h"

namespace {

using namespace brantel::vidora;
using brantel::KernelIsa;
using brantel::KernelIsaName;
using brantel::KernelIsaSupported;
using brantel::ProcessKernelIsa;
using Bytes = std::vector<std::uint8_t>;

struct Frame {
  int width, height;
};
// Indexed by state.range(0): 0 is 720 x 576, 1 is 1920 x 1080.
constexpr Frame kFrames[] = {{720, 576}, {1920, 1080}};

// Seed 1 is fixed, so every call with the same n returns the same bytes.
Bytes RandomBytes(std::size_t n) {
  std::mt19937 rng(1);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

Frame FrameOf(const benchmark::State& state) { return kFrames[state.range(0)]; }
// range(1) is the ISA in the kernel rows; BM_PublicFilters uses it as a filter index instead.
KernelIsa IsaOf(const benchmark::State& state) { return static_cast<KernelIsa>(state.range(1)); }

bool SkipUnsupported(benchmark::State& state) {
  if (KernelIsaSupported(IsaOf(state))) return false;
  state.SkipWithError("instruction set not available");
  return true;
}

// Counts bytesPerFrame once per iteration and labels the row with its size and ISA name.
void Label(benchmark::State& state, std::size_t bytesPerFrame) {
  const Frame f = FrameOf(state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesPerFrame));
  state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height) + " " + KernelIsaName(IsaOf(state)));
}

// The yardsticks: a memory copy that touches as many bytes as the job.
// BM_CopyUyvyFrame reads and writes one UYVY frame (the filters);
// BM_CopyDeinterlaceBytes reads and writes one and a half frames, as many
// bytes as the deinterlacer touches (four fields read, one frame written).
struct FrameCopy {
  Bytes src, dst;
  // frames * 2 * width * height bytes: 720 x 576 at 1.5 frames gives 1,244,160.
  FrameCopy(Frame f, double frames)
      : src(RandomBytes(static_cast<std::size_t>(frames * 2.0 * f.width * f.height))), dst(src.size()) {}
  void Run() {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::ClobberMemory();
  }
};

void CopyBytes(benchmark::State& state, double frames) {
  FrameCopy copy(FrameOf(state), frames);
  for (auto _ : state) copy.Run();
  Label(state, copy.src.size());
}
void BM_CopyUyvyFrame(benchmark::State& state) { CopyBytes(state, 1.0); }
void BM_CopyDeinterlaceBytes(benchmark::State& state) { CopyBytes(state, 1.5); }

void BM_BrightnessUyvy(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  // A UYVY frame, 2 bytes per pixel.
  const int n = 2 * f.width * f.height;
  Bytes p = RandomBytes(n);
  const BrightnessKernels& k = BrightnessKernelsFor(IsaOf(state));
  for (auto _ : state) {
    k.add(p.data(), n, 0, 40);
    // DoNotOptimize on the buffer pointer keeps the kernel's work from being discarded.
    benchmark::DoNotOptimize(p.data());
  }
  Label(state, n);
}

void BM_ContrastUyvy(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  const int n = 2 * f.width * f.height;
  Bytes p = RandomBytes(n);
  const ContrastKernels& k = ContrastKernelsFor(IsaOf(state));
  for (auto _ : state) {
    k.words(p.data(), n, 300);
    benchmark::DoNotOptimize(p.data());
  }
  Label(state, n);
}

void BM_BrightnessContrastPlanar(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  // One byte per pixel, a single plane.
  const int n = f.width * f.height;
  Bytes p = RandomBytes(n);
  const ContrastKernels& k = ContrastKernelsFor(IsaOf(state));
  for (auto _ : state) {
    k.brightBytes(p.data(), n, 20, 300);
    benchmark::DoNotOptimize(p.data());
  }
  Label(state, n);
}

// Rows 1..height-2, pixels 4..width-5, source to destination.
void BM_SharpenUyvy(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  const long row = 2L * f.width;
  Bytes src = RandomBytes(row * f.height), dst(row * f.height);
  const SharpenKernels& k = SharpenKernelsFor(IsaOf(state));
  // The weights are worked out once, outside the timed loop.
  const SharpenWeights w = SharpenWeightsFor(60);
  for (auto _ : state) {
    for (int y = 1; y < f.height - 1; ++y) {
      const std::uint8_t* cur = src.data() + y * row;
      // cur - row and cur + row stay inside src because y starts at 1 and stops before height - 1.
      k.uyvy(cur - row, cur, cur + row, dst.data() + y * row, 4, f.width - 4, w);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  Label(state, src.size());
}

void BM_SharpenPlanar(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  const long row = f.width;
  Bytes src = RandomBytes(row * f.height), dst(row * f.height);
  const SharpenKernels& k = SharpenKernelsFor(IsaOf(state));
  const SharpenWeights w = SharpenWeightsFor(60);
  for (auto _ : state) {
    for (int y = 1; y < f.height - 1; ++y) {
      const std::uint8_t* cur = src.data() + y * row;
      k.planar(cur - row, cur, cur + row, dst.data() + y * row, 4, f.width - 4, w);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  Label(state, src.size());
}

// The same rows through the plane kernels, which form each row's horizontal
// averages once for the three output rows they feed.
template <bool Uyvy>
void BM_SharpenPlane(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  const long row = (Uyvy ? 2L : 1L) * f.width;
  Bytes src = RandomBytes(row * f.height), dst(row * f.height);
  const SharpenKernels& k = SharpenKernelsFor(IsaOf(state));
  const SharpenWeights w = SharpenWeightsFor(60);
  for (auto _ : state) {
    (Uyvy ? k.uyvyPlane : k.planarPlane)(src.data(), dst.data(), row, 1, f.height - 1, 4, f.width - 4, w);
    benchmark::DoNotOptimize(dst.data());
  }
  Label(state, src.size());
}

// The whole frame as one privacy rectangle: 16-pixel blocks (8 for fine).
template <bool Tree>
void BM_MosaicUyvy(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  const long row = 2L * f.width;
  Bytes p = RandomBytes(row * f.height);
  const MosaicKernels& k = MosaicKernelsFor(IsaOf(state));
  const int index = state.range(2);
  // MosaicArgs passes index 1 or 2, so d is 8 or 16.
  const int d = 4 << index;
  const MosaicBlockFn fn = Tree ? k.tree[index] : k.mean[index];
  for (auto _ : state) {
    // Only whole blocks are processed: at 1920 x 1080 with d = 16, 67 block rows cover 1,072 lines
    // and the last 8 are untouched; 576 and the widths divide evenly.
    for (int by = 0; by + d <= f.height; by += d)
      for (int bx = 0; bx + d <= f.width; bx += d) fn(p.data() + by * row + 2L * bx, row);
    benchmark::DoNotOptimize(p.data());
  }
  Label(state, p.size());
  // Replaces the label set by Label so that it includes the block size.
  state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height) + " " + KernelIsaName(IsaOf(state)) +
                 " d=" + std::to_string(d));
}

void BM_BlendRows(benchmark::State& state) {
  if (SkipUnsupported(state)) return;
  const Frame f = FrameOf(state);
  // Four bytes per pair, so the buffer holds 2 * width * height bytes for even widths.
  const int pairs = f.width / 2;
  Bytes p = RandomBytes(4L * pairs * f.height);
  std::vector<std::uint32_t> t(pairs, 0x40804080u), keep(pairs, 0), blend(pairs, 0xFFFFFFFFu);
  // Every fifth entry of keep is all ones and the rest zero, so each row mixes both cases.
  for (int i = 0; i < pairs; i += 5) keep[i] = 0xFFFFFFFFu;
  const BlendKernels& k = BlendKernelsFor(IsaOf(state));
  for (auto _ : state) {
    for (int y = 0; y < f.height; ++y) k.round(p.data() + 4L * pairs * y, t.data(), keep.data(), blend.data(), pairs);
    benchmark::DoNotOptimize(p.data());
  }
  Label(state, p.size());
}

// The public functions, with the kernels chosen at start-up, each on a
// random UYVY frame (sharpening into a second one).
const char* const kPublicFilters[] = {"BrightnessFilter", "ContrastFilter", "SharpenFilter", "DLL_PrivacyMask",
                                      "ApplyViewMask"};

struct PublicFilterFrame {
  Frame f;
  Bytes p, work;
  // 22 x 18 entries, the grid dimensions passed to ApplyViewMask.
  std::vector<unsigned int> mask = std::vector<unsigned int>(22 * 18, 0xFF800080u);
  RECT all;
  explicit PublicFilterFrame(Frame frame)
      : f(frame), p(RandomBytes(2UL * f.width * f.height)), work(p.size()), all{0, 0, f.width, f.height} {}

  void Run(int which) {
    // Indices 0..3 select one filter each; any other value runs ApplyViewMask.
    switch (which) {
      case 0: BrightnessFilter(p.data(), f.width, f.height, 30); break;
      case 1: ContrastFilter(p.data(), f.width, f.height, 20); break;
      case 2: SharpenFilter(p.data(), f.width, f.height, work.data(), 60); break;
      case 3: DLL_PrivacyMask(p.data(), f.width, f.height, &all, false, false); break;
      default:
        ApplyViewMask(reinterpret_cast<unsigned short*>(p.data()), f.width, f.height, mask.data(), 22, 18);
        break;
    }
  }
};

void BM_PublicFilters(benchmark::State& state) {
  // Here range(1) selects the filter; the label shows the ISA chosen for the process instead.
  const int which = state.range(1);
  PublicFilterFrame frame(FrameOf(state));
  for (auto _ : state) {
    frame.Run(which);
    benchmark::DoNotOptimize(frame.p.data());
  }
  const Frame f = frame.f;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.p.size()));
  state.SetLabel(std::to_string(f.width) + "x" + std::to_string(f.height) + " " + kPublicFilters[which] + " (" +
                 KernelIsaName(ProcessKernelIsa()) + ")");
}

// The target table's jobs: the public filters and the copies they are set
// beside ("CopyUyvyFrame/720x576", "CopyDeinterlaceBytes/720x576").
int RegisterTimedJobs() {
  for (const Frame f : kFrames) {
    const std::string size = std::to_string(f.width) + "x" + std::to_string(f.height);
    // Only indices 0..3 become timed jobs; ApplyViewMask (index 4) does not.
    for (int which = 0; which < 4; ++which)
      bench::RegisterTimedJob(std::string(kPublicFilters[which]) + "/" + size, [f, which] {
        auto frame = std::make_shared<PublicFilterFrame>(f);
        return bench::TimedJob([frame, which] { frame->Run(which); });
      });
    for (const auto& [name, frames] : {std::pair{"CopyUyvyFrame/", 1.0}, std::pair{"CopyDeinterlaceBytes/", 1.5}})
      bench::RegisterTimedJob(name + size, [f, frames = frames] {
        auto copy = std::make_shared<FrameCopy>(f, frames);
        return bench::TimedJob([copy] { copy->Run(); });
      });
  }
  return 0;
}
// Runs during static initialisation, so the jobs exist before main starts.
const int timedJobsRegistered = RegisterTimedJobs();

void FrameArgs(benchmark::internal::Benchmark* b) {
  // The second argument is 0 because these rows use no ISA.
  for (int frame = 0; frame < 2; ++frame) b->Args({frame, 0});
}
void FrameIsaArgs(benchmark::internal::Benchmark* b) {
  // Rows for ISAs the processor lacks are skipped when they run.
  for (int frame = 0; frame < 2; ++frame)
    for (KernelIsa isa : {KernelIsa::kPlain, KernelIsa::kSse2, KernelIsa::kAvx2})
      b->Args({frame, static_cast<int>(isa)});
}
// Mosaic rows cover plain and SSE2 only, each with block index 1 and 2.
void MosaicArgs(benchmark::internal::Benchmark* b) {
  for (int frame = 0; frame < 2; ++frame)
    for (KernelIsa isa : {KernelIsa::kPlain, KernelIsa::kSse2})
      for (int index : {1, 2}) b->Args({frame, static_cast<int>(isa), index});
}
// Filter indices 0..4, so ApplyViewMask is timed here.
void PublicArgs(benchmark::internal::Benchmark* b) {
  for (int frame = 0; frame < 2; ++frame)
    for (int which = 0; which < 5; ++which) b->Args({frame, which});
}

BENCHMARK(BM_CopyUyvyFrame)->Apply(FrameArgs);
BENCHMARK(BM_CopyDeinterlaceBytes)->Apply(FrameArgs);
BENCHMARK(BM_BrightnessUyvy)->Apply(FrameIsaArgs);
BENCHMARK(BM_ContrastUyvy)->Apply(FrameIsaArgs);
BENCHMARK(BM_BrightnessContrastPlanar)->Apply(FrameIsaArgs);
BENCHMARK(BM_SharpenUyvy)->Apply(FrameIsaArgs);
BENCHMARK(BM_SharpenPlanar)->Apply(FrameIsaArgs);
// Name gives each template instantiation its own row name.
BENCHMARK(BM_SharpenPlane<true>)->Name("BM_SharpenUyvyPlane")->Apply(FrameIsaArgs);
BENCHMARK(BM_SharpenPlane<false>)->Name("BM_SharpenPlanarPlane")->Apply(FrameIsaArgs);
BENCHMARK(BM_MosaicUyvy<true>)->Name("BM_MosaicTreeUyvy")->Apply(MosaicArgs);
BENCHMARK(BM_MosaicUyvy<false>)->Name("BM_MosaicMeanUyvy")->Apply(MosaicArgs);
BENCHMARK(BM_BlendRows)->Apply(FrameIsaArgs);
BENCHMARK(BM_PublicFilters)->Apply(PublicArgs);

}  // namespace

// The imaging benchmark program's main() and its target table are in
// bench_targets.cc (all bench_*.cc files of this folder form one program).
