// The Delta codec: a block-based temporal codec on packed 4:2:2 pictures
// (U Y0 V Y1) of 720 x 288, 360 x 288, 176 x 144 or 88 x 72 pixels in 8 x 8
// blocks. A frame is a full frame or a wavelet frame (a wavelet image) or a
// delta frame (a status per block, coded arithmetically, and the new blocks
// side by side in one JPEG strip). A background picture, refreshed every
// `period` frames from a wavelet image sent in slices with the frames, lets
// blocks fall back to the static scene cheaply.
//
// Stream (little-endian words, written through OutputVideo):
//   full frame     0x81550001, frame number, image, slice length s, s bytes
//   wavelet frame  0x81550003, then as a full frame
//   delta frame    0x81550002, frame number, status field,
//                  (s | strip width << 16), [strip image], [slice image]
// The strip image is the strip's JPEG stream without its first 562 bytes,
// which the decoder rebuilds: they are the first 562 bytes of any
// JPEGCodec type-1 compression of a strip of that width and 8 rows at
// quality 75 (SOI, JFIF, the quality-75 tables and the frame header that
// carries the width), so encoder and decoder agree at every strip width.
//
// Objects are not thread-safe; JPEG and wavelet calls are serialised by the
// library's locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "api.h"
#include "jpeg_codec.h"
#include "video_io.h"
#include "wavelet_utils.h"

struct QUILLET_API EAllocMem {};
struct QUILLET_API EWaveletLoadDLL {};
struct QUILLET_API EWaveletLoadFunctions {};

namespace brantel::quillet {
inline constexpr int kFullFrame = static_cast<int>(0x81550001u);
inline constexpr int kDeltaFrame = static_cast<int>(0x81550002u);
inline constexpr int kWaveletFrame = static_cast<int>(0x81550003u);
inline constexpr int kStatusEnd = 0x08155555;
inline constexpr int kStripHeaderBytes = 562;
inline constexpr int kBlockSize = 8;
inline constexpr int kStatusUnchanged = 0;
inline constexpr int kStatusNew = 1;
inline constexpr int kStatusBackground = 3;
// Buffers for compressed data. Images are at most 1000000 bytes (the
// re-quantised wavelet image's limit), strips at most 100000 (JPEGCodec's).
inline constexpr size_t kImageBytes = 1000000;
inline constexpr size_t kJpegBytes = 100000;
}  // namespace brantel::quillet

class QUILLET_API DeltaBase {
 public:
  DeltaBase(int width, int height, int period);
  virtual ~DeltaBase();

  int GetStatus(int column, int row) const;  // -1 outside the map
  void SetStatus(int column, int row, int value);
  void ClearStatus();
  void SetAllStored();
  void CopyImage(unsigned char* dst, const unsigned char* src) const;
  void MergePrevBackgroundImage();

  // Block helpers: a block is 8 rows of 16 bytes.
  unsigned char* AddrBlock(unsigned char* picture, int column, int row) const;
  void CopyBlock(unsigned char* dst, const unsigned char* src) const;
  static void CopyBlock(unsigned char* dst, int dstStep, const unsigned char* src, int srcStep);
  void CopyBlockToPrev(const unsigned char* src, int column, int row, int toColumn, int toRow);
  void CopyBlockFromPrev(unsigned char* dst, int column, int row, int fromColumn, int fromRow) const;
  int SquaredDiffBlocks(const unsigned char* p, int column, int row, const unsigned char* q, int column2,
                        int row2) const;
  int SquaredFineDiffBlocks(const unsigned char* p, int column, int row, const unsigned char* q, int column2,
                            int row2, int dx, int dy) const;
  int AbsDiffBlocks(const unsigned char* p, int column, int row, const unsigned char* q, int column2,
                    int row2) const;

  int width() const { return m_width; }
  int height() const { return m_height; }
  int resolution() const { return m_resolution; }
  int blockCount() const { return m_blockCount; }
  int frameNumber() const { return m_frameNumber; }
  int bytesInFrame() const { return m_bytes; }
  size_t pictureBytes() const { return static_cast<size_t>(m_width) * m_height * 2; }
  const unsigned char* currentPicture() const { return m_current.data(); }
  const unsigned char* backgroundPicture() const { return m_background.data(); }

 protected:
  void TestCPU();
  int RowBytes() const { return m_width * 2; }

  int m_width = 0;
  int m_height = 0;
  int m_resolution = 0;
  int m_blockSize = brantel::quillet::kBlockSize;
  int m_blocksPerRow = 0;
  int m_blockRows = 0;
  int m_blockCount = 0;
  int m_period = 1;
  int m_frameNumber = 0;
  int m_bytes = 0;
  std::vector<unsigned char> m_current;
  std::vector<unsigned char> m_background;
  std::vector<int> m_ages;
  std::vector<int> m_status;
  bool m_ISSE = false;
};

class QUILLET_API DeltaDecoder : public DeltaBase {
 public:
  DeltaDecoder(int width, int height, int sourceWidth, int sourceHeight, int period);
  ~DeltaDecoder() override;

  // Decodes one frame; the picture belongs to the decoder (valid until the
  // next call). A damaged frame never reads past what `in` holds (give
  // InputVideoBuffer its length): what could be decoded is shown and the
  // rest of the picture keeps its previous content.
  unsigned char* DecodeFrame(InputVideo* in, bool unused = false);

  unsigned char* outputPicture() { return m_output.data(); }
  // True when the last frame was damaged (cut short, bad counts or strip).
  bool lastFrameDamaged() const { return m_damaged; }

  // The frame steps after parsing, shared with the encoder's reconstruction:
  // BeginFrame, then one of the two Apply calls.
  void BeginFrame();
  // A key frame (full or wavelet) with its image and slice data.
  void ApplyKeyFrame(int kind, const unsigned char* image, int imageLength, const unsigned char* slice,
                     int sliceLength);
  // A delta frame: the status map (m_status) is set; strip holds the
  // decoded strip of stripWidth x 8 pixels (null when it is missing).
  void ApplyDeltaFrame(const unsigned char* strip, int stripWidth, const unsigned char* slice, int sliceLength);
  std::vector<int>& statusMap() { return m_status; }

  // The 562 bytes put in front of a strip of the width (built once per width
  // from a JPEGCodec type-1 compression; null when it cannot be built).
  static const unsigned char* StripHeader(int stripWidth);

 private:
  void SliceBookkeeping(int kind);
  void AppendSlice(const unsigned char* data, int length);
  bool ReadStatusField(InputVideo* in);
  bool ReadImageChecked(InputVideo* in, unsigned char* data, int& length, size_t room);
  void DeBlockTopHor(int column, int row);
  void DeBlockLeftVert(int column, int row);
  void DecodeKeyImage(const unsigned char* image, int length);

  JPEGCodec m_jpeg;
  std::unique_ptr<WaveletDecompressor> m_wavelet;
  std::vector<unsigned char> m_output;  // width x height x 2 plus one row
  std::vector<unsigned char> m_strip;
  std::vector<unsigned char> m_jpegData;  // strip header + strip data
  std::vector<unsigned char> m_image;
  std::vector<unsigned char> m_slices;   // accumulated reference slices
  std::vector<unsigned char> m_sliceIn;  // the slice of the frame being read
  size_t m_sliceBytes = 0;
  bool m_sliceOverflow = false;
  int m_countdown = 0;
  bool m_damaged = false;
};

class QUILLET_API DeltaEncoder : public DeltaBase {
 public:
  DeltaEncoder(int width, int height, int period, float unused = 0);
  ~DeltaEncoder() override;

  // Encodes one frame (picture: width x height packed 4:2:2; waveletImage:
  // the picture's wavelet image of a 720 x 288 field, used for full and
  // wavelet frames and the background slices). out may be null (the state
  // is updated, nothing written). Throws EJPEGCompress.
  void EncodeFrame(unsigned char* picture, unsigned char* waveletImage, int waveletLength, OutputVideo* out,
                   bool forceFull);
  void SetQuality(int q) { m_threshold = 2 * q; }

  // When enabled, the encoder also keeps the picture a decoder shows after
  // each frame (from its own JPEG strip and images, without parsing).
  void EnableReconstruction(bool on);
  const unsigned char* Reconstruction() const;

  int threshold() const { return m_threshold; }
  int maxNewBlocks() const { return m_maxNewBlocks; }
  // Kind of the last frame written (kFullFrame, kDeltaFrame, kWaveletFrame).
  int lastFrameKind() const { return m_lastKind; }

 private:
  void Prefilter(unsigned char* dst, const unsigned char* src) const;
  void PrepareSlice(unsigned char* waveletImage, int waveletLength);
  void PrepareKeyImage(unsigned char* waveletImage, int waveletLength);
  void WriteKeyFrame(int kind, OutputVideo* out);
  void WriteDeltaFrame(OutputVideo* out, const unsigned char* stripData, int stripDataLength, int stripWidth);
  void WriteStatusField(OutputVideo* out);
  int TakeSlice(const unsigned char** data);

  int m_threshold = 10000;
  bool m_first = true;
  int m_quality = 75;
  JPEGCodec m_jpeg;
  int m_maxNewBlocks = 0;
  std::vector<unsigned char> m_strip;
  std::vector<unsigned char> m_work;
  std::vector<unsigned char> m_candidate;
  std::vector<int> m_accumulated;
  std::vector<unsigned char> m_jpegOut;
  std::vector<unsigned char> m_waveletOut;   // re-quantised image
  std::vector<unsigned char> m_keyImage;     // bands of the resolution
  int m_keyImageLength = 0;
  std::vector<unsigned char> m_sliceRef;
  int m_sliceLength = 0;
  int m_slicePosition = 0;
  int m_sliceSize = 0;
  int m_countdown = 0;
  int m_lastKind = 0;
  std::unique_ptr<DeltaDecoder> m_mirror;
  std::vector<unsigned char> m_mirrorStrip;
};
