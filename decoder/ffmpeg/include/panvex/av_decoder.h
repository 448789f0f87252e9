// CAVDecoder: the standard video formats decoded with FFmpeg's codec library,
// handed out as planar YUV 4:2:0 planes, packed YUV 4:2:2 in a caller buffer,
// or slices. Each slice index (a field, or a tile of a grid) has a codec
// context of its own. After decoding a picture can be deinterlaced,
// post-processed, converted to 4:2:0 and rescaled; a plain 4:2:0 picture with
// none of these asked for is handed out straight from the codec's frame.
//
// The subclasses (av_decoders.h) choose the codec. The decoder has no lock of
// its own: CPanvex serialises calls on one object. Codec contexts are opened
// and closed, and codec-library pictures allocated, with the process-wide
// named mutex held.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "panvex/ivideo_decoder.h"

struct AVCodecContext;
struct AVFrame;

namespace brantel {

// Parameter record of SetParams for the FFmpeg-backed decoders. Pointers
// widen to 64 bits here (12 bytes on the original 32-bit build); the record
// lives only in memory.
struct AV_DECODER_EXTRA {
  // Bits 0-15: post-processing quality (0: none); bit 16: deinterlace.
  std::uint32_t flags = 0;
  // Receive the decoded size after each successful decode; may be null.
  std::uint32_t* width = nullptr;
  std::uint32_t* height = nullptr;
};
using MPEG4_DECODER_EXTRA = AV_DECODER_EXTRA;
using H264_DECODER_EXTRA = AV_DECODER_EXTRA;
using MJPEG_DECODER_EXTRA = AV_DECODER_EXTRA;
using H263_DECODER_EXTRA = AV_DECODER_EXTRA;

constexpr std::uint32_t AV_DECODER_QUALITY_MASK = 0xFFFF;
constexpr std::uint32_t AV_DECODER_DEINTERLACE = 0x10000;

namespace pv_internals {
struct AVSliceState;
struct AVScaler;
struct AVPostProcessMode;
}  // namespace pv_internals

class CAVDecoder : public IVideoDecoder {
 public:
  using IVideoDecoder::Decode;
  using IVideoDecoder::DecodePlanar;
  using IVideoDecoder::DecodeSlicesPlanar;

  // A picture obtained from the codec library with the format and size it
  // was made for (FFmpeg pixel format number).
  struct AVPictureWrapper {
    AVFrame* picture = nullptr;
    int format = -1;
    int width = 0;
    int height = 0;
  };

  // The first construction in the process sets the codec library up (log
  // routing from the registry).
  CAVDecoder();
  ~CAVDecoder() override;

  // Codec configuration bytes (a sequence header, for instance). Bytes equal
  // to the stored ones change nothing; others tear the decoder down and are
  // used by the codec contexts opened from then on.
  void SetDecoderConfiguration(const void* config, unsigned size) override;
  // extra: AV_DECODER_EXTRA* (null changes nothing); flag is ignored. A new
  // post-processing quality replaces the post-processing mode.
  void SetParams(bool flag, void* extra) override;
  // Packed YUV 4:2:2 of the frame (or first field) and of the second field
  // (the last secondField bytes of data) back to back in out. outSize is on
  // entry the capacity of out (0: no limit) and on return the bytes written;
  // a field that does not fit is not written and fails the call.
  int Decode(void* data, long size, void* out, int& outSize, unsigned long& secondField) override;
  // Planes of (data, size) in entries 0 to 2, of (data2, size2) in 3 to 5.
  int DecodePlanar(void* data, long size, void* data2, long size2, unsigned char** const planes, int* const sizes,
                   unsigned long* const strides) override;
  // Slice i is decoded with codec context i. With more than two contexts, a
  // different slice count tears the decoder down first.
  int DecodeSlicesPlanar(VideoSlice* slices, unsigned count) override;
  // True while no codec context exists.
  bool FirstTime() override;
  // Stored (null removes it); returns true. Called with the decoded size, it
  // may change it and returns true to have the picture scaled.
  bool SetRescaleCallback(RescaleCallback callback) override;

  // Slot 12: opens a codec context for one slice index (called with the
  // named mutex held); allocates the context and frame when null. True when
  // both exist.
  virtual bool AllocateDecoder(AVCodecContext*& context, AVFrame*& frame) = 0;

  // Codec contexts that exist (one per slice index decoded since the last
  // tear-down).
  std::size_t ContextCount() const;
  // The post-processing quality in force (0: off) and whether a mode for it
  // exists.
  unsigned PostProcessingQuality() const { return m_quality; }
  bool HasPostProcessingMode() const;

 protected:
  // Context set-up shared by the subclasses: the work-around option on
  // automatic detection, the fast-decoding flag, the stored configuration
  // bytes (copied into the context), the codec's side data for
  // post-processing. Returns false when the context cannot be obtained.
  bool PrepareContext(AVCodecContext*& context, const void* codec);
  // Opens it with the codec (the result is not examined) and allocates the
  // frame; true when context and frame exist.
  bool OpenContext(AVCodecContext* context, const void* codec, AVFrame*& frame);
  bool HasConfiguration() const { return !m_configuration.empty(); }
  const AV_DECODER_EXTRA& Extra() const { return m_extra; }

 private:
  int DecodeSlicePlanar(VideoSlice& slice, std::size_t index);
  bool EnsureSlices(std::size_t count);
  void ReportSize(unsigned long width, unsigned long height) const;
  void ReleasePostProcessing();
  void Cleanup();

  std::vector<std::unique_ptr<pv_internals::AVSliceState>> m_slices;
  unsigned m_quality = 0;
  std::unique_ptr<pv_internals::AVPostProcessMode> m_mode;
  AV_DECODER_EXTRA m_extra;
  std::unique_ptr<pv_internals::AVScaler> m_scaler;
  RescaleCallback m_rescale = nullptr;
  std::vector<unsigned char> m_configuration;

  // The one-time library set-up has run. Atomic: decoders may be
  // constructed on several threads at once.
  static std::atomic<bool> m_init;
};

}  // namespace brantel
