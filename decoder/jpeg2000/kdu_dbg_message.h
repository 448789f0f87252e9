// The message sink of the JPEG 2000 decoder: SDK warnings and errors are
// discarded (an error still ends the decode it happened in). One process-wide
// sink and one formatter around it live from library load to unload.
#pragma once

#include "kakadu/kdu_messaging.h"

namespace brantel::pv_internals {

class kdu_dbg_message : public kdu_message {
 public:
  void put_text(const char* text) override;
  void flush(bool end_of_message = false) override;
};

// The process-wide formatter (line width 79) over the discarding sink, which
// every per-slice decoding object installs as warning and error sink.
kdu_message_formatter& DebugMessageFormatter();

}  // namespace brantel::pv_internals
