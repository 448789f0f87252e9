// JPEGCodec against plain libjpeg-turbo calls with the same settings in the
// same run: a 720 x 288 BGR picture (type 2) and a 2400 x 8 Delta strip
// (type 1, raw 4:2:2 data), compressed and decompressed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "quillet/jpeg_codec.h"

namespace {

// A w x h x 3 picture in B, G, R byte order: smooth sines in the first two channels and an x ^ y
// pattern in the third, which gives the encoder fine detail to code.
std::vector<unsigned char> Bgr(int w, int h) {
  std::vector<unsigned char> p(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* q = &p[(static_cast<size_t>(y) * w + x) * 3];
      // 128 + 100 sin stays within 28..228, so the cast never wraps.
      q[0] = static_cast<unsigned char>(128 + 100 * std::sin(x * 0.03));
      q[1] = static_cast<unsigned char>(128 + 90 * std::cos(y * 0.05 + x * 0.01));
      q[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
    }
  return p;
}

std::vector<unsigned char> Packed(int w, int h) {
  std::vector<unsigned char> p(static_cast<size_t>(w) * h * 2);
  // Two bytes per pixel, as 4:2:2 data; 128 + 60 sin plus i % 7 stays within 68..194.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<unsigned char>(128 + 60 * std::sin(i * 0.013) + (i % 7));
  return p;
}

// Plain libjpeg-turbo: BGR scanlines into a growing memory destination.
unsigned long PlainCompressBgr(const unsigned char* bgr, int w, int h, unsigned char** out) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // With only jpeg_std_error installed, a libjpeg error ends the process instead of returning
  // here.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned long size = 0;
  // With *out null, jpeg_mem_dest allocates and grows the buffer itself and reports its length in
  // size once jpeg_finish_compress has run; the caller frees it with free().
  jpeg_mem_dest(&c, out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&c);
  // Quality 75 with baseline forced, the settings JPEGCodec is compared under.
  jpeg_set_quality(&c, 75, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // One scanline per call, addressed from next_scanline; the const_cast is needed because
    // JSAMPROW is non-const.
    JSAMPROW row = const_cast<unsigned char*>(bgr) + static_cast<size_t>(c.next_scanline) * w * 3;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return size;
}

void PlainDecompressBgr(unsigned char* jpeg, unsigned long size, unsigned char* bgr) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg, size);
  // The output colour space must be set after the header is read and before jpeg_start_decompress;
  // bgr must hold output_width * output_height * 3 bytes.
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = bgr + static_cast<size_t>(d.output_scanline) * d.output_width * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

void BM_JPEGCodecCompressBgr(benchmark::State& state) {
  auto bgr = Bgr(720, 288);
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes);
  JPEGCodec codec;
  int size = 0;
  // size is written through the reference on every call; the counter reports the last compressed
  // size.
  for (auto _ : state) benchmark::DoNotOptimize(codec.Compress(bgr.data(), 720, 288, jpeg.data(), size, 2));
  state.counters["bytes"] = size;
}
BENCHMARK(BM_JPEGCodecCompressBgr)->Unit(benchmark::kMicrosecond);

void BM_PlainLibjpegCompressBgr(benchmark::State& state) {
  auto bgr = Bgr(720, 288);
  unsigned long size = 0;
  for (auto _ : state) {
    // Reset to null each time so jpeg_mem_dest allocates afresh; that allocation and the free are
    // inside the timed loop.
    unsigned char* out = nullptr;
    size = PlainCompressBgr(bgr.data(), 720, 288, &out);
    free(out);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PlainLibjpegCompressBgr)->Unit(benchmark::kMicrosecond);

void BM_JPEGCodecDecompressBgr(benchmark::State& state) {
  auto bgr = Bgr(720, 288);
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes), back(bgr.size());
  JPEGCodec codec;
  int size = 0, w = 0, h = 0;
  // Compressed once before the loop, so only decompression is timed; w and h receive the decoded
  // dimensions.
  codec.Compress(bgr.data(), 720, 288, jpeg.data(), size, 2);
  for (auto _ : state) benchmark::DoNotOptimize(codec.Decompress(jpeg.data(), size, back.data(), w, h, 2));
}
BENCHMARK(BM_JPEGCodecDecompressBgr)->Unit(benchmark::kMicrosecond);

void BM_PlainLibjpegDecompressBgr(benchmark::State& state) {
  auto bgr = Bgr(720, 288);
  unsigned char* jpeg = nullptr;
  // Compressed once with the same settings; the buffer is freed only after the timed loop.
  const unsigned long size = PlainCompressBgr(bgr.data(), 720, 288, &jpeg);
  std::vector<unsigned char> back(bgr.size());
  for (auto _ : state) PlainDecompressBgr(jpeg, size, back.data());
  free(jpeg);
}
BENCHMARK(BM_PlainLibjpegDecompressBgr)->Unit(benchmark::kMicrosecond);

void BM_JPEGCodecStripRoundTrip(benchmark::State& state) {
  auto strip = Packed(2400, 8);
  std::vector<unsigned char> jpeg(JPEGCodec::kMaxStreamBytes), back(strip.size());
  JPEGCodec codec;
  int size = 0, w = 0, h = 0;
  for (auto _ : state) {
    // Both directions are timed in each iteration; the counter reports the compressed strip size.
    codec.Compress(strip.data(), 2400, 8, jpeg.data(), size, 1);
    codec.Decompress(jpeg.data(), size, back.data(), w, h, 1);
  }
  state.counters["bytes"] = size;
}
BENCHMARK(BM_JPEGCodecStripRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
