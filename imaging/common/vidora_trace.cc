#include "common/vidora_trace.h"

namespace brantel::vidora {

namespace {
// Read while the library loads, before any of its functions can run.
const trace::TraceChannel g_trace("Vidora");
}  // namespace

const trace::TraceChannel& Trace() { return g_trace; }

}  // namespace brantel::vidora
