// CAVAudioDecoder: the common part of the codec-library audio decoders. The
// codec context is opened at the first Decode and kept, with the codec's
// state between packets, until the channel count, a parameter of the
// subclass or the configuration bytes change, or the decoder is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "panvex/audio/audio_decoder_params.h"
#include "panvex/panvex_mutex.h"

struct AVCodec;
struct AVCodecContext;

namespace brantel {

namespace pv_internals {
class AudioPacketDecoder;
}

class CAVAudioDecoder : public IAudioDecoder {
 public:
  CAVAudioDecoder();
  ~CAVAudioDecoder() override;

  // Codec configuration bytes: other bytes than the stored ones close an open
  // context and replace them.
  void SetDecoderConfiguration(const void* config, unsigned size) override;
  void SetParams(void* params) override;  // does nothing
  // The channel count (AVAUDIO_DECODER_EXTRA or any record starting with
  // it); another count closes an open context. Null changes nothing.
  void SetParams(AUDIO_DECODER_PARAMS* params) override;
  // Decodes up to 32768 bytes; samples go to out while they fit in the
  // capacity outSize (bytes), the rest are dropped. 0 or -1.
  int Decode(void* data, long size, void* out, int& outSize) override;

  static bool m_init;

 protected:
  // Allocates and opens the class's context with the named mutex held; true
  // when an open context exists.
  virtual bool AllocateDecoder(AVCodecContext*& context) = 0;

  // For AllocateDecoder: a new context of codec with the channel count and
  // the configuration bytes (or fallbackConfig when none are stored) set,
  // after configure(context) applied the class's own settings; opened, or
  // freed again when opening fails. The named mutex is held throughout.
  template <class Configure>
  bool OpenContext(const AVCodec* codec, AVCodecContext*& context, Configure configure,
                   const std::vector<unsigned char>& fallbackConfig = {});

  // Closes an open context (named mutex held) so the next Decode reopens it.
  void CloseContext();
  bool HasContext() const { return m_context != nullptr; }
  std::int32_t Channels() const { return m_channels; }
  void ApplyChannels(std::int32_t channels);

 private:
  bool OpenPrepared(const AVCodec* codec, AVCodecContext*& context, const std::vector<unsigned char>& fallbackConfig);
  AVCodecContext* NewContext(const AVCodec* codec);

  std::vector<unsigned char> m_config;
  AVCodecContext* m_context = nullptr;
  std::int32_t m_channels = 1;
  std::unique_ptr<pv_internals::AudioPacketDecoder> m_steps;
};

template <class Configure>
bool CAVAudioDecoder::OpenContext(const AVCodec* codec, AVCodecContext*& context, Configure configure,
                                  const std::vector<unsigned char>& fallbackConfig) {
  PanvexMutexLock lock;
  context = NewContext(codec);
  if (!context) return false;
  configure(context);
  return OpenPrepared(codec, context, fallbackConfig);
}

}  // namespace brantel
