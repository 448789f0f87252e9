// Threads that resize, zoom and build the Lanczos table at the same time:
// the table is built once and every thread gets the single-threaded result.
#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "resize/lanczos_table.h"
#include "vidora/resize.h"
#include "vidora/zoom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ResizeConcurrency, FirstUseFromFourThreads) {
  const int sw = 176, sh = 144, dw = 352, dh = 288;
  Bytes src(2 * sw * sh);
  std::mt19937 rng(3);
  for (auto& b : src) b = static_cast<std::uint8_t>(rng());
  std::vector<Bytes> out(4, Bytes(2 * dw * dh));
  std::vector<Bytes> bmp(4, Bytes(54 + 3 * 96 * 64));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      DLL_ResizeYUV(src.data(), sw, sh, 2 * sw, out[t].data(), dw, dh, 2 * dw);
      int w = 96, h = 64;
      DLL_Zoom(src.data(), sw, sh, nullptr, bmp[t].data(), w, h);
    });
  for (auto& th : threads) th.join();
  Bytes expected(2 * dw * dh);
  DLL_ResizeYUV(src.data(), sw, sh, 2 * sw, expected.data(), dw, dh, 2 * dw);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(out[t], expected) << t;
    EXPECT_EQ(bmp[t], bmp[0]) << t;
  }
  EXPECT_EQ(brantel::vidora::LanczosTable()[4096], 65536);
}

}  // namespace
