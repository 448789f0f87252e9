// Decoding H.264 704 x 576 frames: CPanvex::DecodeSlicesPlanar (lock,
// forwarding, slice framing, output planes) against the same codec with the
// same options called directly (send the packet, receive the picture). The
// clip's frames are decoded in a loop; it starts with an IDR frame, so each
// pass restarts cleanly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "decode_video_demuxer.h"
#include "panvex/av_decoder.h"
#include "panvex/panvex.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

const std::vector<std::vector<std::uint8_t>>& Frames() {
  static const auto frames =
      brantel::tool::ReadVideoFrames(std::string(BRANTEL_VIDEO_FIXTURES) + "/h264_704x576.h264");
  if (frames.empty()) {
    std::fprintf(stderr, "no frames in the H.264 fixture\n");
    std::exit(1);
  }
  return frames;
}

void BM_PanvexDecodeSlicesPlanar(benchmark::State& state) {
  const auto& frames = Frames();
  brantel::CPanvex panvex(brantel::TYPE_H264);
  std::size_t i = 0;
  for (auto _ : state) {
    brantel::VideoSlice slice;
    slice.data = const_cast<std::uint8_t*>(frames[i].data());
    slice.size = frames[i].size();
    if (panvex.DecodeSlicesPlanar(&slice, 1) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(slice.y);
    i = (i + 1) % frames.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LibavcodecDirect(benchmark::State& state) {
  const auto& frames = Frames();
  AVCodecContext* context = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
  context->workaround_bugs = FF_BUG_AUTODETECT;
  context->flags2 |= AV_CODEC_FLAG2_FAST;
  avcodec_open2(context, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  std::size_t i = 0;
  for (auto _ : state) {
    packet->data = const_cast<std::uint8_t*>(frames[i].data());
    packet->size = static_cast<int>(frames[i].size());
    if (avcodec_send_packet(context, packet) < 0 || avcodec_receive_frame(context, frame) < 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(frame->data[0]);
    av_frame_unref(frame);
    i = (i + 1) % frames.size();
  }
  state.SetItemsProcessed(state.iterations());
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
}

// Interleaved repetitions keep the two comparable on a shared machine.
BENCHMARK(BM_LibavcodecDirect)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_PanvexDecodeSlicesPlanar)->MinTime(2.0)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
