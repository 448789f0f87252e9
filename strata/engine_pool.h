// The engine pool: the four engine library copies "ondrelv4a" to "ondrelv4d"
// (libondrelv4a.so ... in the directory of this library), loaded on the
// first engine call, each guarded by an auto-reset event that is signalled
// while the instance is free. A caller waits for any free instance, runs one
// engine call on it and frees it again, so up to four calls run at once.
// Copies that cannot be loaded (or lack one of the three functions) stay
// empty for the life of the process; with none, every call fails.
#pragma once

#include <ondrel/ondrel.h>
#include <winapi/types.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "common/entry_point.h"

namespace brantel::zephane {

// The result of a pool call when no engine instance is available.
inline constexpr int kNoEngine = -1;

// WaveletPartialDecompress on a 720-wide field of fieldHeight rows; the
// reserved argument is the pool's scratch block.
int PoolPartialDecompress(void* src, unsigned long srcLength, unsigned short fieldHeight, unsigned short* ioWidth,
                          unsigned short* ioHeight, bool lumaOnly, unsigned short* quantOut, void* bandTableOut,
                          void* workBuffer, unsigned long* workSize, bool deltaStream);
int PoolPartialCompress(void* workBuffer, unsigned short width, unsigned short height, void* dst,
                        unsigned long* dstSize, bool ntsc, bool deltaStream, unsigned short* quant, bool lumaOnly);
void* PoolWaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                            void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);

// What the pool has done so far (tests and benchmarks).
struct PoolStatistics {
  int loadedSlots = 0;      // instances loaded (0 before the first call)
  int peakConcurrent = 0;   // most engine calls seen running at once
  std::uint64_t calls = 0;  // engine calls made
};
PoolStatistics GetPoolStatistics();

// The engine copies, and the entry points the pool binds in each, as
// <ondrel/ondrel.h> declares them (name and type written once; internal
// linkage, so the library exports none of these constants).
constexpr std::array<const char*, 4> kEngineFiles = {"libondrelv4a.so", "libondrelv4b.so", "libondrelv4c.so",
                                                            "libondrelv4d.so"};
constexpr auto kDecompress = BRANTEL_ENTRY_POINT(WaveletDecompress);
constexpr auto kPartialDecompress = BRANTEL_ENTRY_POINT(WaveletPartialDecompress);
constexpr auto kPartialCompress = BRANTEL_ENTRY_POINT(WaveletPartialCompress);
[[maybe_unused]] constexpr std::array kEngineEntryPoints = {kDecompress.name, kPartialDecompress.name,
                                                             kPartialCompress.name};
using DecompressFunction = decltype(kDecompress)::Function;
using PartialDecompressFunction = decltype(kPartialDecompress)::Function;
using PartialCompressFunction = decltype(kPartialCompress)::Function;

class EnginePool {
 public:
  static constexpr int kSlots = static_cast<int>(kEngineFiles.size());

  struct Slot {
    void* library = nullptr;
    DecompressFunction* decompress = nullptr;
    PartialDecompressFunction* partialDecompress = nullptr;
    PartialCompressFunction* partialCompress = nullptr;
    HANDLE event = nullptr;
  };

  EnginePool() = default;
  // Shutdown: closes each slot's event and unloads its library.
  ~EnginePool();
  EnginePool(const EnginePool&) = delete;
  EnginePool& operator=(const EnginePool&) = delete;

  // Reserves a free instance (loading the pool on first use), runs
  // call(slot) and frees the instance. failure when there is none.
  template <typename Call, typename Result>
  Result Run(Call&& call, Result failure) {
    const int index = Acquire();
    if (index < 0) return failure;
    struct Release {
      EnginePool* pool;
      int index;
      ~Release() { pool->Free(index); }
    } release{this, index};
    return call(slots_[index]);
  }

  PoolStatistics Statistics() const;

 private:
  void Load();
  int Acquire();
  void Free(int index);

  std::atomic<bool> notLoaded_{true};
  Slot slots_[kSlots];
  std::atomic<int> running_{0};
  std::atomic<int> peak_{0};
  std::atomic<std::uint64_t> calls_{0};
};

EnginePool& Pool();

}  // namespace brantel::zephane
