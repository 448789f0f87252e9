// The library's own wavelet decoding: ConvertWL2YUV of a 720 x 288 wavelet
// image of the moving test scene at the widths callers use, and
// ConvertWL2YUV2 into its rows of a 720 x 576 frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "moving_pictures.h"
#include "quillet/wavelet_utils.h"

namespace {

std::vector<unsigned char>& Image() {
  static std::vector<unsigned char> image = brantel::quillet::testing::MakeMovingFrame(3).wavelet;
  return image;
}

// Arg: requested width (the height follows: 288, or a quarter field).
void BM_ConvertWL2YUV(benchmark::State& state) {
  std::vector<unsigned char>& image = Image();
  std::vector<unsigned char> out(720 * 576 * 2);
  const auto width = static_cast<unsigned short>(state.range(0));
  for (auto _ : state) {
    unsigned short w = width, h = width >= 360 ? 288 : 144;
    benchmark::DoNotOptimize(ConvertWL2YUV(image.data(), image.size(), 720, 288, out.data(), w, h, false));
  }
}
BENCHMARK(BM_ConvertWL2YUV)->Arg(720)->Arg(360)->Arg(176)->Unit(benchmark::kMicrosecond);

void BM_ConvertWL2YUV2(benchmark::State& state) {
  std::vector<unsigned char>& image = Image();
  std::vector<unsigned char> frame(720 * 576 * 2);
  int first = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ConvertWL2YUV2(image.data(), static_cast<int>(image.size()), frame.data(), &first, 0, false));
}
BENCHMARK(BM_ConvertWL2YUV2)->Unit(benchmark::kMicrosecond);

}  // namespace
