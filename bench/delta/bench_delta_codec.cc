// Delta encoding and decoding per frame of a moving scene at 720 x 288 and
// 360 x 288.
#include <benchmark/benchmark.h>

#include <vector>

#include "moving_pictures.h"
#include "quillet/delta_codec.h"

namespace {

// The sequence length; both benchmarks step through these frames in a loop and start again at the
// first after the last.
constexpr int kFrames = 40;
// The same period is given to the encoder and, in BM_DeltaDecode, to the decoder that reads that
// encoder's stream.
constexpr int kPeriod = 25;

struct Sequence {
  std::vector<std::vector<unsigned char>> pictures;
  std::vector<std::vector<unsigned char>> wavelets;
};

// The moving frames are built once, on the first call, and each width's packed pictures on its
// first request; any width other than 720 selects the at360 cache, and the height takes no part in
// that choice.
const Sequence& SequenceAt(int width, int height) {
  static std::vector<brantel::quillet::testing::MovingFrame> frames = [] {
    std::vector<brantel::quillet::testing::MovingFrame> f;
    for (int i = 0; i < kFrames; ++i) f.push_back(brantel::quillet::testing::MakeMovingFrame(i));
    return f;
  }();
  static Sequence at720, at360;
  Sequence& s = width == 720 ? at720 : at360;
  // Filled only while empty, so later calls return the cached pictures; the wavelets are taken
  // from the frames unchanged, whatever the width.
  if (s.pictures.empty())
    for (auto& f : frames) {
      s.pictures.push_back(brantel::quillet::testing::PackedAt(f, width, height));
      s.wavelets.push_back(f.wavelet);
    }
  return s;
}

void BM_DeltaEncode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = 288;
  const Sequence& s = SequenceAt(width, height);
  // The encoder is handed pointers into these local copies, not into the shared static cache.
  auto pictures = s.pictures;
  auto wavelets = s.wavelets;
  DeltaEncoder encoder(width, height, kPeriod);
  // One 4,000,000-byte buffer serves every frame: each loop wraps it in a fresh OutputVideoBuffer,
  // so a frame's bytes overwrite the previous one's.
  std::vector<unsigned char> buffer(4000000);
  size_t i = 0, bytes = 0;
  for (auto _ : state) {
    OutputVideoBuffer out(buffer.data(), buffer.size());
    encoder.EncodeFrame(pictures[i].data(), wavelets[i].data(), static_cast<int>(wavelets[i].size()), &out, false);
    bytes += static_cast<size_t>(out.m_bytes);
    i = (i + 1) % pictures.size();
  }
  // Total bytes over iterations: for example, 400,000 bytes over 100 iterations reports 4,000.
  state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(bytes) / state.iterations());
}
BENCHMARK(BM_DeltaEncode)->Arg(720)->Arg(360)->Unit(benchmark::kMicrosecond);

void BM_DeltaDecode(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = 288;
  const Sequence& s = SequenceAt(width, height);
  // The stream of the whole sequence; decoding wraps to its full frame.
  std::vector<std::vector<unsigned char>> stream;
  {
    auto pictures = s.pictures;
    auto wavelets = s.wavelets;
    // A separate encoder, run before the timed loop, so encoding cost stays out of the decode
    // timing.
    DeltaEncoder encoder(width, height, kPeriod);
    std::vector<unsigned char> buffer(4000000);
    for (size_t i = 0; i < pictures.size(); ++i) {
      OutputVideoBuffer out(buffer.data(), buffer.size());
      encoder.EncodeFrame(pictures[i].data(), wavelets[i].data(), static_cast<int>(wavelets[i].size()), &out, false);
      // Only the first m_bytes are kept, because the next frame reuses and overwrites the buffer.
      stream.emplace_back(buffer.begin(), buffer.begin() + out.m_bytes);
    }
  }
  // The decoder is given 720 x 288 for its last two size arguments, whichever width is being
  // timed.
  DeltaDecoder decoder(width, height, 720, 288, kPeriod);
  size_t i = 0;
  for (auto _ : state) {
    InputVideoBuffer in(stream[i].data(), stream[i].size());
    benchmark::DoNotOptimize(decoder.DecodeFrame(&in));
    i = (i + 1) % stream.size();
  }
}
BENCHMARK(BM_DeltaDecode)->Arg(720)->Arg(360)->Unit(benchmark::kMicrosecond);

}  // namespace
