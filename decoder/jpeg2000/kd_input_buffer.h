// An in-memory compressed source over the caller's bytes, read by the JPEG
// 2000 SDK. The bytes are not copied and must outlive the source.
#pragma once

#include "kakadu/kdu_compressed.h"

namespace brantel::pv_internals {

class kd_input_buffer : public kdu_compressed_source {
 public:
  kd_input_buffer(const void* data, kdu_long size);
  ~kd_input_buffer() override;

  // Rewinds to the start; true.
  bool close() override;
  // Sequential and seekable.
  int get_capabilities() override;
  // Copies min(num_bytes, bytes left) bytes and advances; 0 for a negative
  // request or at the end.
  int read(kdu_byte* buf, int num_bytes) override;
  // Moves to an offset below the size (true); any other offset is refused.
  bool seek(kdu_long offset) override;
  kdu_long get_pos() override;
  // No cached scopes.
  bool set_tileheader_scope(int tnum, int num_tiles) override;
  bool set_precinct_scope(kdu_long unique_id) override;
  bool set_main_header_scope() override;

 private:
  const kdu_byte* m_data;
  kdu_long m_size;
  kdu_long m_pos = 0;
};

}  // namespace brantel::pv_internals
