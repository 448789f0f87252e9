// The engine pool under load: eight threads decoding eight streams share the
// four engine copies, never more than four engine calls at once. With only
// "ondrelv4a" beside the library every call succeeds one at a time; with no
// engine copy every decode fails with -1. The last two run the pool probe
// against a copy of libzephane.so in a folder holding only those engines.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine_pool.h"
#include "strata_test_support.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

namespace {

namespace fs = std::filesystem;

TEST(StrataPool, EightThreadsShareFourEngines) {
  constexpr int kThreads = 8;
  std::vector<std::vector<std::vector<std::uint8_t>>> streams;
  for (int t = 0; t < kThreads; ++t) streams.push_back(strata_test::MakeStrataStream(strata_test::MovingPattern, 3 * t, 6));

  std::atomic<int> failures{0};
  std::vector<std::vector<std::uint8_t>> lastImages(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      Zephane::CStrataDecoder decoder(360, 288, false);
      std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(360));
      std::vector<std::uint8_t> picture(720 * 288 * 2);
      for (auto frame : streams[t]) {
        int size = 0;
        if (decoder.Decode(frame.data(), static_cast<int>(frame.size()), image.data(), size, 0) != 0) {
          ++failures;
          continue;
        }
        unsigned short w = 360, h = 288;
        if (!Zephane::WaveletDecompress(image.data(), static_cast<unsigned long>(size), 720, 288, picture.data(), &w,
                                        &h, false))
          ++failures;
        lastImages[t].assign(image.begin(), image.begin() + size);
      }
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(failures.load(), 0);
  const auto stats = brantel::zephane::GetPoolStatistics();
  EXPECT_EQ(stats.loadedSlots, 4);
  EXPECT_LE(stats.peakConcurrent, 4);
  EXPECT_GE(stats.peakConcurrent, 1);

  // Each thread's result equals the same stream decoded alone.
  for (int t = 0; t < kThreads; ++t) {
    Zephane::CStrataDecoder decoder(360, 288, false);
    std::vector<std::uint8_t> image(Zephane::MaxFrameBytes(360));
    int size = 0;
    for (auto frame : streams[t])
      ASSERT_EQ(decoder.Decode(frame.data(), static_cast<int>(frame.size()), image.data(), size, 0), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + size), lastImages[t]) << "thread " << t;
  }
}

// A folder with a copy of libzephane.so and the named engine copies.
class ProbeFolder {
 public:
  explicit ProbeFolder(const std::vector<std::string>& engines) {
    char pattern[] = "/tmp/strata_pool_XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::copy_file(STRATA_LIBRARY_FILE, dir_ / fs::path(STRATA_LIBRARY_FILE).filename());
    for (const auto& e : engines) fs::copy_file(fs::path(STRATA_ENGINE_DIR) / e, dir_ / e);
  }
  ~ProbeFolder() { fs::remove_all(dir_); }

  // Runs the probe with the folder first on the loader path.
  std::string Run(int threads) const {
    const std::string command = "LD_LIBRARY_PATH=" + dir_.string() + " " + STRATA_POOL_PROBE + " " +
                                std::to_string(threads) + " 3";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, p)) out += buffer;
      pclose(p);
    }
    return out;
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

int Field(const std::string& line, const char* name) {
  const std::string key = std::string(" ") + name + "=";
  const auto at = line.find(key);
  return at == std::string::npos ? -999 : std::atoi(line.c_str() + at + key.size());
}

TEST(StrataPool, OnlyTheFirstEngineServesEveryCallAlone) {
  ProbeFolder folder({"libondrelv4a.so"});
  const std::string line = folder.Run(8);
  ASSERT_NE(line.find("library=" + folder.path() + "/"), std::string::npos) << line;
  EXPECT_EQ(Field(line, "loaded"), 1) << line;
  EXPECT_EQ(Field(line, "peak"), 1) << line;
  EXPECT_EQ(Field(line, "decoded"), 24) << line;
  EXPECT_EQ(Field(line, "failed"), 0) << line;
  EXPECT_EQ(Field(line, "pixels"), 24) << line;
}

TEST(StrataPool, WithoutEnginesEveryDecodeFails) {
  ProbeFolder folder({});
  const std::string line = folder.Run(4);
  ASSERT_NE(line.find("library=" + folder.path() + "/"), std::string::npos) << line;
  EXPECT_EQ(Field(line, "loaded"), 0) << line;
  EXPECT_EQ(Field(line, "calls"), 0) << line;
  EXPECT_EQ(Field(line, "decoded"), 0) << line;
  EXPECT_EQ(Field(line, "failed"), 12) << line;
  EXPECT_EQ(Field(line, "result"), -1) << line;
}

}  // namespace
