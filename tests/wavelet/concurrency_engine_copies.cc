// The four engine copies the Strata pool loads by name run four decodes at
// once, each with its own state and lock.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"

namespace brantel::ondrel {
namespace {

using DecompressFn = void* (*)(void*, unsigned long, unsigned short, unsigned short, void*, unsigned short*,
                               unsigned short*, bool);
using PartialDecompressFn = int (*)(void*, unsigned long, unsigned short, unsigned short, void*, unsigned short*,
                                    unsigned short*, bool, unsigned short*, void*, void*, unsigned long*, bool);

// build/tests/<program> -> build/lib
std::string LibraryDirectory() {
  // readlink does not add a terminator, so the string is built from the returned length alone. The
  // directory is cut at the last '/', so /x/build/tests/prog gives /x/build/tests/../lib/. When
  // readlink fails, exe is empty, rfind gives npos, and the result is just "/../lib/".
  char path[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
  return exe.substr(0, exe.rfind('/')) + "/../lib/";
}

// One loaded library and its two entry points. A null field means either dlopen or that symbol's
// dlsym failed, and the tests assert on that before any call.
struct Copy {
  void* handle = nullptr;
  DecompressFn decompress = nullptr;
  PartialDecompressFn partialDecompress = nullptr;
};

Copy Open(const std::string& name) {
  Copy c;
  // RTLD_NOW binds every symbol at load time, so a missing dependency shows up here as a null
  // handle rather than at the first call. RTLD_LOCAL keeps this copy's symbols from resolving
  // references in libraries loaded after it, so the four copies do not bind to one another.
  c.handle = dlopen((LibraryDirectory() + name).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (c.handle) {
    // Lookups are only done on a live handle. A symbol the library lacks leaves its pointer null.
    c.decompress = reinterpret_cast<DecompressFn>(dlsym(c.handle, "WaveletDecompress"));
    c.partialDecompress = reinterpret_cast<PartialDecompressFn>(dlsym(c.handle, "WaveletPartialDecompress"));
  }
  return c;
}

// Builds a compressed 720 × 288 stream from random sparse coefficients. It fills bands 1 and up of
// the work area, picks random quantizers, and runs the in-process Engine. The same seed always
// gives the same stream.
std::vector<uint8_t> MakeStream(unsigned seed) {
  const Geometry g = ComputeGeometry(720, 288, 0);
  std::vector<uint8_t> work(g.workSize, 0);
  const BandTargets t = PackedTargets(g, WorkBase(work.data()));
  std::mt19937 rng(seed);
  // Band 0 stays all zero. In the other bands about one coefficient in three gets a value in [-32,
  // 31].
  for (int i = 1; i < kBandCount; ++i)
    for (size_t k = 0; k < g.bands[i].count(); ++k)
      if (rng() % 3 == 0) t.at[i][k] = static_cast<int16_t>(static_cast<int>(rng() % 64) - 32);
  std::vector<uint16_t> quant(kBandCount);
  // Each quantizer falls in 4..403.
  for (uint16_t& q : quant) q = static_cast<uint16_t>(4 + rng() % 400);
  std::vector<uint8_t> out(MaxStreamBytes(g));
  unsigned long size = 0;
  Engine engine;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void.
  EXPECT_EQ(engine.PartialCompress(work.data(), 720, 288, out.data(), &size, false, false, quant.data(), false), 0);
  // Trims the worst-case buffer from MaxStreamBytes down to the bytes actually produced.
  out.resize(size);
  return out;
}

TEST(EngineCopies, FourCopiesDecodeAtOnce) {
  const char* names[] = {"libondrelv4a.so", "libondrelv4b.so", "libondrelv4c.so", "libondrelv4d.so"};
  Copy copies[4];
  for (int i = 0; i < 4; ++i) {
    copies[i] = Open(names[i]);
    // dlerror reports the last dlopen or dlsym failure. Stopping here means no thread ever starts
    // with a null entry point.
    ASSERT_NE(copies[i].decompress, nullptr) << names[i] << ": " << dlerror();
    ASSERT_NE(copies[i].partialDecompress, nullptr) << names[i];
  }
  // Separate copies, not one library reached four times.
  for (int i = 1; i < 4; ++i) EXPECT_NE(copies[i].decompress, copies[0].decompress);

  std::vector<std::vector<uint8_t>> streams, expected;
  // Reference pictures are decoded in-process before any thread starts. After that, the threads
  // only read streams and expected.
  Engine reference;
  for (int i = 0; i < 4; ++i) {
    streams.push_back(MakeStream(100 + i));
    std::vector<uint8_t> picture(1440 * 288);
    unsigned short w = 720, h = 288;
    ASSERT_NE(reference.Decompress(streams[i].data(), streams[i].size(), 720, 288, picture.data(), &w, &h, false),
              nullptr);
    expected.push_back(std::move(picture));
  }

  // With stream (i + round) % 4, thread 1 decodes streams 1, 2, 3, 0, 1, 2, so every thread meets
  // every stream at least once.
  const int rounds = 6;
  // One counter per thread, so each thread writes only its own slot and no counter is shared while
  // they run.
  int failures[4] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    // Everything is captured by reference except i, which is copied so each thread keeps its own
    // index.
    threads.emplace_back([&, i] {
      std::vector<uint8_t> picture(1440 * 288);
      const Geometry g = ComputeGeometry(720, 288, 0);
      std::vector<uint8_t> work(g.workSize + 8);
      std::vector<uint16_t> quant(kBandCount);
      for (int round = 0; round < rounds; ++round) {
        // Every thread decodes every stream, each through its own copy.
        const std::vector<uint8_t>& stream = streams[(i + round) % 4];
        // The entry points take a non-const pointer, so each call gets a private copy rather than
        // the stream shared by all threads.
        std::vector<uint8_t> src(stream);
        unsigned short w = 720, h = 288;
        if (copies[i].decompress(src.data(), src.size(), 720, 288, picture.data(), &w, &h, false) == nullptr ||
            picture != expected[(i + round) % 4])
          ++failures[i];
        // Width and height are in/out parameters and are reset before the second call.
        w = 720, h = 288;
        unsigned long ws = 0;
        // The partial decode is given no picture, a private quant array and a private work buffer.
        // Only its return code of 0 is checked.
        if (copies[i].partialDecompress(src.data(), src.size(), 720, 288, nullptr, &w, &h, false, quant.data(),
                                        nullptr, work.data(), &ws, false) != 0)
          ++failures[i];
      }
    });
  }
  // All threads are joined before failures is read and before any library is closed.
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(failures[i], 0) << names[i];
  for (Copy& c : copies) dlclose(c.handle);
}

// Two threads call the same loaded copy at the same time, four times each. The test passes only if
// each call still yields the reference picture.
TEST(EngineCopies, OneCopyServesTwoThreadsInTurn) {
  Copy copy = Open("libondrel.so");
  ASSERT_NE(copy.decompress, nullptr) << dlerror();
  const std::vector<uint8_t> stream = MakeStream(7);
  std::vector<uint8_t> expected(1440 * 288);
  Engine reference;
  unsigned short w = 720, h = 288;
  ASSERT_NE(reference.Decompress(stream.data(), stream.size(), 720, 288, expected.data(), &w, &h, false), nullptr);
  int failures[2] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] {
      std::vector<uint8_t> picture(1440 * 288);
      // Each thread decodes from its own copy of the stream.
      std::vector<uint8_t> src(stream);
      for (int round = 0; round < 4; ++round) {
        unsigned short ow = 720, oh = 288;
        if (copy.decompress(src.data(), src.size(), 720, 288, picture.data(), &ow, &oh, false) == nullptr ||
            picture != expected)
          ++failures[i];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures[0] + failures[1], 0);
  dlclose(copy.handle);
}

}  // namespace
}  // namespace brantel::ondrel
