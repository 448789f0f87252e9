// Start-up and shutdown of the Strata library's process-wide state.
#include "library.h"

#include <winapi/cpu.h>

#include "engine_pool.h"

namespace brantel::zephane {

namespace {

bool TestSse2() {
  try {
    return winapi::GetCpuFeatures().sse2;
  } catch (...) {
    return false;
  }
}

// Members are torn down in reverse order: the pool (events, engine
// libraries) first, then the locks, the trace channel last.
struct LibraryState {
  // Read once while the library loads, before any of its functions can run.
  brantel::trace::TraceChannel trace{"Strata"};
  winapi::CriticalSection loadLock;
  // The SSE2 answer of the processor (after BRANTEL_CPU), kept for the
  // noise filters; a failing test counts as absent.
  bool sse2 = TestSse2();
  EnginePool pool;
};

LibraryState g_state;

}  // namespace

const brantel::trace::TraceChannel& Trace() { return g_state.trace; }
winapi::CriticalSection& LoadLock() { return g_state.loadLock; }
bool HasSse2() { return g_state.sse2; }
EnginePool& Pool() { return g_state.pool; }

}  // namespace brantel::zephane
