// The code-stream handle: component count and sizes from the main header,
// and the component restriction applied before decoding.
#include <openjpeg.h>

#include <cstdint>

#include "kakadu/jp2.h"
#include "kakadu/kdu_compressed.h"
#include "kakadu/kdu_messaging.h"
#include "opj_state.h"

// Calls destroy() first, so re-creating a handle drops its earlier state. The source must already
// have a header, which read_header provides. The state refers to the source's state without owning
// it, and it starts unrestricted: first component 0 with the header's full count.
void kdu_codestream::create(jp2_source* source, kdu_thread_env* /*env*/) {
  destroy();
  if (!source || !source->state() || !source->state()->header)
    kdu_raise_error("code-stream created on a JP2 source without a header");
  state_ = new kdu_codestream_state;
  state_->source = source->state();
  state_->num_components = static_cast<int>(state_->source->header->numcomps);
}

void kdu_codestream::apply_input_restrictions(int first_component, int max_components, int discard_levels,
                                              int max_layers) {
  // Raises on an uncreated handle, and raises too for a first component outside the header's range
  // or a negative maximum.
  if (!state_) kdu_raise_error("code-stream not created");
  const int total = static_cast<int>(state_->source->header->numcomps);
  if (first_component < 0 || first_component >= total || max_components < 0)
    kdu_raise_error("invalid component restriction");
  // Only zero resolution and layer restrictions are accepted; any other value raises.
  if (discard_levels != 0 || max_layers != 0)
    kdu_raise_error("resolution and quality layer restrictions are not supported");
  // A maximum of zero means no limit. With total 4 and first 1: maximum 0 gives 3, maximum 2 gives
  // 2, maximum 5 still gives 3.
  int count = total - first_component;
  if (max_components > 0 && max_components < count) count = max_components;
  // Applied to the codec when decompression starts.
  state_->first_component = first_component;
  state_->num_components = count;
}

int kdu_codestream::get_num_components(bool /*want_output_comps*/) const {
  return state_ ? state_->num_components : 0;
}

// A negative comp gives the whole image on the reference grid. An index past the restricted count,
// or a zero sub-sampling, leaves dims zeroed. comp counts from first_component.
void kdu_codestream::get_dims(int comp, kdu_dims& dims, bool /*want_output_comps*/) const {
  dims = kdu_dims{};
  if (!state_) return;
  const opj_image_t* h = state_->source->header;
  if (comp < 0) {
    dims.pos = {static_cast<int>(h->x0), static_cast<int>(h->y0)};
    dims.size = {static_cast<int>(h->x1 - h->x0), static_cast<int>(h->y1 - h->y0)};
    return;
  }
  if (comp >= state_->num_components) return;
  const opj_image_comp_t& c = h->comps[state_->first_component + comp];
  // Component extent on the reference grid, divided by its sub-sampling.
  auto ceil_div = [](std::uint64_t a, std::uint64_t b) { return static_cast<int>((a + b - 1) / b); };
  if (c.dx == 0 || c.dy == 0) return;
  // Widening to 64 bits keeps a + b - 1 from wrapping. For x0 3, x1 10 and dx 2, pos is ceil(3/2)
  // = 2 and size is ceil(10/2) - 2 = 3, the samples at reference columns 4, 6 and 8.
  dims.pos = {ceil_div(h->x0, c.dx), ceil_div(h->y0, c.dy)};
  dims.size = {ceil_div(h->x1, c.dx) - dims.pos.x, ceil_div(h->y1, c.dy) - dims.pos.y};
}

void kdu_codestream::destroy() {
  delete state_;
  state_ = nullptr;
}
