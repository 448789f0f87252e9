/*
 * Builds and decodes Strata test data through one shared ondrel engine. EmptyBands lays out a
 * zeroed coefficient work buffer plus the engine's band table, with 32 bytes per band, for a field
 * height and target width; the Bands accessors read width, height, level and byte offset from that
 * table. Patterns fill the bands, CodeStream compresses them, MakeStrataFrame stamps quality,
 * flags and a counter into the header bytes, and DecodeStream runs the reverse path.
 * MakeStrataStream chains these steps into a key frame followed by delta frames.
 */
#include "strata_test_support.h"

#include <cstring>
#include <stdexcept>

#include "common/byte_reader.h"
#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"

namespace strata_test {

namespace {

// A function-local static, so every helper shares one engine, created on first use.
brantel::ondrel::Engine& TestEngine() {
  static brantel::ondrel::Engine engine;
  return engine;
}

int ScaleOf(int targetWidth) {
  return brantel::ondrel::ChooseScale(720, 288, brantel::ondrel::MapRequestedWidth(targetWidth)).level;
}

struct Layout {
  brantel::ondrel::Geometry g;
  // The geometry is always that of a 720-wide source; only the field height and the scale level
  // vary.
  explicit Layout(int fieldHeight, int targetWidth)
      : g(brantel::ondrel::ComputeGeometry(720, fieldHeight, ScaleOf(targetWidth))) {}
};

std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

int MovingPattern(int band, int x, int y, int frame) {
  const int level = brantel::ondrel::BandLevel(band);
  // xs moves the content two coefficients per frame.
  const int xs = x + 2 * frame;
  const unsigned h = static_cast<unsigned>(xs) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                     static_cast<unsigned>(band) * 83492791u;
  // Example: xs = 0, y = 0, band 0 gives 300; the values range from 300 to 620, less the band
  // number.
  if (level == 5) return 300 + ((xs / 3 + y) % 17) * 20 - band;  // low band: smooth, large
  if (h % 3 == 0) return 0;                                        // runs of zeros
  const int amplitude = 6 + 10 * level;
  // (h >> 4) % (2a + 1) lies in 0..2a, so the result spans -a..a; for example, level 2 gives ±26.
  return static_cast<int>((h >> 4) % (2 * amplitude + 1)) - amplitude;
}

// Reads the band's record: the offset at byte 16 counts bytes into work, and the all-ones offset
// marks a band absent at this geometry. Indexing within the band is row-major in int16 units.
std::int16_t* Bands::At(int band, int x, int y) {
  const std::uint8_t* r = bandTable.data() + 32 * band;
  const std::uint32_t offset = Read32(r + 16);
  if (offset == 0xFFFFFFFFu) return nullptr;
  auto* base = reinterpret_cast<std::uint8_t*>(work.data());
  return reinterpret_cast<std::int16_t*>(base + offset) + y * Width(band) + x;
}
int Bands::Width(int band) const { return brantel::LoadLe16(bandTable.data() + 32 * band + 4); }
int Bands::Height(int band) const { return brantel::LoadLe16(bandTable.data() + 32 * band + 6); }
int Bands::Level(int band) const { return static_cast<std::int16_t>(brantel::LoadLe16(bandTable.data() + 32 * band + 24)); }
bool Bands::Present(int band) const { return Read32(bandTable.data() + 32 * band + 16) != 0xFFFFFFFFu; }

Bands EmptyBands(int fieldHeight, int targetWidth) {
  Layout layout(fieldHeight, targetWidth);
  Bands b;
  // workSize / 2 converts the byte count to int16 entries, and 2048 spare entries are added.
  b.work.assign(layout.g.workSize / 2 + 2048, 0);
  b.bandTable.assign(brantel::ondrel::kBandTableBytes, 0);
  // The engine writes the table, so the offsets match what PartialCompress and PartialDecompress
  // use.
  brantel::ondrel::WriteBandTable(layout.g, b.bandTable.data());
  return b;
}

Bands DecodeStream(const std::uint8_t* stream, std::size_t size, int fieldHeight, int targetWidth, bool delta,
                   bool lumaOnly, bool withQuant) {
  Bands b = EmptyBands(fieldHeight, targetWidth);
  unsigned short w = static_cast<unsigned short>(targetWidth), h = static_cast<unsigned short>(fieldHeight);
  unsigned long workSize = 0;
  // The engine's return code goes into b.rc instead of being thrown, so callers must check it;
  // quant is only filled when withQuant is set.
  b.rc = TestEngine().PartialDecompress(stream, size, 720, static_cast<unsigned short>(fieldHeight), &w, &h,
                                        lumaOnly, withQuant ? b.quant.data() : nullptr, b.bandTable.data(),
                                        b.work.data(), &workSize, delta);
  return b;
}

std::vector<std::uint8_t> CodeStream(Bands& bands, int fieldHeight, int targetWidth, bool delta,
                                     const std::uint16_t* quant, bool lumaOnly) {
  Layout layout(fieldHeight, targetWidth);
  std::vector<std::uint8_t> out(brantel::ondrel::MaxStreamBytes(layout.g));
  unsigned long size = 0;
  const int rc = TestEngine().PartialCompress(bands.work.data(), static_cast<unsigned short>(targetWidth),
                                              static_cast<unsigned short>(fieldHeight), out.data(), &size,
                                              fieldHeight == 243, delta, quant, lumaOnly);
  // Any engine failure throws, so callers never receive a partial stream.
  if (rc != 0) throw std::runtime_error("engine could not code the test bands");
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> MakeWaveletImage(const Pattern& pattern, int frame, const ImageSpec& spec) {
  Bands b = EmptyBands(spec.fieldHeight, spec.targetWidth);
  for (int band = 0; band < 42; ++band) {
    if (!b.Present(band)) continue;
    for (int y = 0; y < b.Height(band); ++y)
      for (int x = 0; x < b.Width(band); ++x) *b.At(band, x, y) = static_cast<std::int16_t>(pattern(band, x, y, frame));
  }
  std::vector<std::uint16_t> quant = spec.quant;
  if (quant.empty())
    for (int band = 0; band < 42; ++band) quant.push_back(static_cast<std::uint16_t>(4 * (1 + band % 5)));
  return CodeStream(b, spec.fieldHeight, spec.targetWidth, false, quant.data(), spec.lumaOnly);
}

std::vector<std::uint8_t> MakeStrataFrame(const std::vector<std::uint8_t>& stream, int quality, unsigned flags,
                                          std::uint32_t counter) {
  std::vector<std::uint8_t> frame = stream;
  // Quality goes to bytes 0-1 and flags to bytes 2-3, little-endian, and the counter goes to bytes
  // 16-19. These overwrite what the coder put there, and the stream needs at least 20 bytes.
  frame[0] = static_cast<std::uint8_t>(quality);
  frame[1] = static_cast<std::uint8_t>(quality >> 8);
  frame[2] = static_cast<std::uint8_t>(flags);
  frame[3] = static_cast<std::uint8_t>(flags >> 8);
  for (int i = 0; i < 4; ++i) frame[16 + i] = static_cast<std::uint8_t>(counter >> (8 * i));
  return frame;
}

}  // namespace strata_test

namespace strata_test {

std::vector<std::vector<std::uint8_t>> MakeStrataStream(const Pattern& pattern, int first, int count) {
  std::vector<std::uint16_t> quant;
  for (int band = 0; band < 42; ++band) quant.push_back(static_cast<std::uint16_t>(4 * (1 + band % 5)));
  std::vector<std::vector<std::uint8_t>> frames;
  for (int f = first; f < first + count; ++f) {
    const bool key = f == first;
    Bands b = EmptyBands(288, 360);
    for (int band = 0; band < 42; ++band) {
      if (!b.Present(band)) continue;
      for (int y = 0; y < b.Height(band); ++y)
        for (int x = 0; x < b.Width(band); ++x)
          *b.At(band, x, y) = static_cast<std::int16_t>(pattern(band, x, y, f) - (key ? 0 : pattern(band, x, y, f - 1)));
    }
    // For example, first = 3 gives frame 3 as a key frame with flags 0x07 and counter 0, then
    // frame 4 as a delta frame with flags 0x04, counter 1 and no quantisers.
    frames.push_back(MakeStrataFrame(CodeStream(b, 288, 360, !key, key ? quant.data() : nullptr), 1,
                                     key ? 0x07 : 0x04, static_cast<std::uint32_t>(f - first)));
  }
  return frames;
}

}  // namespace strata_test
