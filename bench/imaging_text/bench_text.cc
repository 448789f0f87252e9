// Text stamping per line: one 40-character line into a 720 x 576 picture,
// packed and planar, and the zone rows per instruction set.
#include <benchmark/benchmark.h>

#include <vector>

#include "text/zone_rows.h"
#include "vidora/font.h"
#include "vidora/text.h"

namespace {

using brantel::KernelIsa;
using brantel::KernelIsaName;
using brantel::KernelIsaSupported;

constexpr char kLine[] = "Camera 12  2026-12-12 16:05:33  Gate N";

// Stamps the line into a mid-grey (128) 720 x 576 UYVY picture inside the rectangle from (16, 500)
// to (704, 560), with the argument used as both scale factors.
void BM_DrawTextPacked(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> picture(1440 * 576, 128);
  RECT rect{16, 500, 704, 560};
  for (auto _ : state) {
    // The picture is not restored between calls, so each call draws over the text of the one
    // before.
    DLL_DrawTextInverted(picture.data(), 720, 576, 1440, kLine, 0, &rect, scale, scale);
    benchmark::DoNotOptimize(picture.data());
  }
}
BENCHMARK(BM_DrawTextPacked)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_DrawTextPlanar(benchmark::State& state) {
  // Planar 4:2:0 layout: a 720 x 576 luma plane with 720-byte rows and two 360 x 288 chroma
  // planes.
  std::vector<std::uint8_t> Y(720 * 576, 100), U(360 * 288, 128), V(360 * 288, 128);
  RECT rect{16, 500, 704, 560};
  for (auto _ : state) {
    DLL_DrawTextPlanar(Y.data(), U.data(), V.data(), 720, 576, 720, kLine, 0, &rect);
    benchmark::DoNotOptimize(Y.data());
  }
}
BENCHMARK(BM_DrawTextPlanar)->Unit(benchmark::kMicrosecond);

void BM_ZoneRowUyvy(benchmark::State& state) {
  using namespace brantel::vidora;
  const KernelIsa isa = static_cast<KernelIsa>(state.range(0));
  if (!KernelIsaSupported(isa)) return state.SkipWithError("not on this processor");
  state.SetLabel(KernelIsaName(isa));
  // The zone is set up and rendered once, before timing, so only the row kernel is measured.
  SetupTextZone(nullptr, 720, 576, 1);
  const std::uint16_t* zone = RenderTextZone(kLine, 0, 1, 1);
  // Each 16-bit entry starts as two 0x80 bytes.
  std::vector<std::uint16_t> row(720, 0x8080);
  const auto fn = ZoneRowKernelsFor(isa).uyvy;
  for (auto _ : state) {
    // Applies nine zone rows, 720 entries apart, to the same output row, reading zone entries 0 to
    // 6479.
    for (int r = 0; r < 9; ++r) fn(row.data(), zone + 720 * r, 720);
    benchmark::DoNotOptimize(row.data());
  }
}
// One run per instruction set; those the processor lacks are skipped at run time.
BENCHMARK(BM_ZoneRowUyvy)->Apply([](benchmark::internal::Benchmark* b) {
  for (KernelIsa isa : {KernelIsa::kPlain, KernelIsa::kSse2, KernelIsa::kAvx2}) b->Arg(static_cast<int>(isa));
});

}  // namespace
