// Entropy coding speed: writing and reading the items of one band of
// realistic wavelet coefficients (mostly zeros and small values, with rare
// large ones) for each coding, raw bit reading, and reading every band of a
// natural picture's wavelet image (the symbol decoding share of a full
// decode) and of a delta stream made of its bands.
#include <benchmark/benchmark.h>
#include <ondrel/encoder.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ondrel_core/band_items.h"
#include "delta_stream.h"
#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"
#include "picture_io.h"
#include "wavelet_field.h"

namespace {

using namespace brantel::ondrel;

// Laplacian-like coefficients: `zeroPercent` zeros, magnitudes falling off
// geometrically, bounded by the alphabet.
std::vector<int16_t> MakeBand(int width, int height, int zeroPercent, int maxMagnitude,
                              uint32_t seed) {
  // The fixed seed makes the band reproducible: BM_WriteBand and BM_ReadBand both pass seed 1, so
  // they code the same coefficients.
  std::mt19937 rng(seed);
  // With p = 0.25 the draw is k with probability 0.25 × 0.75^k, so after the +1 below a nonzero
  // magnitude is 1 a quarter of the time, 2 about 19% of the time, and so on, averaging 4.
  std::geometric_distribution<int> magnitude(0.25);
  std::vector<int16_t> band(static_cast<size_t>(width) * height);
  for (auto& c : band) {
    // Skipped entries keep the zero the vector was built with, so zeroPercent 70 leaves about 70%
    // of the band zero.
    if (static_cast<int>(rng() % 100) < zeroPercent) continue;
    int m = 1 + magnitude(rng);
    // About one nonzero coefficient in 200 is redrawn uniformly from 1 to maxMagnitude; these are
    // the rare large values.
    if (rng() % 200 == 0) m = 1 + static_cast<int>(rng() % static_cast<uint32_t>(maxMagnitude));
    // Clamps the geometric tail so that no magnitude exceeds what the alphabet can code.
    if (m > maxMagnitude) m = maxMagnitude;
    // One random bit picks the sign, so positive and negative values are equally likely.
    c = static_cast<int16_t>((rng() & 1) ? m : -m);
  }
  return band;
}

// One band case: its name becomes the benchmark label, and its coding, size and zero share feed
// MakeBand and the item writer and reader.
struct Setup {
  const char* name;
  BandCoding coding;
  int width, height, zeroPercent;
};

// state.range(0) indexes this table; DenseRange(0, 3) below registers one run for each of the four
// entries.
const Setup kSetups[] = {
    {"fine_B_180x144_z70", {Alphabet::kFine, TableId::kB, false}, 180, 144, 70},
    {"fine_C_180x288_z85", {Alphabet::kFine, TableId::kC, false}, 180, 288, 85},
    {"coarse_A_45x36_z20", {Alphabet::kCoarse, TableId::kA, false}, 45, 36, 20},
    {"delta_B_360x288_z95", {Alphabet::kFine, TableId::kB, true}, 360, 288, 95},
};

void BM_WriteBand(benchmark::State& state) {
  const Setup& s = kSetups[state.range(0)];
  // The coarse alphabet takes magnitudes up to 32767, while the fine one stops at
  // kFineMaxMagnitude.
  const int maxMag = s.coding.alphabet == Alphabet::kCoarse ? 32767 : kFineMaxMagnitude;
  const auto band = MakeBand(s.width, s.height, s.zeroPercent, maxMag, 1);
  // Allows 8 bytes per coefficient plus 64, giving the writer room to spare.
  std::vector<uint8_t> out(band.size() * 8 + 64);
  size_t bytes = 0;
  for (auto _ : state) {
    // A fresh writer on each pass writes from the start of out again, so each iteration codes the
    // whole band once.
    BitWriter w(out.data(), out.size());
    WriteBandItems(w, s.coding, band.data(), s.width, s.height, s.width);
    w.flush();
    bytes = w.bytesWritten();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(s.name);
  // An iteration-invariant rate multiplies the value by the iteration count and divides by the
  // time, which gives coefficients per second.
  state.counters["coeff/s"] = benchmark::Counter(static_cast<double>(band.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadBand(benchmark::State& state) {
  const Setup& s = kSetups[state.range(0)];
  const int maxMag = s.coding.alphabet == Alphabet::kCoarse ? 32767 : kFineMaxMagnitude;
  const auto band = MakeBand(s.width, s.height, s.zeroPercent, maxMag, 1);
  std::vector<uint8_t> stream(band.size() * 8 + 64);
  BitWriter w(stream.data(), stream.size());
  WriteBandItems(w, s.coding, band.data(), s.width, s.height, s.width);
  w.flush();
  // Trimmed to the written size so the reader sees only coded bytes.
  stream.resize(w.bytesWritten());
  std::vector<int16_t> out(band.size());
  for (auto _ : state) {
    // A new reader each pass restarts at the first byte of the same stream.
    BitReader r(stream.data(), stream.size());
    benchmark::DoNotOptimize(ReadBandItems(r, s.coding, out.data(), s.width, s.height, s.width));
    benchmark::ClobberMemory();
  }
  // out holds the last pass's decode. Comparing it with the generated band checks the round trip
  // after timing, without adding to the measured time.
  if (out != band) state.SkipWithError("round trip differs");
  state.SetLabel(s.name);
  state.counters["coeff/s"] = benchmark::Counter(static_cast<double>(band.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  // Each iteration reads the whole stream, so the bytes processed are iterations × stream size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_GetBits(benchmark::State& state) {
  std::vector<uint8_t> stream(1 << 16);
  std::mt19937 rng(5);
  for (auto& b : stream) b = static_cast<uint8_t>(rng() & 0x7F);  // no marker words
  for (auto _ : state) {
    BitReader r(stream.data(), stream.size());
    uint32_t sum = 0;
    // n cycles 1, 2, …, 13 and then back to 1 (13 % 13 + 1 = 1). Reading continues until the
    // reader reports it is no longer ok, and the sum keeps the reads from being optimised away.
    for (int n = 1; r.ok(); n = n % 13 + 1) sum += r.getBits(n);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// The bundled photograph's field as a full-width wavelet image of `bpp`
// bits per pixel.
std::vector<uint8_t> PictureStream(double bpp) {
  brantel::tool::YuvField f;
  std::string error;
  const std::string path = std::string(BRANTEL_SOURCE_DIR) + "/tests/fixtures/pictures/astronaut.png";
  // A missing or unreadable picture leaves nothing to measure, so the program exits rather than
  // skipping.
  if (!brantel::tool::ReadPictureField(path, {}, &f, &error)) {
    std::fprintf(stderr, "bench_entropy: %s\n", error.c_str());
    std::exit(1);
  }
  EncoderSettings settings;
  settings.bitsPerPixel = bpp;
  EncodedImage image;
  if (!brantel::tool::EncodeWaveletField(f, settings, &image, &error)) {
    std::fprintf(stderr, "bench_entropy: %s\n", error.c_str());
    std::exit(1);
  }
  return image.stream;
}

// Arg: bits per pixel × 10. All 42 segments into the Mallat planes, as a
// full-width decode reads them (the planes cleared first, as there).
void BM_ReadKeySegments(benchmark::State& state) {
  // The argument is tenths of a bit: 15 gives a 1.5 bits-per-pixel stream.
  const std::vector<uint8_t> stream = PictureStream(state.range(0) / 10.0);
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workAreaBytes + 8);
  uint8_t* base = WorkBase(work.data());
  const BandTargets targets = MallatTargets(g, base);
  uint16_t quant[kBandCount] = {};
  size_t used = 0;
  for (auto _ : state) {
    ClearPlanes(g, base);
    BitReader r(stream.data(), stream.size());
    ReadStreamHeader(r);
    // ReadKeySegments also fills quant with the stream's per-band values.
    ReadKeySegments(r, g, targets, KeyReadOptions{}, quant);
    used = r.bytesUsed();
    benchmark::ClobberMemory();
  }
  // If reading consumed less than half the stream, for example 4000 of 10000 bytes, it stopped
  // early, and the timing would not be for a full read.
  if (used * 2 < stream.size()) state.SkipWithError("the stream did not decode");
  state.counters["bytes"] = static_cast<double>(stream.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// The same bands as a delta stream (fine alphabet with the after-run code)
// read into the packed layout.
void BM_ReadDeltaBands(benchmark::State& state) {
  // The key stream is read once into the packed layout. Those bands are then written out as the
  // delta stream that the loop reads.
  const std::vector<uint8_t> key = PictureStream(state.range(0) / 10.0);
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize + 8);
  uint8_t* base = WorkBase(work.data());
  const BandTargets targets = PackedTargets(g, base);
  uint16_t quant[kBandCount] = {};
  BitReader kr(key.data(), key.size());
  ReadStreamHeader(kr);
  ReadKeySegments(kr, g, targets, KeyReadOptions{}, quant);
  std::vector<uint8_t> delta(MaxStreamBytes(g));
  BitWriter w(delta.data(), delta.size());
  WriteStreamHeader(w);
  // A failed write or an overflowed buffer would leave a truncated stream, so the run is skipped
  // instead of timed.
  if (!WriteDeltaBands(w, g, targets, false, quant) || w.overflowed()) {
    state.SkipWithError("the delta stream could not be written");
    return;
  }
  delta.resize(w.bytesWritten());
  for (auto _ : state) {
    // Clearing on every pass means each read lands in fresh planes, not on top of the previous
    // pass's values.
    ClearPlanes(g, base);
    BitReader r(delta.data(), delta.size());
    ReadStreamHeader(r);
    benchmark::DoNotOptimize(ReadDeltaBands(r, g, targets, false, true, quant));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = static_cast<double>(delta.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * delta.size()));
}

BENCHMARK(BM_ReadKeySegments)->ArgName("bpp10")->Arg(10)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDeltaBands)->ArgName("bpp10")->Arg(15)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteBand)->DenseRange(0, 3);
BENCHMARK(BM_ReadBand)->DenseRange(0, 3);
BENCHMARK(BM_GetBits);

}  // namespace

BENCHMARK_MAIN();
