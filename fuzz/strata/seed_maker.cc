// Writes the seed corpora of the Strata fuzz targets (fuzz/seeds/strata_*/):
// short streams of sparse key and delta frames made with the engine's own
// writer, in the input layout of each target. Not part of the build; run it
// from the source root after building strata_test_support, e.g.
//   g++ -std=c++20 -O1 -Itests/strata -Iwavelet -Iwavelet/include -Icompat/win32/include \
//     fuzz/strata/seed_maker.cc build-strata/lib/libstrata_test_support.a \
//     build-strata/lib/libondrel_internal.a -Lbuild-strata/lib -lwinapi \
//     -Wl,-rpath,$PWD/build-strata/lib -o /tmp/strata_seed_maker
//   /tmp/strata_seed_maker fuzz/seeds
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "strata_test_support.h"

namespace {

using namespace strata_test;
using Bytes = std::vector<std::uint8_t>;

// One sample value set at (x, y) of a band before the bands are coded.
struct Coefficient {
  int band, x, y, value;
};

// Starts from all-zero bands, so only the listed samples are nonzero; a sample whose position At
// rejects is dropped.
Bytes Frame(int fieldHeight, int width, bool key, bool lumaOnly, bool quant, const std::vector<Coefficient>& cs,
            int quality, std::uint32_t counter) {
  Bands b = EmptyBands(fieldHeight, width);
  for (const Coefficient& c : cs)
    if (std::int16_t* at = b.At(c.band, c.x, c.y)) *at = static_cast<std::int16_t>(c.value);
  std::vector<std::uint16_t> q;
  // One quantiser per band for all 42 bands, 5 for band 0 up to 46 for band 41.
  for (int band = 0; band < 42; ++band) q.push_back(static_cast<std::uint16_t>(5 + band));
  const unsigned code = width == 360 ? 0x04 : 0x08;
  // A 360-wide key frame gives 0x04 | 0x03 = 0x07; a 176-wide luma-only delta without quantisers
  // gives 0x08 | 0x40 = 0x48.
  const unsigned flags = code | (key ? 0x03 : (quant ? 0x01 : 0)) | (lumaOnly ? 0x40 : 0);
  // The quantiser table is passed only to key frames and to deltas that set the 0x01 flag.
  return MakeStrataFrame(CodeStream(b, fieldHeight, width, !key, key || quant ? q.data() : nullptr, lumaOnly),
                         quality, flags, counter);
}

// The layout fuzz_decode reads: the option byte, then each frame after its length, low byte first.
Bytes Stream(std::uint8_t options, const std::vector<Bytes>& frames) {
  Bytes out{options};
  for (const Bytes& f : frames) {
    out.push_back(static_cast<std::uint8_t>(f.size()));
    out.push_back(static_cast<std::uint8_t>(f.size() >> 8));
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
  // The directory is created first so the file can be opened in a fresh seed tree.
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
}

// A key frame with counter 0 followed by three deltas with counters 1 to 3; only the second delta
// carries quantisers.
std::vector<Bytes> Sequence(int fieldHeight, int width, bool lumaOnly, int quality) {
  return {Frame(fieldHeight, width, true, lumaOnly, true, {{39, 0, 0, 60}, {36, 2, 1, -9}, {40, 1, 1, 7}, {24, 3, 3, 5}},
                quality, 0),
          Frame(fieldHeight, width, false, lumaOnly, false, {{39, 0, 0, 2}, {24, 3, 3, -1}}, quality, 1),
          Frame(fieldHeight, width, false, lumaOnly, true, {{36, 2, 1, 3}, {41, 0, 0, -4}, {12, 5, 5, 1}}, quality, 2),
          Frame(fieldHeight, width, false, lumaOnly, false, {{15, 1, 0, 1}}, quality, 3)};
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "fuzz/seeds";
  const auto decode = root / "strata_decode";
  // The option bytes follow fuzz_decode's bits: 0x08 writes images, 0x09 also picks the 176-wide
  // decoder, 0x0E means NTSC with TargetWidth 176 and images, and 0x00 decodes without writing
  // images.
  Write(decode, "pal_360_images", Stream(0x08, Sequence(288, 360, false, 3)));
  Write(decode, "pal_360_reference_only", Stream(0x00, Sequence(288, 360, false, 6)));
  Write(decode, "pal_176_images", Stream(0x09, Sequence(288, 176, false, 1)));
  Write(decode, "ntsc_360_target_176", Stream(0x0E, Sequence(243, 360, false, 4)));
  Write(decode, "pal_360_luma_only", Stream(0x08, Sequence(288, 360, true, 2)));

  const auto blocks = root / "strata_empty_blocks";
  // Nonzero only where (x + y + band) is a multiple of 23, with the value band % 5 - 2, so band 3
  // gets 1 and band 2 gets 0.
  const Bytes image = MakeWaveletImage(
      [](int band, int x, int y, int) { return (x + y + band) % 23 == 0 ? (band % 5) - 2 : 0; }, 0, {288, 360, false, {}});
  const Bytes image720 = MakeWaveletImage(
      [](int band, int x, int y, int) { return (x * 3 + y + band) % 97 == 0 ? 3 : 0; }, 0, {243, 720, false, {}});
  // Band b is bit b % 8 of byte b / 8, so some flags bands 0 and 6 (0x41), 20 (0x10), 31 (0x80)
  // and 41 (0x02). none lets the target check for an exact copy.
  Bytes none(6, 0), some{0x41, 0x00, 0x10, 0x80, 0x00, 0x02}, all(6, 0xFF);
  for (const auto& [name, flags, img] : {std::tuple{"pal_360_none", none, image}, std::tuple{"pal_360_some", some, image},
                                         std::tuple{"ntsc_720_all", all, image720}}) {
    // Each seed is its 6 flag bytes followed by the image.
    Bytes seed = flags;
    seed.insert(seed.end(), img.begin(), img.end());
    Write(blocks, name, seed);
  }
  std::printf("seeds written under %s\n", root.c_str());
  return 0;
}
