// The wavelet-image filters: which bands' quantisers each one scales, the
// factor and its saturation, the bits around the quantiser, and streams that
// end early.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "checkasm.h"
#include "filters_wavelet/key_segments.h"
#include "test_filters_support.h"
#include "vidora/filters_wavelet.h"

namespace {

using brantel::ondrel::kKeyOrder;
using filters_test::Bytes;

// Appends w in little-endian byte order.
void Put32(Bytes& b, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

// A key stream: header, then 42 segments in the key order, segment k with
// quantiser 1000 + k, low byte 0x5A and a few item words.
struct KeyStream {
  Bytes bytes;
  // offsets[k] is the byte position of segment k's quantiser word.
  std::size_t offsets[42];

  explicit KeyStream(std::uint16_t quantiser = 0) {
    // The stream opens with an all-ones word.
    Put32(bytes, 0xFFFFFFFFu);
    Put32(bytes, 0x40000000u);  // field flag 0x40, version 0
    // Three more header words follow, 0, 0 and all ones, so the header is 20 bytes and segment 0's
    // word follows an all-ones word like every other segment's.
    for (int i = 0; i < 3; ++i) Put32(bytes, 0xFFFFFFFFu * (i == 2));  // last header word looks like a marker
    for (int k = 0; k < 42; ++k) {
      // Each later segment is preceded by an all-ones separator word.
      if (k > 0) Put32(bytes, 0xFFFFFFFFu);
      offsets[k] = bytes.size();
      const int band = kKeyOrder[k];
      // Bands that are multiples of 3 get type byte 0x84, the others 0x83; the luma and chroma
      // tests split the bands the same way.
      const std::uint32_t type = band % 3 == 0 ? 0x84 : 0x83;
      // A quantiser of 0 means 1000 + k for segment k; any other value is used for every segment.
      const std::uint32_t q = quantiser ? quantiser : 1000 + k;
      // The word holds the type in the top byte, the 16-bit quantiser in bits 8 to 23 and 0x5A in
      // the low byte.
      Put32(bytes, type << 24 | q << 8 | 0x5A);
      // Each segment has one to three item words after its quantiser word.
      for (int i = 0; i <= k % 3; ++i) Put32(bytes, 0x12345678u + i);
    }
  }
  // Reads the word with memcpy, since offsets need not be four-byte aligned.
  std::uint32_t Word(int k, const std::uint8_t* data) const {
    std::uint32_t w;
    std::memcpy(&w, data + offsets[k], 4);
    return w;
  }
};

// Checks every segment: those whose band is in `scaled` carry q * percent / 100.
void ExpectScaled(const KeyStream& s, const std::uint8_t* data, const std::set<int>& scaled, int percent) {
  for (int k = 0; k < 42; ++k) {
    const int band = kKeyOrder[k];
    const std::uint32_t q = 1000 + k;
    // Integer arithmetic, so 1005 at 130% gives 1306 (1306.5 truncated).
    const std::uint32_t want = scaled.count(band) ? q * percent / 100 : q;
    const std::uint32_t w = s.Word(k, data);
    ASSERT_EQ((w >> 8) & 0xFFFF, want) << "segment " << k << " band " << band;
    // The low byte and the type byte must survive the scaling untouched.
    ASSERT_EQ(w & 0xFF, 0x5Au);
    ASSERT_EQ(w >> 24, band % 3 == 0 ? 0x84u : 0x83u);
  }
}

std::set<int> Bands(int from, int to) {
  std::set<int> s;
  for (int b = from; b <= to; ++b) s.insert(b);
  return s;
}

TEST(WaveContrastFilter, ScalesLumaBandsIncludingTheFirstSegment) {
  std::set<int> luma;
  // Bands 0, 3, ..., 39: the fourteen bands with type 0x84.
  for (int b = 0; b < 42; b += 3) luma.insert(b);
  for (int value : {1, 50, 100, 250}) {
    SCOPED_TRACE(value);
    KeyStream s;
    WaveContrastFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), value);
    // The percent is 100 plus the value capped at 100: 1 gives 101 and 250 gives 200.
    ExpectScaled(s, s.bytes.data(), luma, std::min(value, 100) + 100);
  }
}

TEST(WaveSaturationFilter, ScalesChromaBandsOnly) {
  std::set<int> chroma;
  for (int b = 0; b < 42; ++b)
    if (b % 3) chroma.insert(b);
  KeyStream s;
  WaveSaturationFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), 30);
  // A saturation value of 30 scales every chroma band's quantiser to 130%.
  ExpectScaled(s, s.bytes.data(), chroma, 130);
}

TEST(WaveSharpenFilter, BandsDependOnTheWidth) {
  struct Case {
    int width;
    std::set<int> bands;
  } cases[] = {{720, {0, 1, 2, 3, 4, 5, 9, 10, 11}}, {360, Bands(3, 11)}, {176, Bands(12, 20)}, {500, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    KeyStream s;
    WaveSharpenFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), c.width, 288, 40);
    ExpectScaled(s, s.bytes.data(), c.bands, 180);
  }
}

TEST(WaveFilters, QuantiserSaturatesAt65535) {
  KeyStream s(60000);
  // 60000 * 3 is 180000, so band 0's quantiser must clamp to 65535 rather than wrap.
  WaveSharpenFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), 500, 288, 100);  // band 0: * 300 / 100
  // k0 is the segment position that carries band 0 in the key order.
  const int k0 = static_cast<int>(std::find(std::begin(kKeyOrder), std::end(kKeyOrder), 0) - std::begin(kKeyOrder));
  EXPECT_EQ((s.Word(k0, s.bytes.data()) >> 8) & 0xFFFF, 65535u);
  // Segment 0 carries some other band here, so it keeps 60000.
  EXPECT_EQ((s.Word(0, s.bytes.data()) >> 8) & 0xFFFF, 60000u);
}

TEST(WaveFilters, NothingHappensWithoutValueImageOrSize) {
  KeyStream s;
  const Bytes original = s.bytes;
  // Each call below lacks one input: a zero value, a negative value, a zero width, a zero height,
  // a null image, or a size of 23 bytes.
  WaveContrastFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), 0);
  WaveSaturationFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), -3);
  WaveSharpenFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), 0, 288, 50);
  WaveSharpenFilter(s.bytes.data(), static_cast<unsigned>(s.bytes.size()), 720, 0, 50);
  WaveContrastFilter(nullptr, 100, 50);
  // The 20-byte header plus segment 0's four-byte word needs 24 bytes, one more than given.
  WaveContrastFilter(s.bytes.data(), 23, 50);  // too short for the first segment's word
  EXPECT_EQ(s.bytes, original);
}

TEST(WaveFilters, StreamCutShortScalesOnlyWhatItHolds) {
  KeyStream s;
  // Cut inside segment 10's word: segments 0..9 are scaled, nothing is
  // read or written at or past the cut.
  const std::size_t cut = s.offsets[10] + 2;
  // The buffer ends exactly at the cut, with guards after it.
  checkasm::Buffer b(cut, 1);
  std::memcpy(b.data(), s.bytes.data(), cut);
  WaveContrastFilter(b.data(), static_cast<unsigned>(cut), 100);
  EXPECT_TRUE(b.CheckGuards());
  for (int k = 0; k < 10; ++k) {
    // Contrast 100 gives 200%, so luma segments before the cut are doubled and chroma segments
    // keep 1000 + k.
    const std::uint32_t want = kKeyOrder[k] % 3 == 0 ? (1000 + k) * 2 : 1000 + k;
    EXPECT_EQ((s.Word(k, b.data()) >> 8) & 0xFFFF, want) << k;
  }
  // The two bytes of segment 10's word that remain before the cut are unchanged.
  EXPECT_EQ(std::memcmp(b.data() + s.offsets[10], s.bytes.data() + s.offsets[10], 2), 0);
}

TEST(WaveFilters, TraceLines) {
  filters_test::ExpectTrace(
      [] {
        KeyStream s;
        // The size passed is 300, shorter than the stream; the trace records every argument, with
        // the image address shown as P and line numbers as N.
        WaveSharpenFilter(s.bytes.data(), 300, 720, 576, 9);
      },
      "  [TRACE] file: .\\filters_wavelet.cpp  line: N function: WaveSharpenFilter\n"
      "    [STAT] file: .\\filters_wavelet.cpp  line: N  WaveImage = P\n"
      "    [STAT] file: .\\filters_wavelet.cpp  line: N  WaveSize = 300\n"
      "    [STAT] file: .\\filters_wavelet.cpp  line: N  width = 720\n"
      "    [STAT] file: .\\filters_wavelet.cpp  line: N  height = 576\n"
      "    [STAT] file: .\\filters_wavelet.cpp  line: N  value = 9\n");
}

}  // namespace
