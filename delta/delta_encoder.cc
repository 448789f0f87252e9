// DeltaEncoder: classifies the blocks of each picture against the current
// and background pictures and writes full, wavelet or delta frames.
#include <algorithm>
#include <cstring>
#include <new>

#include "median_prefilter.h"
#include "quillet/arith_coder.h"
#include "quillet/delta_codec.h"

namespace {

// Most new blocks a delta frame may carry, per resolution code; at this
// count the frame becomes a wavelet frame.
constexpr int kMaxNewBlocks[4] = {800, 400, 100, 98};
// Widths RemoveWaveletBlocks keeps per resolution code (code 3 as 176).
constexpr int kBandWidth[4] = {720, 360, 176, 176};
// Chroma level checked on block (1,1) to pick the halved threshold.
constexpr int kNeutralChroma = 128;
constexpr int kStatusSymbols = 3;

// Turns a status into its coder symbol, the inverse of the decoder's table; any status other than
// unchanged or background becomes symbol 2.
int SymbolOfStatus(int status) {
  return status == brantel::quillet::kStatusUnchanged ? 0 : (status == brantel::quillet::kStatusBackground ? 1 : 2);
}

}  // namespace

// The resolution code from DeltaBase picks the new-block limit; the float argument is ignored.
DeltaEncoder::DeltaEncoder(int width, int height, int period, float) : DeltaBase(width, height, period) {
  m_maxNewBlocks = kMaxNewBlocks[m_resolution];
  try {
    // The strip holds every block but one of the largest delta frame.
    m_strip.assign(
        static_cast<size_t>(m_maxNewBlocks) * brantel::quillet::kBlockSize * brantel::quillet::kBlockSize * 2, 0);
    m_work.assign(pictureBytes(), 0);
    m_candidate.assign(pictureBytes(), 0);
    m_accumulated.assign(static_cast<size_t>(m_blockCount), 0);
    m_jpegOut.assign(brantel::quillet::kJpegBytes, 0);
    m_waveletOut.assign(brantel::quillet::kImageBytes, 0);
    m_keyImage.assign(brantel::quillet::kImageBytes, 0);
    m_sliceRef.assign(brantel::quillet::kImageBytes, 0);
  } catch (const std::bad_alloc&) {
    throw EAllocMem();
  }
}

DeltaEncoder::~DeltaEncoder() = default;

// The mirror decoder always assumes a 720 x 288 source, like the wavelet images given to
// EncodeFrame.
void DeltaEncoder::EnableReconstruction(bool on) {
  if (!on) {
    m_mirror.reset();
    return;
  }
  m_mirror = std::make_unique<DeltaDecoder>(m_width, m_height, 720, 288, m_period);
  m_mirrorStrip.assign(m_strip.size(), 0);
}

const unsigned char* DeltaEncoder::Reconstruction() const {
  return m_mirror ? m_mirror->outputPicture() : nullptr;
}

// The median prefilter runs only when m_ISSE is set; otherwise the picture is copied unfiltered.
void DeltaEncoder::Prefilter(unsigned char* dst, const unsigned char* src) const {
  if (m_ISSE)
    brantel::quillet::LumaMedianPrefilter(src, dst, m_width, m_height);
  else
    CopyImage(dst, src);
}

// Removes the bands the resolution does not need from a wavelet image.
static int ReduceBands(unsigned char* src, int length, unsigned char* dst, size_t room, int resolution) {
  // A null or empty image, or one longer than the destination room, yields 0 bytes, which later
  // becomes an empty slice or key image.
  if (src == nullptr || length <= 0 || static_cast<size_t>(length) > room) return 0;
  int out = 0;
  RemoveWaveletBlocks(src, length, dst, out, kBandWidth[resolution]);
  return out;
}

void DeltaEncoder::PrepareSlice(unsigned char* waveletImage, int waveletLength) {
  m_sliceLength = ReduceBands(waveletImage, waveletLength, m_sliceRef.data(), m_sliceRef.size(), m_resolution);
  m_slicePosition = 0;
  // The + 1 makes period slices cover the whole image. Example: 1000 bytes over period 3 gives
  // slices of 334, 334 and 332.
  m_sliceSize = m_sliceLength / m_period + 1;
}

int DeltaEncoder::TakeSlice(const unsigned char** data) {
  // Once the reference is used up this returns 0, with the pointer at its end.
  const int n = std::min(m_sliceSize, m_sliceLength - m_slicePosition);
  *data = m_sliceRef.data() + m_slicePosition;
  m_slicePosition += n;
  return n;
}

void DeltaEncoder::PrepareKeyImage(unsigned char* waveletImage, int waveletLength) {
  unsigned long requantised = 0;
  unsigned char* source = waveletImage;
  int sourceLength = waveletLength;
  // When re-quantising fails, the bands are reduced from the original image instead.
  if (waveletImage && waveletLength > 0 &&
      ConvertWL2WL(waveletImage, static_cast<unsigned long>(waveletLength), 720, 288, m_waveletOut.data(),
                   requantised) != nullptr) {
    source = m_waveletOut.data();
    sourceLength = static_cast<int>(requantised);
  }
  m_keyImageLength = ReduceBands(source, sourceLength, m_keyImage.data(), m_keyImage.size(), m_resolution);
}

void DeltaEncoder::WriteKeyFrame(int kind, OutputVideo* out) {
  const unsigned char* slice = nullptr;
  // The slice is taken even when out is null, so slice position and countdown stay in step with a
  // decoder.
  const int sliceLength = TakeSlice(&slice);
  m_lastKind = kind;
  if (out) {
    out->WriteMarker(kind);
    out->WriteMarker(m_frameNumber);
    out->WriteImage(m_keyImage.data(), m_keyImageLength);
    out->WriteImage(const_cast<unsigned char*>(slice), sliceLength);
  }
  if (m_mirror) {
    m_mirror->BeginFrame();
    m_mirror->ApplyKeyFrame(kind, m_keyImage.data(), m_keyImageLength, slice, sliceLength);
  }
}

void DeltaEncoder::WriteStatusField(OutputVideo* out) {
  int counts[kStatusSymbols] = {0, 0, 0};
  for (int status : m_status) ++counts[SymbolOfStatus(status)];
  // Only two counts are sent; the decoder derives the new count from the block count.
  out->WriteMarker(counts[0] << 16 | counts[1]);
  // When one status covers all blocks, nothing else is written, not even the end word;
  // ReadStatusField returns before looking for one.
  if (std::max({counts[0], counts[1], counts[2]}) == m_blockCount) return;
  Ac_model model;
  Ac_model_init(&model, kStatusSymbols, counts, m_blockCount, 0);
  if (model.freq == nullptr) throw EAllocMem();
  Ac_encoder encoder;
  Ac_encoder_init(&encoder);
  out->OpenBitStream();
  for (int status : m_status) Ac_encode_symbol(&encoder, &model, SymbolOfStatus(status), out);
  Ac_encoder_done(&encoder, out);
  out->CloseBitStream();
  out->WriteMarker(brantel::quillet::kStatusEnd);
  Ac_model_done(&model);
}

void DeltaEncoder::WriteDeltaFrame(OutputVideo* out, const unsigned char* stripData, int stripDataLength,
                                   int stripWidth) {
  const unsigned char* slice = nullptr;
  const int sliceLength = TakeSlice(&slice);
  m_lastKind = brantel::quillet::kDeltaFrame;
  if (out) {
    out->WriteMarker(brantel::quillet::kDeltaFrame);
    out->WriteMarker(m_frameNumber);
    WriteStatusField(out);
    // The slice length goes in the low 16 bits and the strip width in the high 16 bits, as
    // DecodeFrame splits them.
    out->WriteMarker(sliceLength | stripWidth << 16);
    if (stripWidth > 0) out->WriteImage(const_cast<unsigned char*>(stripData), stripDataLength);
    if (sliceLength > 0) out->WriteImage(const_cast<unsigned char*>(slice), sliceLength);
  }
  if (m_mirror) {
    // The decoder's view, from the encoder's own complete JPEG stream.
    const unsigned char* strip = nullptr;
    if (stripWidth > 0) {
      int w = 0, h = 0;
      // The mirror decodes m_jpegOut from its start, header included, so it adds back the 562
      // bytes the stream leaves out.
      if (m_jpeg.Decompress(m_jpegOut.data(), stripDataLength + brantel::quillet::kStripHeaderBytes,
                            m_mirrorStrip.data(), w, h, 1, m_mirrorStrip.size()))
        strip = m_mirrorStrip.data();
    }
    m_mirror->BeginFrame();
    // The mirror does not parse, so it is handed the status map directly.
    m_mirror->statusMap() = m_status;
    m_mirror->ApplyDeltaFrame(strip, strip ? stripWidth : 0, slice, sliceLength);
  }
}

void DeltaEncoder::EncodeFrame(unsigned char* picture, unsigned char* waveletImage, int waveletLength,
                               OutputVideo* out, bool forceFull) {
  if (out) out->ResetBuffer();
  ++m_frameNumber;
  ClearStatus();
  m_bytes = 0;

  // A first or forced frame resets every picture, age, accumulated error and the slice period, and
  // writes a full frame.
  if (m_first || forceFull) {
    m_first = false;
    SetAllStored();
    Prefilter(m_current.data(), picture);
    std::fill(m_ages.begin(), m_ages.end(), m_frameNumber);
    CopyImage(m_background.data(), m_current.data());
    CopyImage(m_candidate.data(), m_current.data());
    std::fill(m_accumulated.begin(), m_accumulated.end(), 0);
    PrepareSlice(waveletImage, waveletLength);
    m_countdown = m_period;
    PrepareKeyImage(waveletImage, waveletLength);
    WriteKeyFrame(brantel::quillet::kFullFrame, out);
  } else {
    Prefilter(m_work.data(), picture);
    const int savedThreshold = m_threshold;
    // When all chroma bytes of block (1,1) are 128, the threshold is halved for this frame only
    // and restored after classification. This needs at least 2 x 2 blocks.
    bool neutral = m_blocksPerRow > 1 && m_blockRows > 1;
    const unsigned char* grey = AddrBlock(m_work.data(), 1, 1);
    for (int y = 0; y < brantel::quillet::kBlockSize && neutral; ++y)
      for (int x = 0; x < 16; x += 2)
        if (grey[y * RowBytes() + x] != kNeutralChroma) neutral = false;
    if (neutral) m_threshold /= 2;

    // At the refresh, the candidate saved one period earlier becomes the background and this frame
    // becomes the next candidate. A new slice reference starts at the same frame where the decoder
    // decompresses its slice set.
    if (--m_countdown <= 0) {
      MergePrevBackgroundImage();
      CopyImage(m_background.data(), m_candidate.data());
      CopyImage(m_candidate.data(), m_work.data());
      PrepareSlice(waveletImage, waveletLength);
      m_countdown = m_period;
    }

    const int t = m_threshold;
    int fresh = 0;
    // The scan stops when fresh reaches the limit, and such a frame is then sent as a wavelet
    // frame.
    for (int row = 0; row < m_blockRows && fresh < m_maxNewBlocks; ++row)
      for (int column = 0; column < m_blocksPerRow && fresh < m_maxNewBlocks; ++column) {
        const size_t i = static_cast<size_t>(row * m_blocksPerRow + column);
        const int e = SquaredDiffBlocks(m_work.data(), column, row, m_background.data(), column, row);
        const int d = SquaredDiffBlocks(m_work.data(), column, row, m_current.data(), column, row);
        const int m = std::min(d, e);
        m_accumulated[i] += m;
        // A block is new when its smaller error m exceeds t, or exceeds t/3 while its accumulated
        // error passes 4t. With t = 200 and m = 100 every frame, the accumulated error passes 800
        // at the ninth frame. The accumulated error is cleared only when the block is sent or at
        // key frames.
        if (m > t || (m > t / 3 && m_accumulated[i] > 4 * t)) {
          m_status[i] = brantel::quillet::kStatusNew;
          m_accumulated[i] = 0;
          ++fresh;
        } else {
          // A tie (a repeated picture matches both) keeps the block unchanged.
          m_status[i] = d <= e ? brantel::quillet::kStatusUnchanged : brantel::quillet::kStatusBackground;
        }
      }
    m_threshold = savedThreshold;

    if (fresh < m_maxNewBlocks) {
      int next = 0;
      const int stripWidth = fresh * brantel::quillet::kBlockSize;
      for (int row = 0; row < m_blockRows; ++row)
        for (int column = 0; column < m_blocksPerRow; ++column) {
          const size_t i = static_cast<size_t>(row * m_blocksPerRow + column);
          if (m_status[i] != brantel::quillet::kStatusNew) continue;
          CopyBlockToPrev(m_work.data(), column, row, column, row);
          m_ages[i] = m_frameNumber;
          // The prefiltered block is stored through CopyBlockToPrev, but the strip takes the
          // unfiltered input picture, in the same layout ApplyDeltaFrame reads.
          CopyBlock(m_strip.data() + next * 16, stripWidth * 2, AddrBlock(picture, column, row), RowBytes());
          ++next;
        }
      int jpegSize = 0;
      if (stripWidth > 0) {
        m_jpeg.m_quality = m_quality;
        // A failed compression or a stream no longer than the 562-byte header throws.
        if (!m_jpeg.Compress(m_strip.data(), stripWidth, brantel::quillet::kBlockSize, m_jpegOut.data(), jpegSize, 1) ||
            jpegSize <= brantel::quillet::kStripHeaderBytes)
          throw EJPEGCompress();
        // The decoder rebuilds the header from the width alone; a stream
        // whose header differs could not be decoded.
        const unsigned char* header = DeltaDecoder::StripHeader(stripWidth);
        if (header == nullptr || std::memcmp(header, m_jpegOut.data(), brantel::quillet::kStripHeaderBytes) != 0)
          throw EJPEGCompress();
      }
      // Only the bytes after the header are sent.
      WriteDeltaFrame(out, m_jpegOut.data() + brantel::quillet::kStripHeaderBytes,
                      stripWidth > 0 ? jpegSize - brantel::quillet::kStripHeaderBytes : 0, stripWidth);
    } else {
      // With too many new blocks, the whole picture is sent as a wavelet frame and every block
      // restarts from it.
      SetAllStored();
      CopyImage(m_current.data(), m_work.data());
      std::fill(m_ages.begin(), m_ages.end(), m_frameNumber);
      std::fill(m_accumulated.begin(), m_accumulated.end(), 0);
      PrepareKeyImage(waveletImage, waveletLength);
      WriteKeyFrame(brantel::quillet::kWaveletFrame, out);
    }
  }
  // Bytes are reported only for buffer outputs.
  if (auto* buffer = dynamic_cast<OutputVideoBuffer*>(out)) m_bytes = buffer->m_bytes;
}
