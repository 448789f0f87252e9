// Speed of full decoding and of its stages: the inverse transform of a
// 720 x 288 field, the packed output, and WaveletDecompress end to end at
// the widths callers use.
#include <benchmark/benchmark.h>
#include <winapi/cpu.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"
#include "interleaved_timing.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"
#include "ondrel_core/output.h"
#include "synthesis.h"
#include "synthesis_picture.h"

namespace brantel::ondrel {
namespace {

// A key stream with the statistics of a real picture's bands: sparse,
// mostly small coefficients, denser towards the low band.
std::vector<uint8_t> MakeStream() {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize, 0);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  std::mt19937 rng(1);
  for (int i = 1; i < kBandCount; ++i) {
    const int density = 2 + BandLevel(i) * 8;  // percent nonzero
    for (size_t k = 0; k < g.bands[i].count(); ++k)
      if (static_cast<int>(rng() % 100) < density) t.at[i][k] = static_cast<int16_t>(static_cast<int>(rng() % 41) - 20);
  }
  std::vector<uint16_t> quant(kBandCount, 24);
  std::vector<uint8_t> out(MaxStreamBytes(g));
  unsigned long size = 0;
  Engine engine;
  engine.PartialCompress(work.data(), 720, 288, out.data(), &size, false, false, quant.data(), false);
  out.resize(size);
  return out;
}

void BM_Decompress(benchmark::State& state) {
  const std::vector<uint8_t> stream = MakeStream();
  const unsigned short width = static_cast<unsigned short>(state.range(0));
  std::vector<uint8_t> dst(1440 * 576);
  Engine engine;
  for (auto _ : state) {
    unsigned short w = width, h = width == 176 ? 144 : (width == 88 ? 72 : 288);
    benchmark::DoNotOptimize(engine.Decompress(stream.data(), stream.size(), 720, 288, dst.data(), &w, &h, false));
  }
  state.SetLabel(std::to_string(stream.size()) + " bytes");
}
BENCHMARK(BM_Decompress)->Arg(720)->Arg(360)->Arg(176)->Arg(88)->Unit(benchmark::kMicrosecond);

// Where a full-width decode spends its time, stage by stage, in one run:
// clearing the planes, reading the bands, the levels down to 1 of the three
// components, and the last stage (level 0 and the packed output, which run
// row by row together). Counters are microseconds per decode. Arg: 0 plain
// kernels, 1 this processor's.
void BM_DecodeStages(benchmark::State& state) {
  const std::vector<uint8_t> stream = MakeStream();
  const winapi::CpuFeatures cpu =
      state.range(0) ? winapi::GetCpuFeatures() : winapi::MaskCpuFeatures(winapi::GetCpuFeatures(), "plain");
  const SynthesisKernels& synthesis = SynthesisKernelsFor(brantel::BestKernelIsa(cpu));
  const PictureOutput output = OutputFor(ChromaRuleFor(cpu), OutputKernelsFor(brantel::BestKernelIsa(cpu)));
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workAreaBytes + PictureScratchBytes(g, false) + 64);
  std::vector<uint8_t> dst(1440 * 288);
  uint8_t* base = WorkBase(work.data());
  int16_t* planes[3];
  for (int c = 0; c < 3; ++c) planes[c] = reinterpret_cast<int16_t*>(base + g.planeOffset[c]);
  uint16_t quant[kBandCount];
  // Thread CPU time: the machine may be shared.
  auto now = bench::ThreadCpuSeconds;
  double seconds[4] = {};
  auto lap = [&](double& t) {
    const double n = now();
    const double s = n - t;
    t = n;
    return s;
  };
  int16_t* scratch = reinterpret_cast<int16_t*>(base + g.workAreaBytes);
  std::vector<int16_t> levelBuffer(LevelBufferSamples(g));
  for (auto _ : state) {
    double t = now();
    ClearBandRows(g, base, 3);
    seconds[0] += lap(t);
    BitReader r(stream.data(), stream.size());
    ReadStreamHeader(r);
    ReadKeySegments(r, g, MallatTargets(g, base), KeyReadOptions{false}, quant);
    seconds[1] += lap(t);
    int w = 0, h = 0;
    for (int c = 0; c < 3; ++c)
      SynthesizeLevels(g, c, planes[c], quant, scratch, synthesis, &w, &h, levelBuffer.data());
    seconds[2] += lap(t);
    // The levels are done again inside; their time is taken off.
    PictureRequest request;
    request.width = 720;
    request.rows = 288;
    request.dst = dst.data();
    request.dstStride = 1440;
    ClearBandRows(g, base, 3);
    BitReader again(stream.data(), stream.size());
    ReadStreamHeader(again);
    ReadKeySegments(again, g, MallatTargets(g, base), KeyReadOptions{false}, quant);
    lap(t);
    SynthesizePicture(g, planes, quant, request, scratch, synthesis, output);
    seconds[3] += lap(t);
    benchmark::DoNotOptimize(dst.data());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["clear_us"] = seconds[0] / n * 1e6;
  state.counters["read_us"] = seconds[1] / n * 1e6;
  state.counters["levels_us"] = seconds[2] / n * 1e6;
  state.counters["last_us"] = (seconds[3] - seconds[2]) / n * 1e6;
  state.counters["synth_out_us"] = seconds[3] / n * 1e6;
}
BENCHMARK(BM_DecodeStages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The kernels alone on data in the first-level cache: a 720-sample row, and
// 720 columns of a 288-row sequence (64 columns at a time, as the vertical
// passes run them). Counter: nanoseconds per output sample. Arg: 0 plain,
// 1 SSE2, 2 AVX2 (or the best set below it this processor runs).
const SynthesisKernels& KernelsOf(int64_t arg) {
  const brantel::KernelIsa isa = arg == 0 ? brantel::KernelIsa::kPlain
                                 : arg == 1 ? brantel::KernelIsa::kSse2
                                            : brantel::KernelIsa::kAvx2;
  return SynthesisKernelsFor(std::min(isa, brantel::BestKernelIsa(winapi::DetectCpuFeatures())));
}

void BM_Synth97Row(benchmark::State& state) {
  const SynthesisKernels& k = KernelsOf(state.range(0));
  const int n = 720;
  std::vector<int16_t> low(n / 2 + 16, 300), high(n / 2 + 16, -20), out(n);
  for (auto _ : state) {
    k.row(low.data() + 8, high.data() + 8, n, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ns_per_sample"] =
      benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Synth97Row)->Arg(0)->Arg(1)->Arg(2);

void BM_Synth97Columns(benchmark::State& state) {
  const SynthesisKernels& k = KernelsOf(state.range(0));
  const int rows = 288, lanes = 64;
  std::vector<int16_t> strip(lanes * (rows + 16), 50), out(lanes * rows);
  std::vector<const int16_t*> low(rows / 2 + 8), high(rows / 2 + 8);
  for (int i = 0; i < rows / 2 + 8; ++i) {
    low[i] = strip.data() + lanes * std::clamp(i - 4, 0, rows / 2 - 1);
    high[i] = strip.data() + lanes * (rows / 2 + std::clamp(i - 4, 0, rows / 2 - 1));
  }
  for (auto _ : state) {
    k.columns(low.data() + 4, high.data() + 4, rows, lanes, out.data(), lanes);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(rows) * lanes * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Synth97Columns)->Arg(0)->Arg(1)->Arg(2);

// 0: plain kernels, 1: the kernels this processor gets.
void BM_InverseTransformLuma(benchmark::State& state) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<int16_t> plane(static_cast<size_t>(g.planeWidth[0]) * g.planeHeight);
  std::vector<int16_t> scratch(SynthesisScratchBytes(LongestSynthesis(g, false)) / 2);
  std::mt19937 rng(2);
  std::vector<uint16_t> quant(kBandCount, 24);
  std::vector<int16_t> source(plane.size());
  for (int16_t& v : source) v = static_cast<int16_t>(static_cast<int>(rng() % 41) - 20);
  const SynthesisKernels& kernels = state.range(0) ? Synthesis() : SynthesisKernelsFor(brantel::KernelIsa::kPlain);
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), plane.begin());
    InverseTransformComponent(g, 0, plane.data(), quant.data(), false, scratch.data(), kernels);
    benchmark::DoNotOptimize(plane.data());
  }
}
BENCHMARK(BM_InverseTransformLuma)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PackOutput(benchmark::State& state) {
  std::vector<int16_t> y(728 * 288, 100), u(368 * 288, -20), v(368 * 288, 40);
  std::vector<uint8_t> dst(1440 * 288);
  // 0: the plain C row, 1: SSE2, 2: AVX2 (the streaming rule's kernels).
  const brantel::KernelIsa isas[] = {brantel::KernelIsa::kPlain, brantel::KernelIsa::kSse2, brantel::KernelIsa::kAvx2};
  const brantel::KernelIsa isa = isas[state.range(0)];
  if (isa > brantel::ProcessKernelIsa()) {
    state.SkipWithError("the set is not available");
    return;
  }
  const PictureOutput k = OutputFor(ChromaRule::kStreaming, OutputKernelsFor(isa));
  for (auto _ : state) {
    WritePackedPicture(y.data(), 728, u.data(), v.data(), 368, 720, 288, dst.data(), 1440, k);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_PackOutput)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brantel::ondrel

// main() comes from bench_entropy.cc: every bench_*.cc here joins one program.
