// CPanvex from several threads: one object shared by all, and one object per
// thread; the library mutex and the codec log sink under contention. Also
// run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "panvex/codec_log.h"
#include "panvex/panvex.h"
#include "panvex/panvex_mutex.h"
#include "winapi/debug_output.h"

namespace brantel {
namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 300;

// Each thread's frame has its own length, 257 + seed bytes, and its own content, so a picture
// holding another thread's frame fails HoldsFrame.
std::vector<unsigned char> Frame(int seed) {
  std::vector<unsigned char> frame(257 + seed);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>(i * 31 + seed);
  return frame;
}

// A fake-decoded picture is the frame itself.
bool HoldsFrame(const Ptr<CRCImgAutoBuffer>& picture, const std::vector<unsigned char>& frame) {
  // A null picture or a size mismatch returns false first, so the byte comparison covers exactly
  // sizeImg bytes from the start of the Y plane.
  if (picture.IsNull() || picture->sizeImg() != frame.size()) return false;
  const unsigned char* bytes = (*picture)[PLANE_Y];
  return std::equal(frame.begin(), frame.end(), bytes);
}

template <class Body>
void RunThreads(Body body) {
  std::vector<std::thread> threads;
  // Each thread gets its index t as the argument. All threads are joined before the caller reads
  // its counters.
  for (int t = 0; t < kThreads; ++t) threads.emplace_back(body, t);
  for (auto& thread : threads) thread.join();
}

TEST(PanvexConcurrency, OneObjectManyThreads) {
  CPanvex panvex(TYPE_FAKE);
  std::atomic<int> wrong{0}, decoded{0};
  RunThreads([&](int t) {
    const std::vector<unsigned char> frame = Frame(t);
    for (int round = 0; round < kRounds; ++round) {
      // Offsetting by t spreads the five actions, so at any moment some threads replace the
      // decoder while others switch type or decode.
      switch ((round + t) % 5) {
        case 0:
          // Replacing the decoder while others decode through it.
          panvex.SetType(TYPE_FAKE, true);
          break;
        case 1:
          // Type 11 is a type other than TYPE_FAKE. It is switched straight back, so other threads
          // see it only briefly.
          panvex.SetType(static_cast<PanvexType>(11), false);
          panvex.SetType(TYPE_FAKE, false);
          break;
        default: {
          unsigned long secondField = 0;
          Ptr<CRCImgAutoBuffer> picture =
              panvex.Decode(const_cast<unsigned char*>(frame.data()), static_cast<long>(frame.size()), secondField, 0, 0);
          // Null only while another thread has the object on type 11.
          if (!picture.IsNull()) {
            ++decoded;
            if (!HoldsFrame(picture, frame)) ++wrong;
          }
          const PanvexType type = panvex.GetType();
          if (type != TYPE_FAKE && type != 11) ++wrong;
          // FirstTime is called between decodes as well, so it also runs alongside SetType and
          // Decode from other threads.
          panvex.FirstTime();
        }
      }
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  // decoded must be positive, so the test cannot pass with every decode returning null.
  EXPECT_GT(decoded.load(), 0);
}

TEST(PanvexConcurrency, OneObjectPerThread) {
  std::atomic<int> wrong{0};
  RunThreads([&](int t) {
    CPanvex panvex;
    const std::vector<unsigned char> frame = Frame(t);
    for (int round = 0; round < kRounds; ++round) {
      // Every seventh round uses TYPE_H264, whose picture must not match the frame. The other
      // rounds use TYPE_FAKE and must return the frame. Every third round passes true as the
      // second argument.
      panvex.SetType(round % 7 == 0 ? TYPE_H264 : TYPE_FAKE, round % 3 == 0);
      unsigned long secondField = 0;
      Ptr<CRCImgAutoBuffer> picture =
          panvex.Decode(const_cast<unsigned char*>(frame.data()), static_cast<long>(frame.size()), secondField, 0, 0);
      const bool expected = round % 7 != 0;
      if (expected != HoldsFrame(picture, frame)) ++wrong;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
}

TEST(PanvexConcurrency, LibraryMutexSerialisesItsHolders) {
  long unguarded = 0;  // deliberately not atomic: the mutex guards it
  RunThreads([&](int) {
    for (int round = 0; round < kRounds; ++round) {
      PanvexMutexLock lock;
      ++unguarded;
    }
  });
  EXPECT_EQ(unguarded, long{kThreads} * kRounds);
}

// Packs the variadic arguments into a va_list for CodecLogCallback, with null and 0 as its first
// two arguments.
void Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CodecLogCallback(nullptr, 0, format, args);
  va_end(args);
}

TEST(PanvexConcurrency, CodecLogLinesStayWhole) {
  // Captures debug output while it is alive. Counting newlines checks that every call's line
  // arrives once, 6 * 300 = 1800 in all.
  winapi::CapturedDebugOutput captured;
  RunThreads([&](int t) {
    for (int round = 0; round < kRounds; ++round) Log("thread %d round %d\n", t, round);
  });
  const std::string text = captured.Text();
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, size_t{kThreads} * kRounds);
}

}  // namespace
}  // namespace brantel
