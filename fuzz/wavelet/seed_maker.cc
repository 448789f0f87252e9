// Writes the seed corpora of the engine fuzz targets (fuzz/seeds/<target>/):
// key and delta streams made by the engine's own writer from sparse random
// coefficient bands, each prefixed with the option byte of fuzz_options.h.
// Not part of the build; run it from the source root after building
// ondrel_internal, e.g.
//   g++ -std=c++20 -O1 -Iwavelet -Iwavelet/include -Icompat/win32/include \
//     fuzz/wavelet/seed_maker.cc build-bits/lib/libondrel_internal.a \
//     -Lbuild-bits/lib -lwinapi -Wl,-rpath,$PWD/build-bits/lib -o /tmp/seed_maker
//   /tmp/seed_maker fuzz/seeds
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ondrel_core/band_items.h"
#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"

namespace {

using namespace brantel::ondrel;

// Fills the packed bands of the work buffer with sparse values that the
// stream kind can code (key: each band's own alphabet; delta: fine).
void FillBands(const Geometry& g, std::vector<uint8_t>& work, bool delta, double density, uint32_t seed) {
  std::mt19937 rng(seed);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  for (int band = 0; band < kBandCount; ++band) {
    if (t.at[band] == nullptr) continue;
    const Band& b = g.bands[band];
    const bool coarse = !delta && KeyBandAlphabet(band) == Alphabet::kCoarse;
    for (int i = 0; i < b.width * b.height; ++i) {
      if (std::uniform_real_distribution<double>(0, 1)(rng) >= density) continue;
      int m = 1 + static_cast<int>(rng() % 8);
      if (rng() % 16 == 0) m = 1 + static_cast<int>(rng() % (coarse ? 32767u : 8736u));
      t.at[band][i] = static_cast<int16_t>((rng() & 1) ? m : -m);
    }
  }
}

void Save(const std::filesystem::path& dir, const std::string& name, uint8_t option,
          const std::vector<uint8_t>& stream, size_t bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream f(dir / name, std::ios::binary);
  f.put(static_cast<char>(option));
  f.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(bytes));
  std::printf("%s/%s: %zu bytes\n", dir.c_str(), name.c_str(), bytes + 1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "fuzz/seeds";
  Engine engine;
  struct Seed {
    const char* name;
    uint8_t option;  // fuzz_options.h
    bool delta;
    double density;
  };
  const Seed seeds[] = {
      {"pal_720", 0x00, false, 0.004},       {"ntsc_720", 0x01, false, 0.004},
      {"pal_360_luma", 0x0A, false, 0.01},   {"pal_176_double", 0x14, false, 0.02},
      {"ntsc_88", 0x07, false, 0.05},        {"pal_720_inplace", 0x20, false, 0.004},
      {"delta_pal_720_q", 0x10, true, 0.004}, {"delta_ntsc_360", 0x03, true, 0.01},
      {"delta_pal_176_luma_q", 0x1C, true, 0.03},
  };
  uint32_t n = 1;
  for (const Seed& s : seeds) {
    const bool ntsc = s.option & 1;
    const int height = ntsc ? 243 : 288;
    static constexpr unsigned short kWidths[] = {720, 360, 176, 88};
    const unsigned short width = kWidths[(s.option >> 1) & 3];
    const bool luma = (s.option >> 3) & 1;
    const Geometry g = ComputeGeometry(720, height, ChooseScale(720, height, MapRequestedWidth(width)).level);
    std::vector<uint8_t> work(g.workSize, 0);
    FillBands(g, work, s.delta, s.density, n++);
    uint16_t quant[kBandCount];
    for (int i = 0; i < kBandCount; ++i) quant[i] = static_cast<uint16_t>(4 + (i * 37) % 300);
    const bool withQuant = !s.delta || (s.option & 0x10);
    std::vector<uint8_t> stream(MaxStreamBytes(g));
    unsigned long bytes = 0;
    if (engine.PartialCompress(work.data(), width, height, stream.data(), &bytes, ntsc, s.delta,
                               withQuant ? quant : nullptr, luma) != 0) {
      std::fprintf(stderr, "%s: compression failed\n", s.name);
      return 1;
    }
    if (s.delta) {
      Save(root / "wavelet_partial_delta", s.name, s.option, stream, bytes);
    } else {
      Save(root / "wavelet_decompress", s.name, s.option, stream, bytes);
      Save(root / "wavelet_partial_key", s.name, s.option, stream, bytes);
    }
  }
  return 0;
}
