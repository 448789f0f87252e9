// Full decoding pinned bit for bit: checksums of WaveletDecompress output for
// a set of streams at every output size and option, recorded from the plain
// per-sample code. Every kernel set (plain, and each instruction-set mask
// this processor offers) must keep producing the same bytes; a faster kernel
// that changes one pixel fails here. The plain processor uses the plain
// chroma rule, every x86-64 mask the streaming one, hence two columns.
#include <gtest/gtest.h>
#include <winapi/cpu.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"

namespace brantel::ondrel {
namespace {

// Stream content: how dense and how large each band's coefficients are.
enum class Content {
  kNatural,  // a strong low band, sparse small details falling off with level
  kHarsh,    // dense, large values with large quantisers (16-bit wrapping)
};

std::vector<uint8_t> MakeStream(int width, int height, Content content, uint32_t seed) {
  const Geometry g = ComputeGeometry(width, height, 0);
  std::vector<uint8_t> work(g.workSize + 16, 0);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  std::mt19937 rng(seed);
  std::vector<uint16_t> quant(kBandCount);
  for (int i = 0; i < kBandCount; ++i) {
    const Band& b = g.bands[i];
    const bool low = BandLevel(i) == kLowBandLevel;
    const bool coarse = KeyBandAlphabet(i) == Alphabet::kCoarse;
    if (content == Content::kNatural) {
      quant[i] = static_cast<uint16_t>(low ? 8 + rng() % 8 : 16 + rng() % 64);
      const int density = low ? 100 : 4 + 10 * BandLevel(i);
      for (size_t k = 0; k < b.count(); ++k) {
        if (static_cast<int>(rng() % 100) >= density) continue;
        const int v = low ? static_cast<int>(rng() % 900) - 300 : static_cast<int>(rng() % 31) - 15;
        t.at[i][k] = static_cast<int16_t>(v);
      }
    } else {
      quant[i] = static_cast<uint16_t>(1 + rng() % 3000);
      const int limit = coarse ? 32767 : 8736;
      for (size_t k = 0; k < b.count(); ++k) {
        if (rng() % 3 == 0) continue;
        const int m = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % limit) : 1 + static_cast<int>(rng() % 60);
        t.at[i][k] = static_cast<int16_t>(rng() % 2 ? m : -m);
      }
    }
  }
  std::vector<uint8_t> out(MaxStreamBytes(g));
  BitWriter w(out.data(), out.size());
  WriteStreamHeader(w);
  EXPECT_TRUE(WriteKeySegments(w, g, t, quant.data(), false));
  out.resize(w.bytesWritten());
  return out;
}

struct Request {
  int width;
  int height;
  bool lumaOnly;
};

// The sizes callers ask for: full, half, the 176 and 88 mappings with their
// own heights, line doubling at each width, luma only.
constexpr Request kRequests[] = {
    {720, 288, false}, {720, 288, true},  {360, 144, false}, {176, 144, false}, {88, 72, false},
    {720, 576, false}, {720, 576, true},  {360, 288, false}, {176, 288, false}, {88, 144, false},
    {352, 288, false}, {180, 100, true},  {44, 36, false},
};

uint64_t Fnv1a(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// One checksum over every request's result, its size and its whole output
// buffer (bytes the decoder must not touch included).
uint64_t DecodeChecksum(Engine& engine, const std::vector<uint8_t>& stream, int width, int height) {
  uint64_t h = Fnv1a(nullptr, 0);
  for (const Request& q : kRequests) {
    std::vector<uint8_t> dst(2 * 720 * 600, 0x5A);
    unsigned short w = static_cast<unsigned short>(q.width), hh = static_cast<unsigned short>(q.height);
    const void* r = engine.Decompress(stream.data(), stream.size(), static_cast<unsigned short>(width),
                                      static_cast<unsigned short>(height), dst.data(), &w, &hh, q.lumaOnly);
    const uint32_t sizes[3] = {r != nullptr, w, hh};
    h = Fnv1a(reinterpret_cast<const uint8_t*>(sizes), sizeof sizes, h);
    h = Fnv1a(dst.data(), dst.size(), h);
  }
  return h;
}

struct Case {
  int width;
  int height;
  Content content;
  uint32_t seed;
  uint64_t plain;      // chroma rule of the plain processor
  uint64_t streaming;  // every x86-64 instruction-set mask
};

const Case kCases[] = {
    {720, 288, Content::kNatural, 1, 0xe98bea1849b3d4b4,
     0x60154cac679c1edb},
    {720, 288, Content::kHarsh, 2, 0xc0c0786b8c50c22e,
     0x7565362119e5325e},
    {720, 243, Content::kNatural, 3, 0x31cdeec38922f500,
     0x491d1c37d893566a},
    {720, 243, Content::kHarsh, 4, 0x0406057fc7a0d7b5,
     0xd757a0af480e010d},
    {704, 288, Content::kNatural, 5, 0xa2e4cbb8d7fde397,
     0x7ceada6295a8e807},
    {350, 141, Content::kHarsh, 6, 0x5813b404832e8ca8,
     0xa2c8fd9f03b5c0e7},
};

TEST(DecodeChecksums, EveryKernelSetDecodesTheRecordedBytes) {
  const winapi::CpuFeatures native = winapi::DetectCpuFeatures();
  // The streaming chroma rule with every kernel plain (integer SSE without
  // SSE2) pins the vector kernels to the per-sample code as well.
  winapi::CpuFeatures sseOnly;
  sseOnly.mmx = sseOnly.mmxExt = sseOnly.sse = true;
  const char* masks[] = {"plain", "sse-only", "sse2", "ssse3", "sse41", "avx2", "native"};
  for (const Case& c : kCases) {
    const std::vector<uint8_t> stream = MakeStream(c.width, c.height, c.content, c.seed);
    for (const char* mask : masks) {
      const winapi::CpuFeatures cpu =
          std::string(mask) == "sse-only" ? sseOnly : winapi::MaskCpuFeatures(native, mask);
      Engine engine(cpu);
      const uint64_t sum = DecodeChecksum(engine, stream, c.width, c.height);
      const bool plainRule = engine.chromaRule() == ChromaRule::kPlain;
      const uint64_t expected = plainRule ? c.plain : c.streaming;
      EXPECT_EQ(sum, expected) << c.width << " x " << c.height << " seed " << c.seed << " mask " << mask
                               << (plainRule ? " (plain rule)" : " (streaming rule)") << ": got 0x" << std::hex
                               << sum;
    }
  }
}

}  // namespace
}  // namespace brantel::ondrel
