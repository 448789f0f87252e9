/*
 * Decodes one JP2 picture from a slice's bytes. The object is itself the JP2 family source, opened
 * over an in-memory buffer. From it, Run reads the header, checks the components and sizes, and
 * pulls the picture in stripes through the SDK's stripe decompressor into member buffers that the
 * slice then points at. Decode wraps Run so that SDK errors and allocation failures become false,
 * and it calls CloseAll after every attempt, so only the buffers and worker threads carry over to
 * the next decode.
 */
#include "jpeg2000/jpeg2000_slice_decoder.h"

#include <cstring>
#include <new>

#include "jpeg2000/kd_input_buffer.h"
#include "jpeg2000/kdu_dbg_message.h"
#include "panvex/buffers/img_auto_buffer.h"

namespace brantel::pv_internals {

namespace {

constexpr int kComponents = 3;
// Bounds, in rows, on the stripe heights the SDK is asked to recommend.
constexpr int kMinStripe = 16;
constexpr int kMaxStripe = 1024;
// Every component is delivered as 8-bit samples.
constexpr int kPrecision[kComponents] = {8, 8, 8};

// Packed 4:2:2 interleave U Y V Y: luma in the odd bytes, the first chroma
// component in bytes 0, 4, 8 ..., the second in bytes 2, 6, 10 ...
constexpr int kPackedOffsets[kComponents] = {1, 0, 2};
// Sample gaps in bytes: luma every 2, chroma every 4. A 4-pixel row thus becomes U0 Y0 V0 Y1 U1 Y2
// V1 Y3, eight bytes.
constexpr int kPackedGaps[kComponents] = {2, 4, 4};

// Pictures beyond the largest the library's picture buffers hold are refused
// before anything is allocated for them.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && static_cast<unsigned>(width) <= CImgAutoBuffer::DIM_MAX_X &&
         static_cast<unsigned>(height) <= CImgAutoBuffer::DIM_MAX_Y;
}

// Resets every output, so a slice never keeps pointers or sizes from an earlier call.
void ClearOutputs(VideoSlice& slice) {
  slice.y = slice.u = slice.v = nullptr;
  slice.ySize = slice.uSize = slice.vSize = 0;
  slice.yStride = slice.uStride = slice.vStride = 0;
  slice.width = slice.height = 0;
}

}  // namespace

void Jpeg2000SliceDecoder::Plane::Resize(int w, int h) {
  // Keeps the allocation when the size is unchanged; written restarts at 0 for every picture.
  if (w != width || h != height) {
    bytes.resize(static_cast<std::size_t>(w) * h);
    width = w;
    height = h;
  }
  written = 0;
}

Jpeg2000SliceDecoder::Jpeg2000SliceDecoder() {
  // Each construction installs the process-wide discarding formatter as the SDK's warning and
  // error sink.
  kdu_customize_warnings(&DebugMessageFormatter());
  kdu_customize_errors(&DebugMessageFormatter());
  const int processors = kdu_get_num_processors();
  // On a single processor no thread environment is made and the decompressor runs on the calling
  // thread. Otherwise one worker is added per extra processor, stopping at the first that cannot
  // be added.
  if (processors > 1) {
    m_threads = std::make_unique<kdu_thread_env>();
    m_threads->create();
    for (int i = 1; i < processors; ++i)
      if (!m_threads->add_thread()) break;
  }
}

Jpeg2000SliceDecoder::~Jpeg2000SliceDecoder() { CloseAll(); }

void Jpeg2000SliceDecoder::CloseAll() {
  // Torn down in the reverse order of Run's opening: decompressor, codestream, JP2 source, then
  // this family source.
  m_decompressor.finish();
  if (m_codestream.exists()) m_codestream.destroy();
  m_source.close();
  close();
}

bool Jpeg2000SliceDecoder::Decode(VideoSlice& slice, Mode mode) {
  ClearOutputs(slice);
  if (!slice.data || slice.size == 0) return true;
  bool ok = false;
  try {
    Run(slice, mode);
    ok = true;
  } catch (kdu_exception) {
  } catch (const std::bad_alloc&) {
  }
  CloseAll();
  // Clears anything Run assigned before the error.
  if (!ok) ClearOutputs(slice);
  return ok;
}

void Jpeg2000SliceDecoder::Run(VideoSlice& slice, Mode mode) {
  // Sizes beyond the signed 64-bit range are refused before the conversion to kdu_long.
  if (slice.size > static_cast<unsigned long>(INT64_MAX)) kdu_raise_error("slice too large");
  kd_input_buffer input(slice.data, static_cast<kdu_long>(slice.size));
  open(&input);
  if (!m_source.open(this) || !m_source.read_header()) kdu_raise_error("not a JP2 picture");
  m_codestream.create(&m_source);
  // No components, resolution levels or quality layers are discarded.
  m_codestream.apply_input_restrictions(0, 0, 0, 0);
  if (m_codestream.get_num_components(true) != kComponents) kdu_raise_error("a picture needs three components");

  // Example: luma 720 x 576 with chroma 360 x 576 passes in both modes; chroma 360 x 288 passes
  // only in planar mode, as the packed check below needs full-height chroma.
  int widths[kComponents];
  int heights[kComponents];
  for (int c = 0; c < kComponents; ++c) {
    kdu_dims dims;
    m_codestream.get_dims(c, dims, true);
    widths[c] = dims.size.x;
    heights[c] = dims.size.y;
    if (!SizeAllowed(widths[c], heights[c])) kdu_raise_error("picture size not supported");
  }
  // The packed layout holds exactly two chroma samples per two luma samples
  // on every line; anything else would not fit the interleave.
  if (mode == Mode::Packed &&
      (widths[0] % 2 != 0 || widths[1] * 2 != widths[0] || widths[2] * 2 != widths[0] ||
       heights[1] != heights[0] || heights[2] != heights[0]))
    kdu_raise_error("chroma must have half the width and the full height");

  m_decompressor.start(m_codestream, false, false, m_threads.get());
  if (mode == Mode::Planar) {
    PullPlanar(widths, heights);
    // Planar outputs point into m_planes. Sizes are the bytes actually written, and each stride
    // equals the plane width because rows are copied without padding.
    slice.y = m_planes[0].bytes.data();
    slice.u = m_planes[1].bytes.data();
    slice.v = m_planes[2].bytes.data();
    slice.ySize = m_planes[0].written;
    slice.uSize = m_planes[1].written;
    slice.vSize = m_planes[2].written;
    slice.yStride = static_cast<unsigned long>(m_planes[0].width);
    slice.uStride = static_cast<unsigned long>(m_planes[1].width);
    slice.vStride = static_cast<unsigned long>(m_planes[2].width);
    slice.width = static_cast<unsigned long>(m_planes[0].width);
    slice.height = static_cast<unsigned long>(m_planes[0].height);
  } else {
    PullPacked(widths[0], heights[0]);
    // Packed output points into m_packed; ySize counts the bytes pulled, two per luma pixel.
    slice.y = m_packed.data();
    slice.ySize = m_packedWritten;
    slice.yStride = static_cast<unsigned long>(widths[0]);
    slice.width = static_cast<unsigned long>(widths[0]);
    slice.height = static_cast<unsigned long>(heights[0]);
  }
}

// Each component goes through a stripe buffer of its own; luma rows are
// appended to the luma plane, and only rows 0, 2, 4 ... of each stripe to the
// chroma planes, which thereby become 4:2:0 chroma.
void Jpeg2000SliceDecoder::PullPlanar(const int (&widths)[3], const int (&heights)[3]) {
  for (int c = 0; c < kComponents; ++c) m_planes[c].Resize(widths[c], heights[c]);
  int stripe[kComponents];
  int maxStripe[kComponents];
  bool more = true;
  while (more) {
    // Stripe buffers are sized for the largest stripe the SDK may deliver, so they are reallocated
    // only when that height or the width changes.
    m_decompressor.get_recommended_stripe_heights(kMinStripe, kMaxStripe, stripe, maxStripe);
    // Ends when no rows are recommended for any component.
    if (stripe[0] + stripe[1] + stripe[2] == 0) break;
    kdu_byte* buffers[kComponents];
    for (int c = 0; c < kComponents; ++c) {
      const std::size_t need = static_cast<std::size_t>(widths[c]) * maxStripe[c];
      if (m_stripes[c].size() != need) m_stripes[c].resize(need);
      buffers[c] = m_stripes[c].data();
    }
    // pull_stripe returns false once the last stripe is delivered, so that stripe's rows are still
    // copied before the loop ends.
    more = m_decompressor.pull_stripe(buffers, stripe, nullptr, nullptr, kPrecision);
    for (int c = 0; c < kComponents; ++c) {
      Plane& plane = m_planes[c];
      const std::size_t row = static_cast<std::size_t>(widths[c]);
      const int step = c == 0 ? 1 : 2;
      // Example: a 16-row stripe adds 16 luma rows and chroma rows 0, 2 ... 14, which is eight
      // rows.
      for (int r = 0; r < stripe[c]; r += step) {
        std::memcpy(plane.bytes.data() + plane.written, m_stripes[c].data() + r * row, row);
        plane.written += row;
      }
    }
  }
}

// All three components straight into the interleaved buffer, one stripe of
// rows after the other.
void Jpeg2000SliceDecoder::PullPacked(int width, int height) {
  // Two bytes per luma pixel: one luma sample and one chroma sample.
  const std::size_t total = static_cast<std::size_t>(width) * height * 2;
  if (m_packed.size() != total) m_packed.resize(total);
  m_packedWritten = 0;
  // Every component advances a whole packed row, width x 2 bytes, from one row to the next.
  const int rowGaps[kComponents] = {width * 2, width * 2, width * 2};
  int stripe[kComponents];
  bool more = true;
  while (more) {
    m_decompressor.get_recommended_stripe_heights(kMinStripe, kMaxStripe, stripe);
    // Luma's stripe height drives the loop; Run has checked that chroma has the same height in
    // this mode.
    if (stripe[0] == 0) break;
    more = m_decompressor.pull_stripe(m_packed.data() + m_packedWritten, stripe, kPackedOffsets, kPackedGaps, rowGaps,
                                      kPrecision);
    // Example: width 720 and a 16-row stripe advance 23040 bytes; 288 rows fill 414720 bytes.
    m_packedWritten += static_cast<unsigned long>(width) * stripe[0] * 2;
  }
}

}  // namespace brantel::pv_internals
