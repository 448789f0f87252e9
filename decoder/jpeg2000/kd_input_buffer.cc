/*
 * Serves the SDK's reads from the caller's bytes through one position, which read advances, seek
 * moves and close resets.
 */
#include "jpeg2000/kd_input_buffer.h"

#include <algorithm>
#include <cstring>

namespace brantel::pv_internals {

// Null data or a non-positive size gives an empty source whose reads all return 0.
kd_input_buffer::kd_input_buffer(const void* data, kdu_long size)
    : m_data(static_cast<const kdu_byte*>(data)), m_size(data && size > 0 ? size : 0) {}

kd_input_buffer::~kd_input_buffer() = default;

bool kd_input_buffer::close() {
  m_pos = 0;
  return true;
}

int kd_input_buffer::get_capabilities() { return KDU_SOURCE_CAP_SEQUENTIAL | KDU_SOURCE_CAP_SEEKABLE; }

int kd_input_buffer::read(kdu_byte* buf, int num_bytes) {
  if (num_bytes <= 0 || !buf) return 0;
  // Example: size 100, position 90 and a request of 32 copy 10 bytes; the next read returns 0.
  const kdu_long count = std::min<kdu_long>(num_bytes, m_size - m_pos);
  if (count <= 0) return 0;
  std::memcpy(buf, m_data + m_pos, static_cast<std::size_t>(count));
  m_pos += count;
  return static_cast<int>(count);
}

bool kd_input_buffer::seek(kdu_long offset) {
  // An offset equal to the size is refused, so there is no seeking to the end.
  if (offset < 0 || offset >= m_size) return false;
  m_pos = offset;
  return true;
}

kdu_long kd_input_buffer::get_pos() { return m_pos; }

bool kd_input_buffer::set_tileheader_scope(int, int) { return false; }
bool kd_input_buffer::set_precinct_scope(kdu_long) { return false; }
bool kd_input_buffer::set_main_header_scope() { return false; }

}  // namespace brantel::pv_internals
