// Speed of full decoding and of its stages: the inverse transform of a
// 720 x 288 field, the packed output, and WaveletDecompress end to end at
// the widths callers use.
#include <benchmark/benchmark.h>
#include <winapi/cpu.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine.h"
#include "geometry.h"
#include "output.h"
#include "synthesis.h"

namespace ondrel {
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

// 0: plain kernels, 1: the kernels this processor gets.
void BM_InverseTransformLuma(benchmark::State& state) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<int16_t> plane(static_cast<size_t>(g.planeWidth[0]) * g.planeHeight);
  std::vector<int16_t> scratch(SynthesisScratchBytes(LongestSynthesis(g, false)) / 2);
  std::mt19937 rng(2);
  std::vector<uint16_t> quant(kBandCount, 24);
  std::vector<int16_t> source(plane.size());
  for (int16_t& v : source) v = static_cast<int16_t>(static_cast<int>(rng() % 41) - 20);
  const SynthesisKernels kernels =
      state.range(0) ? ChooseSynthesisKernels(winapi::GetCpuFeatures()) : SynthesisKernels{};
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
  // 0: the plain C row, 1: the kernel this processor gets.
  OutputKernels k = ChooseOutputKernels(winapi::GetCpuFeatures());
  if (state.range(0) == 0) k.packRow = k.rule == ChromaRule::kStreaming ? PackUyvyRowStreaming_C : PackUyvyRowPlain_C;
  for (auto _ : state) {
    WritePackedPicture(y.data(), 728, u.data(), v.data(), 368, 720, 288, dst.data(), 1440, k);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_PackOutput)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ondrel

// main() comes from bench_entropy.cc: every bench_*.cc here joins one program.
