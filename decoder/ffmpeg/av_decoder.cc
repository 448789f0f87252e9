// CAVDecoder: parameters, configuration, the frame and planar operations
// over the slices, and tear-down. Decoding one slice is in
// av_decode_slice.cc.
#include "panvex/av_decoder.h"

#include <climits>
#include <cstring>
#include <new>

#include "ffmpeg/av_slice_state.h"
#include "helpers/vidora_functions.h"
#include "panvex/codec_log.h"
#include "panvex/panvex_mutex.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}

namespace brantel {

using pv_internals::AVPostProcessMode;
using pv_internals::AVScaler;
using pv_internals::AVSliceState;

std::atomic<bool> CAVDecoder::m_init{false};

CAVDecoder::CAVDecoder() {
  if (!m_init) {
    InitialiseCodecLibrary();
    m_init = true;
  }
}

CAVDecoder::~CAVDecoder() { Cleanup(); }

std::size_t CAVDecoder::ContextCount() const { return m_slices.size(); }

bool CAVDecoder::HasPostProcessingMode() const { return m_mode && m_mode->mode; }

void CAVDecoder::SetParams(bool, void* extra) {
  if (!extra) return;
  m_extra = *static_cast<const AV_DECODER_EXTRA*>(extra);
  const unsigned quality = m_extra.flags & AV_DECODER_QUALITY_MASK;
  if (quality == m_quality) return;
  ReleasePostProcessing();
  m_quality = quality;
  if (quality != 0) m_mode = std::make_unique<AVPostProcessMode>(quality);
}

void CAVDecoder::ReleasePostProcessing() {
  m_mode.reset();
  for (auto& slice : m_slices) slice->postProcessor.Release();
}

void CAVDecoder::SetDecoderConfiguration(const void* config, unsigned size) {
  if (size > 0 && !config) size = 0;
  const auto* bytes = static_cast<const unsigned char*>(config);
  if (size == m_configuration.size() && (size == 0 || std::memcmp(bytes, m_configuration.data(), size) == 0)) return;
  Cleanup();
  m_configuration.assign(bytes, bytes + size);
}

bool CAVDecoder::SetRescaleCallback(RescaleCallback callback) {
  m_rescale = callback;
  return true;
}

bool CAVDecoder::FirstTime() {
  for (const auto& slice : m_slices)
    if (slice->context) return false;
  return true;
}

void CAVDecoder::Cleanup() {
  // Every slice closes its context and frees its pictures with the named
  // mutex held. The post-processing mode survives: it belongs to the
  // quality, which a tear-down does not change.
  m_slices.clear();
  m_scaler.reset();
}

bool CAVDecoder::PrepareContext(AVCodecContext*& context, const void* codec) {
  if (!context) context = avcodec_alloc_context3(static_cast<const AVCodec*>(codec));
  if (!context) return false;
  context->workaround_bugs = FF_BUG_AUTODETECT;
  context->flags2 |= AV_CODEC_FLAG2_FAST;
  if (!m_configuration.empty() && m_configuration.size() < INT_MAX - AV_INPUT_BUFFER_PADDING_SIZE) {
    // The context frees its configuration with itself: it gets a copy, with
    // the zeroed padding the codec reads ahead into.
    auto* copy = static_cast<std::uint8_t*>(av_mallocz(m_configuration.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!copy) return false;
    std::memcpy(copy, m_configuration.data(), m_configuration.size());
    av_freep(&context->extradata);
    context->extradata = copy;
    context->extradata_size = static_cast<int>(m_configuration.size());
  }
  return true;
}

bool CAVDecoder::OpenContext(AVCodecContext* context, const void* codec, AVFrame*& frame) {
  // A codec that does not open is not reported here: its decodes fail.
  if (context && codec) avcodec_open2(context, static_cast<const AVCodec*>(codec), nullptr);
  if (!frame) frame = av_frame_alloc();
  return context && frame;
}

bool CAVDecoder::EnsureSlices(std::size_t count) {
  try {
    while (m_slices.size() < count) m_slices.push_back(std::make_unique<AVSliceState>());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CAVDecoder::ReportSize(unsigned long width, unsigned long height) const {
  if (m_extra.width) *m_extra.width = static_cast<std::uint32_t>(width);
  if (m_extra.height) *m_extra.height = static_cast<std::uint32_t>(height);
}

int CAVDecoder::DecodeSlicesPlanar(VideoSlice* slices, unsigned count) {
  if (count > 0 && !slices) return -1;
  if (m_slices.size() > 2 && count != m_slices.size()) Cleanup();
  for (unsigned i = 0; i < count; ++i)
    if (DecodeSlicePlanar(slices[i], i) != 0) return -1;
  return 0;
}

namespace {

// Packed 4:2:2 of one decoded slice into dst (rows of 2 x width bytes). The
// conversion kernel takes chroma rows of half the luma line size; planes
// laid out otherwise are converted one pair of rows at a time.
bool ConvertSliceToPacked(const VideoSlice& s, unsigned char* dst) {
  const unsigned width = static_cast<unsigned>(s.width), height = static_cast<unsigned>(s.height);
  if (s.uStride * 2 == s.yStride && s.vStride * 2 == s.yStride)
    return pv_internals::vidora::ConvertYUV420toYUV422(s.y, s.u, s.v, dst, width, height,
                                                       static_cast<unsigned>(s.yStride));
  for (unsigned row = 0; row < height; row += 2) {
    const unsigned rows = height - row < 2 ? height - row : 2;
    if (!pv_internals::vidora::ConvertYUV420toYUV422(s.y + row * s.yStride, s.u + row / 2 * s.uStride,
                                                     s.v + row / 2 * s.vStride,
                                                     dst + static_cast<std::size_t>(row) * width * 2, width, rows,
                                                     static_cast<unsigned>(s.yStride)))
      return false;
  }
  return true;
}

}  // namespace

int CAVDecoder::Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) {
  const unsigned long capacity = outSize > 0 ? static_cast<unsigned long>(outSize) : 0;
  outSize = 0;
  if (!out || size < 0 || secondField > static_cast<unsigned long>(size)) return -1;
  auto* bytes = static_cast<unsigned char*>(data);
  VideoSlice slices[2];
  slices[0].data = bytes;
  slices[0].size = static_cast<unsigned long>(size) - secondField;
  slices[1].data = bytes ? bytes + slices[0].size : nullptr;
  slices[1].size = secondField;
  secondField = 0;
  if (DecodeSlicesPlanar(slices, 2) != 0) return -1;

  auto* dst = static_cast<unsigned char*>(out);
  unsigned long written = 0;
  bool reported = false;
  for (int i = 0; i < 2; ++i) {
    const VideoSlice& s = slices[i];
    if (!s.y) continue;
    const unsigned long bytesOut = s.width * s.height * 2;
    // A field that does not fit is not written (one before it stays).
    if (capacity && bytesOut > capacity - written) return -1;
    if (written + bytesOut > static_cast<unsigned long>(INT_MAX)) return -1;
    if (!ConvertSliceToPacked(s, dst + written)) return -1;
    written += bytesOut;
    outSize = static_cast<int>(written);
    if (i == 1) secondField = bytesOut;
    if (!reported) ReportSize(s.width, s.height);
    reported = true;
  }
  return 0;
}

int CAVDecoder::DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes,
                             int* const sizes, unsigned long* const strides) {
  if (!planes || !sizes || !strides || size < 0 || size2 < 0) return -1;
  VideoSlice slices[2];
  slices[0].data = data;
  slices[0].size = static_cast<unsigned long>(size);
  slices[1].data = data2;
  slices[1].size = static_cast<unsigned long>(size2);
  if (DecodeSlicesPlanar(slices, 2) != 0) return -1;
  for (int i = 0; i < 2; ++i)
    if (!slices[i].ToPlaneEntries(planes + 3 * i, sizes + 3 * i, strides + 3 * i)) return -1;
  const VideoSlice& sized = data && size ? slices[0] : slices[1];
  ReportSize(sized.width, sized.height);
  return 0;
}

}  // namespace brantel
