// Several CPanvex objects of the wavelet and Galdric types decoding on their
// own threads at once (they share the engine pools of the Strata libraries):
// every picture equals the one the same object makes alone.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "panvex/panvex.h"
#include "panvex/not_planar_decoder.h"
#include "wavelet_decoders_support.h"

namespace {

using namespace wavelet_decoders_test;

struct Job {
  brantel::PanvexType type;
  std::vector<Bytes> frames;
};

// Every frame's planar picture (Y, U, V back to back); empty on failure.
std::vector<Bytes> DecodeJob(const Job& job) {
  brantel::CPanvex panvex(job.type);
  brantel::NOTPLANAR_DECODER_EXTRA extra{true, 360, 288};
  panvex.SetParams(false, &extra);
  std::vector<Bytes> pictures;
  for (Bytes frame : job.frames) {
    Bytes planar(360 * 288 * 3 / 2);
    void* y = planar.data();
    void* u = nullptr;
    void* v = nullptr;
    int ySize = 0, uSize = 0, vSize = 0;
    unsigned long stride = 0;
    if (panvex.DecodePlanar(frame.data(), static_cast<long>(frame.size()), y, ySize, u, uSize, v, vSize, stride) != 0)
      planar.clear();
    pictures.push_back(planar);
  }
  return pictures;
}

TEST(WaveletDecodersOnThreads, SixObjectsOfThreeTypes) {
  std::vector<Job> jobs;
  for (int i = 0; i < 2; ++i) {
    std::vector<Bytes> images;
    for (int f = 0; f < 3; ++f) images.push_back(WaveletImage(10 * i + f));
    jobs.push_back({brantel::TYPE_WAVELET, images});
    jobs.push_back({brantel::TYPE_GALDRIC_OLD, StrataStream(7 * i, 4)});
    jobs.push_back({brantel::TYPE_GALDRIC_NEW, StrataStream(7 * i + 3, 4)});
  }
  std::vector<std::vector<Bytes>> results(jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < jobs.size(); ++i) threads.emplace_back([&, i] { results[i] = DecodeJob(jobs[i]); });
  for (auto& t : threads) t.join();

  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const auto alone = DecodeJob(jobs[i]);
    ASSERT_EQ(results[i].size(), jobs[i].frames.size());
    for (std::size_t f = 0; f < alone.size(); ++f) {
      EXPECT_FALSE(alone[f].empty()) << "job " << i << " frame " << f;
      EXPECT_EQ(results[i][f], alone[f]) << "job " << i << " frame " << f;
    }
  }
}

TEST(WaveletDecodersOnThreads, OneObjectSharedByThreads) {
  // CPanvex serialises the calls on one object: four threads feeding wavelet
  // images to one decoder all get whole pictures.
  brantel::CPanvex panvex(brantel::TYPE_WAVELET);
  brantel::NOTPLANAR_DECODER_EXTRA extra{true, 360, 288};
  panvex.SetParams(false, &extra);
  const Bytes image = WaveletImage(6);
  const Packed ref = ReferencePacked(image, 288, 360, 288);
  std::vector<int> bad(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < 5; ++k) {
        Bytes in = image;
        unsigned long second = 0;
        auto picture = panvex.Decode(in.data(), static_cast<long>(in.size()), second, 360, 288);
        if (picture.IsNull() ||
            Bytes(static_cast<unsigned char*>((*picture)[brantel::PLANE_Y]),
                  static_cast<unsigned char*>((*picture)[brantel::PLANE_Y]) + picture->sizeImg()) != ref.pixels)
          ++bad[t];
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(bad[t], 0) << "thread " << t;
}

}  // namespace
