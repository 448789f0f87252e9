// Decompression of a code-stream into horizontal stripes of 8-bit samples,
// top to bottom, with free placement of each component's samples.
#pragma once

#include "kakadu/kdu_compressed.h"

#include <vector>

struct kdu_stripe_state;

class kdu_stripe_decompressor {
 public:
  kdu_stripe_decompressor() = default;
  kdu_stripe_decompressor(const kdu_stripe_decompressor&) = delete;
  kdu_stripe_decompressor& operator=(const kdu_stripe_decompressor&) = delete;
  ~kdu_stripe_decompressor();

  // Starts decompressing codestream, with the worker threads of env if given.
  // Errors are raised (kdu_raise_error).
  void start(kdu_codestream codestream, bool force_precise = false, bool want_fastest = false,
             kdu_thread_env* env = nullptr);
  // Fills stripe_heights[c] for every component with the number of rows to
  // pull next: between preferred_min and absolute_max, never more than the
  // rows left. max_stripe_heights (optional) receives the largest heights any
  // later call can recommend. Returns true when all components share one
  // tile (always, for this implementation).
  bool get_recommended_stripe_heights(int preferred_min, int absolute_max, int stripe_heights[],
                                      int* max_stripe_heights = nullptr);
  // Writes stripe_heights[c] rows of each component c into one interleaved
  // buffer: sample x of row y of component c goes to
  //   buffer + sample_offsets[c] + y * row_gaps[c] + x * sample_gaps[c].
  // Defaults: offsets c, gaps = number of components, row gaps = width × gap.
  // Samples are converted to precisions[c] bits (default 8), unsigned.
  // Returns true while rows remain to be pulled.
  bool pull_stripe(kdu_byte* buffer, const int stripe_heights[], const int* sample_offsets = nullptr,
                   const int* sample_gaps = nullptr, const int* row_gaps = nullptr,
                   const int* precisions = nullptr);
  // The same with one buffer per component (default gap 1, row gap = width).
  bool pull_stripe(kdu_byte* const buffers[], const int stripe_heights[], const int* sample_gaps = nullptr,
                   const int* row_gaps = nullptr, const int* precisions = nullptr);
  // Ends decompression; returns false if not all rows were pulled.
  bool finish();

 private:
  kdu_stripe_state* state_ = nullptr;
};
