#include "jpeg2000/kdu_dbg_message.h"

namespace brantel::pv_internals {

namespace {
// Made when the library loads, in this order.
kdu_dbg_message g_debugSink;
kdu_message_formatter g_debugFormatter(&g_debugSink, 79);
}  // namespace

void kdu_dbg_message::put_text(const char*) {}

void kdu_dbg_message::flush(bool) {}

kdu_message_formatter& DebugMessageFormatter() { return g_debugFormatter; }

}  // namespace brantel::pv_internals
