// The JP2 file format: a family source over a compressed source, and the JP2
// source that reads the file's header boxes and leads to the code-stream.
#pragma once

#include "kakadu/kdu_compressed.h"

struct jp2_family_state;
struct jp2_source_state;

// The family of boxes of one JP2 file, read through a compressed source that
// must stay alive until close().
class jp2_family_src {
 public:
  jp2_family_src() = default;
  jp2_family_src(const jp2_family_src&) = delete;
  jp2_family_src& operator=(const jp2_family_src&) = delete;
  virtual ~jp2_family_src();
  // Opens the family on source; errors are raised (kdu_raise_error).
  void open(kdu_compressed_source* source);
  bool exists() const { return state_ != nullptr; }
  void close();

  jp2_family_state* state() const { return state_; }

 private:
  jp2_family_state* state_ = nullptr;
};

class jp2_source {
 public:
  jp2_source() = default;
  jp2_source(const jp2_source&) = delete;
  jp2_source& operator=(const jp2_source&) = delete;
  ~jp2_source();
  // Opens the JP2 source on an open family; returns false if the family is
  // not open. Errors are raised.
  bool open(jp2_family_src* family);
  // Reads the header boxes up to the code-stream and the code-stream's main
  // header; returns false if the data is not a JP2 file. Errors are raised.
  bool read_header();
  bool exists() const { return state_ != nullptr; }
  void close();

  jp2_source_state* state() const { return state_; }

 private:
  jp2_source_state* state_ = nullptr;
};
