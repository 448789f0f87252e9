// Several CPanvex objects decoding H.264 on their own threads at once: each
// gets the reference pictures, while codec contexts are opened and torn
// down under the shared named mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "panvex/av_decoder.h"
#include "panvex/panvex.h"
#include "video_fixtures.h"

namespace brantel::video_test {
namespace {

TEST(VideoDecoderThreads, SeveralObjectsDecodeH264AtOnce) {
  const std::vector<Frame> frames = Frames("h264_352x288.h264");
  const std::vector<std::string> sums = ReferenceSums("h264_352x288.md5");
  ASSERT_FALSE(frames.empty());
  ASSERT_EQ(frames.size(), sums.size());

  constexpr int kThreads = 4, kRounds = 3;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        // A new object every round: contexts are opened and torn down while
        // the other threads decode.
        CPanvex panvex(TYPE_H264);
        for (std::size_t i = 0; i < frames.size(); ++i) {
          VideoSlice slice;
          slice.data = const_cast<std::uint8_t*>(frames[i].data());
          slice.size = frames[i].size();
          if (panvex.DecodeSlicesPlanar(&slice, 1) != 0 || !slice.y || SliceMd5(slice) != sums[i]) ++mismatches;
        }
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

TEST(VideoDecoderThreads, OneObjectSharedByThreads) {
  const std::vector<Frame> frames = Frames("mjpeg_444.avi");
  const std::vector<std::string> sums = ReferenceSums("mjpeg_444_420.md5");
  ASSERT_FALSE(frames.empty());
  CPanvex panvex(TYPE_MJPEG);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 4; ++round)
        for (std::size_t i = 0; i < frames.size(); ++i) {
          // Motion JPEG frames stand alone, so any order decodes the same.
          std::vector<std::uint8_t> planes(320 * 240 * 3 / 2);
          void* y = planes.data();
          void* u = nullptr;
          void* v = nullptr;
          int ySize = 0, uSize = 0, vSize = 0;
          unsigned long stride = 0;
          if (panvex.DecodePlanar(const_cast<std::uint8_t*>(frames[i].data()), static_cast<long>(frames[i].size()),
                                  y, ySize, u, uSize, v, vSize, stride) != 0 ||
              ySize != static_cast<int>(stride * 240 + uSize + vSize))
            ++mismatches;
        }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace brantel::video_test
