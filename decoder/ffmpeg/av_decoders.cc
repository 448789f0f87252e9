#include "panvex/av_decoders.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}

namespace brantel {

namespace {

// The codecs by the library's current identifiers (the numbers of the
// library generation these decoders were first written for are gone). The
// lookup may run on several threads at once; it finds the same codec, and
// the member is atomic so that the stores do not race.
const void* FindCodec(AVCodecID id) { return avcodec_find_decoder(id); }

}  // namespace

std::atomic<const void*> CMpeg4AVDecoder::m_codec{nullptr};
std::atomic<const void*> CH264AVDecoder::m_codec{nullptr};
std::atomic<const void*> CMJPEGAVDecoder::m_codec{nullptr};
std::atomic<const void*> CH263AVDecoder::m_codec{nullptr};
std::atomic<const void*> CWM9AVDecoder::m_codec{nullptr};

CMpeg4AVDecoder::CMpeg4AVDecoder() {
  if (!m_codec) m_codec = FindCodec(AV_CODEC_ID_MPEG4);
}

bool CMpeg4AVDecoder::AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) {
  return PrepareContext(context, m_codec) && OpenContext(context, m_codec, frame);
}

CH264AVDecoder::CH264AVDecoder() {
  if (!m_codec) m_codec = FindCodec(AV_CODEC_ID_H264);
}

bool CH264AVDecoder::AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) {
  return PrepareContext(context, m_codec) && OpenContext(context, m_codec, frame);
}

CMJPEGAVDecoder::CMJPEGAVDecoder() {
  if (!m_codec) m_codec = FindCodec(AV_CODEC_ID_MJPEG);
}

bool CMJPEGAVDecoder::AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) {
  return PrepareContext(context, m_codec) && OpenContext(context, m_codec, frame);
}

CH263AVDecoder::CH263AVDecoder() {
  if (!m_codec) m_codec = FindCodec(AV_CODEC_ID_H263);
}

bool CH263AVDecoder::AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) {
  return PrepareContext(context, m_codec) && OpenContext(context, m_codec, frame);
}

CWM9AVDecoder::CWM9AVDecoder() {
  if (!m_codec) m_codec = FindCodec(AV_CODEC_ID_WMV3);
}

void CWM9AVDecoder::SetParams(bool flag, void* extra) {
  if (!extra) return;
  m_extra = *static_cast<const WM9_DECODER_EXTRA*>(extra);
  AV_DECODER_EXTRA common;
  common.flags = m_extra.flags;
  common.width = m_extra.width;
  common.height = m_extra.height;
  CAVDecoder::SetParams(flag, &common);
}

bool CWM9AVDecoder::AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) {
  if (!PrepareContext(context, m_codec)) return false;
  if (!HasConfiguration()) {
    // The sequence header as the codec's configuration, little-endian, with
    // the padding the codec reads ahead into.
    auto* header = static_cast<std::uint8_t*>(av_mallocz(4 + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!header) return false;
    const std::uint32_t value = m_extra.sequenceHeader;
    for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(value >> (8 * i));
    av_freep(&context->extradata);
    context->extradata = header;
    context->extradata_size = 4;
    context->width = kPresetWidth;
    context->height = kPresetHeight;
  }
  return OpenContext(context, m_codec, frame);
}

}  // namespace brantel
