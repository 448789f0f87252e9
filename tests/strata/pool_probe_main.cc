// strata_pool_probe THREADS FRAMES: decodes one Strata stream per thread
// through the engine pool of whichever libzephane.so the loader gave it (the
// tests run it against copies in folders with fewer engine copies), then
// prints one line:
//   library=PATH loaded=N peak=N calls=N decoded=N failed=N result=N pixels=N
// result is the first nonzero decoder result (0 when none failed); pixels
// counts the WaveletDecompress calls that returned the destination.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine_pool.h"
#include "strata_test_support.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::atoi(argv[1]) : 8;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 4;
  std::vector<std::vector<std::vector<std::uint8_t>>> streams;
  for (int t = 0; t < threads; ++t) streams.push_back(strata_test::MakeStrataStream(strata_test::MovingPattern, 5 * t, frames));

  std::atomic<int> decoded{0}, failed{0}, firstError{0}, pixels{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      Zephane::CStrataDecoder decoder(360, 288, false);
      std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(360));
      std::vector<std::uint8_t> picture(720 * 288 * 2);
      for (auto frame : streams[t]) {
        int size = 0;
        const int rc = decoder.Decode(frame.data(), static_cast<int>(frame.size()), image.data(), size, 0);
        if (rc != 0) {
          ++failed;
          int expected = 0;
          firstError.compare_exchange_strong(expected, rc);
          continue;
        }
        ++decoded;
        unsigned short w = 360, h = 288;
        if (Zephane::WaveletDecompress(image.data(), static_cast<unsigned long>(size), 720, 288, picture.data(), &w,
                                       &h, false) == picture.data())
          ++pixels;
      }
    });
  }
  for (auto& w : workers) w.join();

  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&Zephane::GetDeltaFrameWidth), &info);
  const auto stats = brantel::zephane::GetPoolStatistics();
  std::printf("library=%s loaded=%d peak=%d calls=%llu decoded=%d failed=%d result=%d pixels=%d\n",
              info.dli_fname ? info.dli_fname : "?", stats.loadedSlots, stats.peakConcurrent,
              static_cast<unsigned long long>(stats.calls), decoded.load(), failed.load(), firstError.load(),
              pixels.load());
  return 0;
}
