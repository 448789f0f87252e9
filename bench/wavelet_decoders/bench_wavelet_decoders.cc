// CPanvex with the wavelet and new Galdric types: frames per second on one
// core for planar pictures (DecodePlanar, the path to a display) and packed
// pictures (Decode), at the output sizes cameras use.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ondrel/encoder.h"
#include "panvex/not_planar_decoder.h"
#include "panvex/panvex.h"
#include "zephane/strata_encoder.h"
#include "zephane/strata_frame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixture photograph as a 720 x 288 field of planar 4:2:2 (video
// levels), panned right by `shift` pixels.
struct Field {
  Bytes y, u, v;
};

// Decodes the fixture PNG as RGB once into function statics and aborts if it cannot be read. Each
// call copies the pixels into *rgb and returns the shared header.
const png_image& Photo(std::vector<png_byte>* rgb) {
  static png_image image{};
  static std::vector<png_byte> pixels;
  if (pixels.empty()) {
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, WAVELET_BENCH_PICTURE)) std::abort();
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
  }
  *rgb = pixels;
  return image;
}

Field MakeField(int shift) {
  std::vector<png_byte> rgb;
  const png_image& img = Photo(&rgb);
  Field f{Bytes(720 * 288), Bytes(360 * 288), Bytes(360 * 288)};
  for (int r = 0; r < 288; ++r)
    for (int x = 0; x < 720; ++x) {
      // Sampling width/900 of the photograph per column spreads the 720 columns over 720/900 of
      // its width, which leaves room to pan. Columns past the edge clamp to the last one.
      const int sx = std::min<int>((x + shift) * static_cast<int>(img.width) / 900, img.width - 1);
      const int sy = r * static_cast<int>(img.height) / 288;
      const png_byte* p = &rgb[(static_cast<std::size_t>(sy) * img.width + sx) * 3];
      const int R = p[0], G = p[1], B = p[2];
      // Integer BT.601 coefficients; white (255, 255, 255) gives (56100 + 128) / 256 + 16 = 235,
      // and U and V come out at 128.
      f.y[r * 720 + x] = static_cast<std::uint8_t>((66 * R + 129 * G + 25 * B + 128) / 256 + 16);
      // Chroma takes the even column's pixel alone, without averaging it with its neighbour.
      if (x % 2 == 0) {
        f.u[r * 360 + x / 2] = static_cast<std::uint8_t>((-38 * R - 74 * G + 112 * B + 128) / 256 + 128);
        f.v[r * 360 + x / 2] = static_cast<std::uint8_t>((112 * R - 94 * G - 18 * B + 128) / 256 + 128);
      }
    }
  return f;
}

Bytes EncodeField(const Field& f) {
  brantel::ondrel::EncoderField field;
  field.y = f.y.data();
  field.yStride = 720;
  field.u = f.u.data();
  field.uStride = 360;
  field.v = f.v.data();
  field.vStride = 360;
  brantel::ondrel::EncoderSettings settings;
  // All benchmark pictures are encoded at 2 bits per pixel; a failed encode aborts the run.
  settings.bitsPerPixel = 2.0;
  brantel::ondrel::EncodedImage out;
  brantel::ondrel::Encoder encoder;
  if (!encoder.Encode(field, settings, &out)) std::abort();
  return out.stream;
}

const Bytes& WaveletImage() {
  // Encoded once, on the first call, and shared by every benchmark after that.
  static const Bytes image = EncodeField(MakeField(0));
  return image;
}

// 25 Strata frames (a key frame every 25) of a slow pan over the photograph.
const std::vector<Bytes>& StrataFrames() {
  static const std::vector<Bytes> frames = [] {
    std::vector<Bytes> out;
    Zephane::CStrataEncoder encoder(360, 288, false, false, false);
    // One output buffer, sized for the largest frame at width 360, is reused; each frame keeps
    // only its first size bytes.
    Bytes frame(Zephane::MaxFrameBytes(360));
    for (int i = 0; i < 25; ++i) {
      // Frame i pans 2 pixels further than frame i - 1, and only i == 0 is requested as a key
      // frame.
      Bytes image = EncodeField(MakeField(2 * i));
      int size = 0;
      if (encoder.Encode(image.data(), static_cast<int>(image.size()), frame.data(), size, i == 0) != 0) std::abort();
      out.emplace_back(frame.begin(), frame.begin() + size);
    }
    return out;
  }();
  return frames;
}

brantel::CPanvex& Configured(brantel::CPanvex& panvex, unsigned short width) {
  // Output height follows the width: 176 gives 144, 88 gives 72, and any other width gives 288.
  const unsigned short height = width == 176 ? 144 : width == 88 ? 72 : 288;
  brantel::NOTPLANAR_DECODER_EXTRA extra{true, width, height};
  panvex.SetParams(false, &extra);
  return panvex;
}

void WaveletPlanar(benchmark::State& state) {
  brantel::CPanvex panvex(brantel::TYPE_WAVELET);
  Configured(panvex, static_cast<unsigned short>(state.range(0)));
  Bytes image = WaveletImage();
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  for (auto _ : state)
    if (panvex.DecodePlanar(image.data(), static_cast<long>(image.size()), nullptr, 0, planes, sizes, strides) != 0)
      state.SkipWithError("decode failed");
  // One item per decoded picture, so items per second reads as frames per second.
  state.SetItemsProcessed(state.iterations());
  state.counters["image_bytes"] = static_cast<double>(image.size());
}

void WaveletPacked(benchmark::State& state) {
  brantel::CPanvex panvex(brantel::TYPE_WAVELET);
  Configured(panvex, static_cast<unsigned short>(state.range(0)));
  Bytes image = WaveletImage();
  // Sized at 2 bytes per pixel of a full 720 x 288 picture.
  Bytes out(720 * 288 * 2);
  for (auto _ : state) {
    // outSize is set back to the full buffer size before every decode.
    int outSize = static_cast<int>(out.size());
    unsigned long second = 0;
    if (panvex.Decode(image.data(), static_cast<long>(image.size()), out.data(), outSize, second) != 0)
      state.SkipWithError("decode failed");
  }
  state.SetItemsProcessed(state.iterations());
}

// One pass over the stream per 25 iterations; the decoder is made anew at
// each pass start so that every pass begins with the key frame.
void StrataPlanar(benchmark::State& state) {
  const auto& frames = StrataFrames();
  // Each pass decodes a fresh copy of the frames.
  std::vector<Bytes> work = frames;
  auto panvex = std::make_unique<brantel::CPanvex>(brantel::TYPE_GALDRIC_NEW);
  Configured(*panvex, static_cast<unsigned short>(state.range(0)));
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  std::size_t i = 0;
  for (auto _ : state) {
    Bytes& f = work[i];
    if (panvex->DecodePlanar(f.data(), static_cast<long>(f.size()), nullptr, 0, planes, sizes, strides) != 0)
      state.SkipWithError("decode failed");
    if (++i == work.size()) {
      // Restoring the buffers and rebuilding the decoder happen outside the timed region.
      state.PauseTiming();
      i = 0;
      work = frames;
      panvex = std::make_unique<brantel::CPanvex>(brantel::TYPE_GALDRIC_NEW);
      Configured(*panvex, static_cast<unsigned short>(state.range(0)));
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::size_t bytes = 0;
  for (const auto& f : frames) bytes += f.size();
  // The mean size of the 25 encoded frames.
  state.counters["frame_bytes"] = static_cast<double>(bytes) / frames.size();
}

// Each Arg is the output width handed to Configured.
BENCHMARK(WaveletPlanar)->Arg(720)->Arg(360)->Arg(176)->Unit(benchmark::kMillisecond);
BENCHMARK(WaveletPacked)->Arg(720)->Arg(360)->Unit(benchmark::kMillisecond);
// The Strata stream is encoded at 360 wide, so these widths are its full size and a reduction of
// it.
BENCHMARK(StrataPlanar)->Arg(360)->Arg(176)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
