#include "engine_pool.h"

#include <dlfcn.h>
#include <unistd.h>
#include <winapi/lazy_library.h>
#include <winapi/sync.h>

#include <string>

#include "library.h"

namespace brantel::zephane {

namespace {

constexpr const char* kUnit = ".\\engine_pool.cpp";
constexpr unsigned short kFieldWidth = 720;

// Passed as the reserved argument of WaveletPartialDecompress, which the
// engine never touches.
unsigned char g_scratch[64];

// The engine copies are installed beside this library; only that directory
// is searched, so that a copy removed from it stays missing. When the
// directory cannot be told, the loader's search path is used.
void* OpenEngine(const char* fileName) {
  const std::string own = winapi::ModuleDirectory(reinterpret_cast<const void*>(&OpenEngine));
  if (!own.empty()) return winapi::OpenLibrary(own + '/' + fileName, "", nullptr);
  return winapi::OpenLibrary(fileName, "", nullptr);
}

}  // namespace

void EnginePool::Load() {
  // Tested first without the lock: after the first call this is one load.
  if (!notLoaded_.load(std::memory_order_acquire)) return;
  winapi::CriticalSectionLock hold(LoadLock());
  if (!notLoaded_.load(std::memory_order_relaxed)) return;
  for (int i = 0; i < kSlots; ++i) {
    void* library = OpenEngine(kEngineFiles[i]);
    if (!library) continue;
    Slot slot;
    slot.decompress = reinterpret_cast<DecompressFunction*>(dlsym(library, kDecompress.name));
    slot.partialDecompress = reinterpret_cast<PartialDecompressFunction*>(dlsym(library, kPartialDecompress.name));
    slot.partialCompress = reinterpret_cast<PartialCompressFunction*>(dlsym(library, kPartialCompress.name));
    // A copy without all three functions is not an engine this library can use.
    if (!slot.decompress || !slot.partialDecompress || !slot.partialCompress) {
      dlclose(library);
      continue;
    }
    slot.event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    if (!slot.event) {
      dlclose(library);
      continue;
    }
    slot.library = library;
    slots_[i] = slot;
  }
  // Loading ends, as it always has, with a 1 ms pause inside the load lock
  // after every copy is loaded and its event made: callers that arrive
  // meanwhile wait at the lock and find a complete pool once it is marked
  // loaded. The flag is published with release order, so correctness does
  // not rest on the pause; it changes no result and costs 1 ms once per
  // process.
  usleep(1000);
  notLoaded_.store(false, std::memory_order_release);
}

int EnginePool::Acquire() {
  Load();
  HANDLE events[kSlots];
  int owners[kSlots];
  DWORD count = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (!slots_[i].event) continue;
    events[count] = slots_[i].event;
    owners[count] = i;
    ++count;
  }
  if (count == 0) return -1;
  const DWORD waited = WaitForMultipleObjects(count, events, FALSE, INFINITE);
  const DWORD which = waited - WAIT_OBJECT_0;
  if (waited == WAIT_FAILED || which >= count) return -1;

  const int now = running_.fetch_add(1, std::memory_order_relaxed) + 1;
  int peak = peak_.load(std::memory_order_relaxed);
  while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  calls_.fetch_add(1, std::memory_order_relaxed);
  return owners[which];
}

void EnginePool::Free(int index) {
  running_.fetch_sub(1, std::memory_order_relaxed);
  SetEvent(slots_[index].event);
}

PoolStatistics EnginePool::Statistics() const {
  PoolStatistics s;
  if (!notLoaded_.load(std::memory_order_acquire))
    for (const Slot& slot : slots_) s.loadedSlots += slot.event != nullptr;
  s.peakConcurrent = peak_.load(std::memory_order_relaxed);
  s.calls = calls_.load(std::memory_order_relaxed);
  return s;
}

EnginePool::~EnginePool() {
  for (Slot& slot : slots_) {
    if (!slot.library) continue;
    Slot gone = slot;
    slot = Slot{};
    try {
      CloseHandle(gone.event);
    } catch (...) {
      ZEPHANE_ERROR(kUnit);
    }
    dlclose(gone.library);
  }
}

int PoolPartialDecompress(void* src, unsigned long srcLength, unsigned short fieldHeight, unsigned short* ioWidth,
                          unsigned short* ioHeight, bool lumaOnly, unsigned short* quantOut, void* bandTableOut,
                          void* workBuffer, unsigned long* workSize, bool deltaStream) {
  return Pool().Run(
      [&](const EnginePool::Slot& slot) {
        return slot.partialDecompress(src, srcLength, kFieldWidth, fieldHeight, g_scratch, ioWidth, ioHeight,
                                      lumaOnly, quantOut, bandTableOut, workBuffer, workSize, deltaStream);
      },
      kNoEngine);
}

int PoolPartialCompress(void* workBuffer, unsigned short width, unsigned short height, void* dst,
                        unsigned long* dstSize, bool ntsc, bool deltaStream, unsigned short* quant, bool lumaOnly) {
  return Pool().Run(
      [&](const EnginePool::Slot& slot) {
        return slot.partialCompress(workBuffer, width, height, dst, dstSize, ntsc, deltaStream, quant, lumaOnly);
      },
      kNoEngine);
}

void* PoolWaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                            void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly) {
  return Pool().Run(
      [&](const EnginePool::Slot& slot) {
        return slot.decompress(src, srcLength, width, height, dst, outWidth, outHeight, lumaOnly);
      },
      static_cast<void*>(nullptr));
}

PoolStatistics GetPoolStatistics() { return Pool().Statistics(); }

}  // namespace brantel::zephane
