// Internal state behind the handle classes: the OpenJPEG codec, stream and
// images that one JP2 file is decoded with.
#pragma once

#include <openjpeg.h>

#include <string>
#include <vector>

#include "kakadu/kdu_elementary.h"

class kdu_compressed_source;

struct jp2_family_state {
  // The file's bytes, read from the compressed source when the family opens;
  // kept (with its capacity) from one open to the next.
  std::vector<kdu_byte> bytes;
  bool open = false;
};

struct jp2_source_state {
  jp2_family_state* family = nullptr;
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* header = nullptr;  // after read_header
  std::size_t read_pos = 0;       // position of the stream in family->bytes
  std::string error;              // last error text of the codec

  ~jp2_source_state();
  // (Re)creates the codec and stream over the family's bytes, with `threads`
  // decoding threads (0 or 1: the calling thread only), and reads the
  // header. The codec library takes its thread count before the header
  // only. Errors are raised.
  void Open(int threads);
  void Release();
  int threads = 0;
  // Throws through kdu_raise_error with the codec's error text (or fallback).
  [[noreturn]] void RaiseError(const char* fallback);
};

struct kdu_codestream_state {
  jp2_source_state* source = nullptr;
  int first_component = 0;
  int num_components = 0;
};

struct kdu_stripe_state {
  jp2_source_state* source = nullptr;
  opj_image_t* image = nullptr;  // owned by the JP2 source
  int first_component = 0;
  int num_components = 0;
  std::vector<int> next_row;  // per component: first row not yet pulled
};
