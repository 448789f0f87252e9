// Compressed data sources and the code-stream of one JPEG 2000 picture.
#pragma once

#include "kakadu/kdu_elementary.h"

class jp2_source;
class kdu_thread_env;
struct kdu_codestream_state;

// A source of compressed bytes. The SDK reads through these operations only,
// so a source may sit on a file, a socket or memory.
class kdu_compressed_source {
 public:
  virtual ~kdu_compressed_source() = default;
  // Ends reading; returns false if the source had a problem.
  virtual bool close() { return true; }
  // KDU_SOURCE_CAP_* flags.
  virtual int get_capabilities() { return KDU_SOURCE_CAP_SEQUENTIAL; }
  // Copies up to num_bytes bytes into buf and returns how many were copied
  // (0 at the end of the data).
  virtual int read(kdu_byte* buf, int num_bytes) = 0;
  // Moves the read position to offset bytes from the start (seekable sources).
  virtual bool seek(kdu_long offset) { (void)offset; return false; }
  // The read position, -1 when unknown.
  virtual kdu_long get_pos() { return -1; }
  // Scopes of cached sources (tile headers, precincts, main header); plain
  // sources do not support them.
  virtual bool set_tileheader_scope(int tnum, int num_tiles) { (void)tnum; (void)num_tiles; return false; }
  virtual bool set_precinct_scope(kdu_long unique_id) { (void)unique_id; return false; }
  virtual bool set_main_header_scope() { return false; }
};

// The code-stream of one picture: a handle, empty until create().
class kdu_codestream {
 public:
  bool exists() const { return state_ != nullptr; }
  // Attaches to the code-stream inside an opened JP2 source whose header has
  // been read. Errors are raised (kdu_raise_error).
  void create(jp2_source* source, kdu_thread_env* env = nullptr);
  // Limits decoding to max_components components starting at first_component
  // (0: all), discarding resolution levels and keeping max_layers quality
  // layers (0: all).
  void apply_input_restrictions(int first_component, int max_components, int discard_levels, int max_layers);
  // Number of components, of the output image or of the code-stream.
  int get_num_components(bool want_output_comps = false) const;
  // Size of component comp (or of the whole image for comp < 0).
  void get_dims(int comp, kdu_dims& dims, bool want_output_comps = false) const;
  void destroy();

  kdu_codestream_state* state() const { return state_; }

 private:
  kdu_codestream_state* state_ = nullptr;
};
