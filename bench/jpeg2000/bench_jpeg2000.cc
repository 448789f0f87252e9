// Decoding one 704 x 576 4:2:2 JP2 picture per iteration: the decoder in
// packed and planar mode, and OpenJPEG's decoding call on the same bytes
// with the same number of threads (the cost of the adapter is the
// difference).
#include <benchmark/benchmark.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "panvex/jpeg2000_decoder.h"
#include "whole_file.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The fixture is read once, on the first call, into a function-local static; later calls return
// the same bytes.
const Bytes& Picture() {
  static const Bytes bytes = [] {
    Bytes b;
    brantel::tool::ReadWholeFile(BRANTEL_SOURCE_DIR "/tests/fixtures/jpeg2000/yuv422_704x576.jp2",
                                 brantel::tool::kMaxFileBytes, &b);
    return b;
  }();
  return bytes;
}

// hardware_concurrency may report 0 when it cannot tell, so the count is raised to at least 1.
int Threads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n > 1 ? static_cast<int>(n) : 1;
}

// The cursor that the three stream callbacks share over one in-memory file.
struct Memory {
  const Bytes* bytes;
  std::size_t pos;
};

// Copies at most n bytes from the cursor and advances it; at the end it returns (OPJ_SIZE_T)-1,
// OpenJPEG's end-of-stream value. With 100 bytes and pos 90, a request for 64 copies 10, and the
// next call returns -1.
OPJ_SIZE_T Read(void* out, OPJ_SIZE_T n, void* user) {
  auto* m = static_cast<Memory*>(user);
  const std::size_t left = m->bytes->size() - m->pos;
  if (left == 0) return static_cast<OPJ_SIZE_T>(-1);
  n = std::min<std::size_t>(n, left);
  std::memcpy(out, m->bytes->data() + m->pos, n);
  m->pos += n;
  return n;
}
// Clamps the target to [0, size] and returns the distance actually moved: with size 100 and pos
// 90, skipping 20 lands on 100 and returns 10.
OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
  auto* m = static_cast<Memory*>(user);
  const auto to = std::clamp<OPJ_OFF_T>(static_cast<OPJ_OFF_T>(m->pos) + n, 0, static_cast<OPJ_OFF_T>(m->bytes->size()));
  const OPJ_OFF_T moved = to - static_cast<OPJ_OFF_T>(m->pos);
  m->pos = static_cast<std::size_t>(to);
  return moved;
}
// Rejects positions outside [0, size]; the size itself is allowed, which leaves the cursor at the
// end.
OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
  auto* m = static_cast<Memory*>(user);
  if (to < 0 || static_cast<std::size_t>(to) > m->bytes->size()) return OPJ_FALSE;
  m->pos = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

// What opj_decompress does for one file, minus the file handling.
void OpenJpegCall(benchmark::State& state) {
  const Bytes& jp2 = Picture();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Cursor, stream and codec are made anew each iteration, so setting them up counts in the
    // time, as it would for a fresh file.
    Memory memory{&jp2, 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    // No free function: the cursor lives on the stack for this iteration only.
    opj_stream_set_user_data(stream, &memory, nullptr);
    opj_stream_set_user_data_length(stream, jp2.size());
    opj_stream_set_read_function(stream, Read);
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_setup_decoder(codec, &parameters);
    // The thread count is set only above one; the one-thread run keeps the codec's default.
    if (threads > 1) opj_codec_set_threads(codec, threads);
    opj_image_t* image = nullptr;
    // The && chain stops at the first failing step, so decoding runs only after the header has
    // been read.
    bool ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
              opj_end_decompress(codec, stream);
    if (!ok) state.SkipWithError("OpenJPEG failed");
    benchmark::DoNotOptimize(image->comps[0].data);
    opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
  }
}
// The second run uses every hardware thread; timing by wall clock lets the run with threads show
// what they save.
BENCHMARK(OpenJpegCall)->Arg(1)->Arg(Threads())->Unit(benchmark::kMillisecond)->UseRealTime();

void DecoderPacked(benchmark::State& state) {
  // A copy, because Decode takes a writable pointer to the input.
  Bytes jp2 = Picture();
  brantel::CJpeg2000Decoder decoder;
  std::vector<unsigned char> out(704 * 576 * 2);
  for (auto _ : state) {
    // Reset each iteration to the whole buffer, 704 * 576 * 2 bytes, two per pixel in packed
    // 4:2:2.
    int outSize = static_cast<int>(out.size());
    unsigned long secondField = 0;
    if (decoder.Decode(jp2.data(), static_cast<long>(jp2.size()), out.data(), outSize, secondField) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(DecoderPacked)->Unit(benchmark::kMillisecond)->UseRealTime();

void DecoderPlanar(benchmark::State& state) {
  Bytes jp2 = Picture();
  brantel::CJpeg2000Decoder decoder;
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  for (auto _ : state) {
    // No output buffer is given (null, size 0); the six-entry arrays take the planes' pointers,
    // sizes and strides.
    if (decoder.DecodePlanar(jp2.data(), static_cast<long>(jp2.size()), nullptr, 0, planes, sizes, strides) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(planes[0]);
  }
}
BENCHMARK(DecoderPlanar)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
