// The five FFmpeg-backed decoders: each chooses its codec (looked up once
// per process by the first construction) and opens its codec contexts.
#pragma once

#include <atomic>
#include <cstdint>

#include "panvex/av_decoder.h"

namespace brantel {

// MPEG-4 Part 2.
class CMpeg4AVDecoder : public CAVDecoder {
 public:
  CMpeg4AVDecoder();
  bool AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) override;

 private:
  static std::atomic<const void*> m_codec;
};

// H.264.
class CH264AVDecoder : public CAVDecoder {
 public:
  CH264AVDecoder();
  bool AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) override;

 private:
  static std::atomic<const void*> m_codec;
};

// Motion JPEG.
class CMJPEGAVDecoder : public CAVDecoder {
 public:
  CMJPEGAVDecoder();
  bool AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) override;

 private:
  static std::atomic<const void*> m_codec;
};

// H.263.
class CH263AVDecoder : public CAVDecoder {
 public:
  CH263AVDecoder();
  bool AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) override;

 private:
  static std::atomic<const void*> m_codec;
};

// Parameter record of CWM9AVDecoder::SetParams: AV_DECODER_EXTRA's fields,
// then the sequence header used as codec configuration when no
// configuration bytes were set.
struct WM9_DECODER_EXTRA {
  std::uint32_t flags = 0;
  std::uint32_t* width = nullptr;
  std::uint32_t* height = nullptr;
  std::uint32_t sequenceHeader = 0x0DA0F14D;
};

// Windows Media Video 9. Without configuration bytes, each context gets the
// 4-byte sequence header (little-endian; default 0x0DA0F14D) and the preset
// size 720 x 288.
class CWM9AVDecoder : public CAVDecoder {
 public:
  static constexpr std::uint32_t kDefaultSequenceHeader = 0x0DA0F14D;
  static constexpr int kPresetWidth = 720;
  static constexpr int kPresetHeight = 288;

  CWM9AVDecoder();
  // extra: WM9_DECODER_EXTRA* (null changes nothing).
  void SetParams(bool flag, void* extra) override;
  bool AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) override;

  std::uint32_t SequenceHeader() const { return m_extra.sequenceHeader; }

 private:
  WM9_DECODER_EXTRA m_extra;
  static std::atomic<const void*> m_codec;
};

}  // namespace brantel
