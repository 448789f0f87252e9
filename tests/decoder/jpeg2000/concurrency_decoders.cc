// Decoders of separate objects running at once: JPEG 2000 decoders (each
// with its own worker threads and the process-wide message sinks) and audio
// decoders opening and closing codec contexts under the named mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "fixture_files.h"
#include "panvex/audio/av_audio_decoders.h"
#include "panvex/panvex.h"

namespace brantel {
namespace {

TEST(DecodersAtOnce, JpegAndAudioOnFourThreads) {
  const auto jp2 = testing::ReadFixture("jpeg2000/yuv422_352x288.jp2");
  const auto bad = testing::ReadFixture("jpeg2000/grey_352x288.jp2");
  const auto ulaw = testing::ReadFixture("audio/tone.ulaw");
  ASSERT_FALSE(jp2.empty());
  std::atomic<int> failures{0};
  auto pictures = [&] {
    CPanvex panvex(TYPE_JPEG2000);
    std::vector<unsigned char> data = jp2, grey = bad;
    std::vector<unsigned char> out(352 * 288 * 2);
    for (int i = 0; i < 6; ++i) {
      int outSize = 0;
      unsigned long second = 0;
      if (panvex.Decode(data.data(), static_cast<long>(data.size()), out.data(), outSize, second) != 0) ++failures;
      if (panvex.Decode(grey.data(), static_cast<long>(grey.size()), out.data(), outSize, second) != -1) ++failures;
    }
  };
  auto sound = [&] {
    std::vector<unsigned char> data = ulaw, out(4096);
    for (int i = 0; i < 50; ++i) {
      CG711uDecoder decoder;  // a context opened and closed every round
      AVAUDIO_DECODER_EXTRA extra;
      extra.channels = 1 + i % 2;
      decoder.SetParams(&extra);
      int outSize = static_cast<int>(out.size());
      if (decoder.Decode(data.data(), 320, out.data(), outSize) != 0 || outSize != 640) ++failures;
    }
  };
  std::vector<std::thread> threads;
  threads.emplace_back(pictures);
  threads.emplace_back(pictures);
  threads.emplace_back(sound);
  threads.emplace_back(sound);
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace brantel
