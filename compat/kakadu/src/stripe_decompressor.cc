// Stripe decompression on OpenJPEG: start() decodes the whole picture with
// the environment's threads, then pull_stripe() hands it out top to bottom,
// converting each sample to the requested precision and placing it where the
// caller's offsets and gaps say.
#include "kakadu/kdu_stripe_decompressor.h"

#include <algorithm>

#include "kakadu/jp2.h"
#include "kakadu/kdu_messaging.h"
#include "kakadu/kdu_threads.h"
#include "opj_state.h"

namespace {

// Stripe height recommended when the caller's bounds allow it: a multiple of
// the usual code-block height, large enough to keep per-call work small.
constexpr int kPreferredStripe = 64;

// Converts one decoded sample to an unsigned value of `precision` bits.
struct SampleConverter {
  int shift_down = 0;   // bits dropped (with rounding)
  int shift_up = 0;     // bits added
  int offset = 0;       // added to signed data to make it unsigned
  int round = 0;
  int max = 255;

  SampleConverter(const opj_image_comp_t& c, int precision) {
    const int prec = static_cast<int>(c.prec);
    offset = c.sgnd ? 1 << (prec - 1) : 0;
    if (prec > precision) {
      shift_down = prec - precision;
      round = 1 << (shift_down - 1);
    } else {
      shift_up = precision - prec;
    }
    max = (1 << precision) - 1;
  }

  kdu_byte operator()(OPJ_INT32 v) const {
    int u = v + offset;
    u = shift_down ? (u + round) >> shift_down : u << shift_up;
    return static_cast<kdu_byte>(std::clamp(u, 0, max));
  }
};

// Copies `rows` rows of component `comp` from row `first` on.
void CopyRows(const opj_image_comp_t& c, int first, int rows, kdu_byte* dst, int sample_gap, int row_gap,
              int precision) {
  const SampleConverter convert(c, precision);
  const int width = static_cast<int>(c.w);
  const bool plain = c.prec == 8 && !c.sgnd && precision == 8;
  for (int y = 0; y < rows; ++y) {
    const OPJ_INT32* src = c.data + static_cast<std::size_t>(first + y) * width;
    kdu_byte* out = dst + static_cast<std::ptrdiff_t>(y) * row_gap;
    if (plain) {
      // 8-bit unsigned data only needs narrowing (decoded values may
      // overshoot after the inverse transform, hence the clamp).
      for (int x = 0; x < width; ++x) out[x * sample_gap] = static_cast<kdu_byte>(std::clamp(src[x], 0, 255));
    } else {
      for (int x = 0; x < width; ++x) out[x * sample_gap] = convert(src[x]);
    }
  }
}

}  // namespace

kdu_stripe_decompressor::~kdu_stripe_decompressor() { delete state_; }

void kdu_stripe_decompressor::start(kdu_codestream codestream, bool /*force_precise*/, bool /*want_fastest*/,
                                    kdu_thread_env* env) {
  finish();
  kdu_codestream_state* cs = codestream.state();
  if (!cs) kdu_raise_error("stripe decompressor started without a code-stream");
  jp2_source_state* src = cs->source;
  state_ = new kdu_stripe_state;
  state_->source = src;
  state_->first_component = cs->first_component;
  state_->num_components = cs->num_components;

  // The codec takes its threads before it reads the header: with helper
  // threads the header is read again by a codec made for them.
  const int threads = env ? env->get_num_threads() : 0;
  if (threads > 1 && threads != src->threads) src->Open(threads);
  const int total = static_cast<int>(src->header->numcomps);
  if (cs->first_component != 0 || cs->num_components != total) {
    std::vector<OPJ_UINT32> indices;
    for (int c = 0; c < cs->num_components; ++c) indices.push_back(static_cast<OPJ_UINT32>(cs->first_component + c));
    if (!opj_set_decoded_components(src->codec, static_cast<OPJ_UINT32>(indices.size()), indices.data(), OPJ_FALSE))
      src->RaiseError("cannot restrict the decoded components");
  }
  if (!opj_decode(src->codec, src->stream, src->header) || !opj_end_decompress(src->codec, src->stream)) {
    src->RaiseError("cannot decode the code-stream");
  }
  // The decoded picture fills the header image, which the JP2 source keeps.
  state_->image = src->header;

  // The picture must have the components and sizes the header announced
  // (a palette or channel mapping could change them), since callers size
  // their buffers from the header.
  const opj_image_t* img = state_->image;
  if (static_cast<int>(img->numcomps) != state_->num_components) kdu_raise_error("decoded component count differs");
  for (int c = 0; c < state_->num_components; ++c) {
    kdu_dims dims;
    codestream.get_dims(c, dims, true);
    const opj_image_comp_t& comp = img->comps[c];
    if (!comp.data || static_cast<int>(comp.w) != dims.size.x || static_cast<int>(comp.h) != dims.size.y ||
        comp.prec < 1 || comp.prec > 31)
      kdu_raise_error("decoded component differs from its header");
  }
  state_->next_row.assign(static_cast<std::size_t>(state_->num_components), 0);
}

bool kdu_stripe_decompressor::get_recommended_stripe_heights(int preferred_min, int absolute_max,
                                                             int stripe_heights[], int* max_stripe_heights) {
  if (!state_) kdu_raise_error("stripe decompressor not started");
  preferred_min = std::max(preferred_min, 1);
  absolute_max = std::max(absolute_max, preferred_min);
  const int want = std::clamp(kPreferredStripe, preferred_min, absolute_max);
  for (int c = 0; c < state_->num_components; ++c) {
    const opj_image_comp_t& comp = state_->image->comps[c];
    const int left = static_cast<int>(comp.h) - state_->next_row[c];
    // Components with vertical sub-sampling get proportionally fewer rows, so
    // that all components reach the bottom together.
    const int rows = std::max(1, want / static_cast<int>(std::max(1u, comp.dy)));
    stripe_heights[c] = std::clamp(rows, 0, std::max(left, 0));
    if (max_stripe_heights) max_stripe_heights[c] = rows;
  }
  return true;
}

bool kdu_stripe_decompressor::pull_stripe(kdu_byte* buffer, const int stripe_heights[], const int* sample_offsets,
                                          const int* sample_gaps, const int* row_gaps, const int* precisions) {
  if (!state_) kdu_raise_error("stripe decompressor not started");
  const int n = state_->num_components;
  bool more = false;
  for (int c = 0; c < n; ++c) {
    const opj_image_comp_t& comp = state_->image->comps[c];
    const int first = state_->next_row[c];
    const int rows = std::clamp(stripe_heights[c], 0, static_cast<int>(comp.h) - first);
    const int gap = sample_gaps ? sample_gaps[c] : n;
    const int row_gap = row_gaps ? row_gaps[c] : static_cast<int>(comp.w) * gap;
    const int offset = sample_offsets ? sample_offsets[c] : c;
    CopyRows(comp, first, rows, buffer + offset, gap, row_gap, precisions ? precisions[c] : 8);
    state_->next_row[c] = first + rows;
    more |= state_->next_row[c] < static_cast<int>(comp.h);
  }
  return more;
}

bool kdu_stripe_decompressor::pull_stripe(kdu_byte* const buffers[], const int stripe_heights[],
                                          const int* sample_gaps, const int* row_gaps, const int* precisions) {
  if (!state_) kdu_raise_error("stripe decompressor not started");
  bool more = false;
  for (int c = 0; c < state_->num_components; ++c) {
    const opj_image_comp_t& comp = state_->image->comps[c];
    const int first = state_->next_row[c];
    const int rows = std::clamp(stripe_heights[c], 0, static_cast<int>(comp.h) - first);
    const int gap = sample_gaps ? sample_gaps[c] : 1;
    const int row_gap = row_gaps ? row_gaps[c] : static_cast<int>(comp.w) * gap;
    CopyRows(comp, first, rows, buffers[c], gap, row_gap, precisions ? precisions[c] : 8);
    state_->next_row[c] = first + rows;
    more |= state_->next_row[c] < static_cast<int>(comp.h);
  }
  return more;
}

bool kdu_stripe_decompressor::finish() {
  if (!state_) return false;
  // A start() that failed leaves no rows to pull.
  bool complete = state_->image && !state_->next_row.empty();
  for (std::size_t c = 0; complete && c < state_->next_row.size(); ++c)
    complete &= state_->next_row[c] >= static_cast<int>(state_->image->comps[c].h);
  delete state_;
  state_ = nullptr;
  return complete;
}
