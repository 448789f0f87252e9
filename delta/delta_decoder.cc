// DeltaDecoder: parses Delta frames and rebuilds the pictures.
#include <algorithm>
#include <cstring>
#include <new>

#include "quillet/arith_coder.h"
#include "quillet/delta_codec.h"

namespace {

// Edge steps whose magnitude is above this are left as they are by both deblocking filters; only
// steps of 1 to 25 levels are smoothed.
constexpr int kDeblockLimit = 25;
constexpr int kStatusSymbols = 3;
// Symbols of the status field: 0 unchanged, 1 from background, 2 new.
constexpr int kStatusOfSymbol[kStatusSymbols] = {brantel::quillet::kStatusUnchanged,
                                                 brantel::quillet::kStatusBackground, brantel::quillet::kStatusNew};

// Saturates to 0..255, so a filter step that overshoots cannot wrap around in the byte.
unsigned char Clamp8(int v) { return static_cast<unsigned char>(std::clamp(v, 0, 255)); }

}  // namespace

// Every buffer is sized once, so decoding allocates nothing per frame. m_strip holds a strip as
// wide as every block of the picture: blockCount blocks of 8 x 8 pixels at 2 bytes each. An
// allocation failure comes out as EAllocMem, and a resolution the wavelet decompressor refuses
// comes out as EWaveletDecompressor.
DeltaDecoder::DeltaDecoder(int width, int height, int sourceWidth, int sourceHeight, int period)
    : DeltaBase(width, height, period) {
  try {
    m_output.assign(pictureBytes() + static_cast<size_t>(RowBytes()), 0);
    m_strip.assign(static_cast<size_t>(m_blockCount) * brantel::quillet::kBlockSize * brantel::quillet::kBlockSize * 2,
                   0);
    m_jpegData.assign(brantel::quillet::kJpegBytes, 0);
    m_image.assign(brantel::quillet::kImageBytes, 0);
    m_slices.assign(brantel::quillet::kImageBytes, 0);
    m_sliceIn.assign(brantel::quillet::kImageBytes, 0);
  } catch (const std::bad_alloc&) {
    throw EAllocMem();
  }
  try {
    m_wavelet = std::make_unique<WaveletDecompressor>(width, height, sourceWidth, sourceHeight);
  } catch (const EUnsupportedResolution&) {
    throw EWaveletDecompressor();
  }
}

DeltaDecoder::~DeltaDecoder() = default;

// Input types that offer a bounded read get it, so the copy stops at room. Any other type reads
// first and is checked afterwards: a negative length or one above room returns false.
bool DeltaDecoder::ReadImageChecked(InputVideo* in, unsigned char* data, int& length, size_t room) {
  if (auto* buffer = dynamic_cast<InputVideoBuffer*>(in)) return buffer->ReadImageBounded(data, length, room);
  if (auto* file = dynamic_cast<InputVideoFile*>(in)) return file->ReadImageBounded(data, length, room);
  // Another implementation of the interface: its ReadImage is trusted.
  in->ReadImage(data, length);
  return length >= 0 && static_cast<size_t>(length) <= room;
}

// Slices gather in m_slices across a period. A slice that does not fit is not copied in part; the
// overflow flag makes the next refresh skip decompressing, so a truncated reference never reaches
// the background.
void DeltaDecoder::AppendSlice(const unsigned char* data, int length) {
  if (length <= 0) return;
  if (static_cast<size_t>(length) > m_slices.size() - m_sliceBytes) {
    m_sliceOverflow = true;  // a reference longer than any image: dropped at the refresh
    return;
  }
  std::memcpy(m_slices.data() + m_sliceBytes, data, static_cast<size_t>(length));
  m_sliceBytes += static_cast<size_t>(length);
}

// Runs before the frame's own slice is appended, so that slice opens the next period. With period
// 3: a full frame sets the countdown to 3, the next two frames count down to 2 and 1, and the
// third frame after it reaches 0 and refreshes. The refresh decompresses the slices of frames 1 to
// 3 into the background. The encoder's countdown and TakeSlice follow the same timing.
void DeltaDecoder::SliceBookkeeping(int kind) {
  if (kind == brantel::quillet::kFullFrame) {
    m_countdown = m_period;
    m_sliceBytes = 0;
    m_sliceOverflow = false;
    return;
  }
  if (--m_countdown > 0) return;
  const bool haveSlices = m_sliceBytes > 0 && !m_sliceOverflow;
  // A delta frame always merges at the refresh; a wavelet frame merges only when a complete set of
  // slices is ready.
  if (kind == brantel::quillet::kDeltaFrame || haveSlices) {
    MergePrevBackgroundImage();
    if (haveSlices) {
      try {
        m_wavelet->Decompress(m_slices.data(), static_cast<int>(m_sliceBytes), m_background.data());
      } catch (const EWaveletDecompressor&) {
        m_damaged = true;  // the background keeps its previous picture
      }
    }
  }
  m_sliceBytes = 0;
  m_sliceOverflow = false;
  m_countdown = m_period;
}

// The image is decompressed straight into m_output. const_cast is there only because Decompress
// takes a non-const pointer.
void DeltaDecoder::DecodeKeyImage(const unsigned char* image, int length) {
  try {
    m_wavelet->Decompress(const_cast<unsigned char*>(image), length, m_output.data());
  } catch (const EWaveletDecompressor&) {
    m_damaged = true;  // the output keeps what it showed
  }
}

// Both key kinds replace the current picture and stamp every block's age. Only a full frame also
// resets the background, because its slice set restarts; a wavelet frame keeps the background of
// the running period.
void DeltaDecoder::ApplyKeyFrame(int kind, const unsigned char* image, int imageLength, const unsigned char* slice,
                                 int sliceLength) {
  SliceBookkeeping(kind);
  AppendSlice(slice, sliceLength);
  DecodeKeyImage(image, imageLength);
  CopyImage(m_current.data(), m_output.data());
  std::fill(m_ages.begin(), m_ages.end(), m_frameNumber);
  if (kind == brantel::quillet::kFullFrame) CopyImage(m_background.data(), m_output.data());
}

// New blocks take their pixels from the strip in raster order. Block number next starts next*16
// bytes into each strip row, and strip rows are stripWidth*2 bytes long; the third new block, for
// example, starts at byte 32. Blocks marked background are shown from the background, and the
// current picture does not change for them.
void DeltaDecoder::ApplyDeltaFrame(const unsigned char* strip, int stripWidth, const unsigned char* slice,
                                   int sliceLength) {
  SliceBookkeeping(brantel::quillet::kDeltaFrame);
  AppendSlice(slice, sliceLength);
  int next = 0;
  for (int row = 0; row < m_blockRows; ++row)
    for (int column = 0; column < m_blocksPerRow; ++column) {
      const size_t index = static_cast<size_t>(row * m_blocksPerRow + column);
      unsigned char* out = AddrBlock(m_output.data(), column, row);
      switch (m_status[index]) {
        case brantel::quillet::kStatusNew:
          // A missing or too narrow strip leaves the block's previous current content.
          if (strip != nullptr && next * brantel::quillet::kBlockSize < stripWidth) {
            CopyBlock(AddrBlock(m_current.data(), column, row), RowBytes(), strip + next * 16, stripWidth * 2);
            m_ages[index] = m_frameNumber;
          }
          // next advances even when the block was not copied, so the blocks after it still line up
          // with their place in the strip.
          ++next;
          CopyBlock(out, AddrBlock(m_current.data(), column, row));
          break;
        case brantel::quillet::kStatusBackground:
          CopyBlock(out, AddrBlock(m_background.data(), column, row));
          break;
        default:
          CopyBlock(out, AddrBlock(m_current.data(), column, row));
          break;
      }
    }
  // Only edges between blocks of different status are smoothed, all horizontal edges before the
  // vertical ones. The first row has no block above and the first column none to its left, which
  // is why the loops start at 1.
  for (int row = 1; row < m_blockRows; ++row)
    for (int column = 0; column < m_blocksPerRow; ++column)
      if (GetStatus(column, row) != GetStatus(column, row - 1)) DeBlockTopHor(column, row);
  for (int row = 0; row < m_blockRows; ++row)
    for (int column = 1; column < m_blocksPerRow; ++column)
      if (GetStatus(column, row) != GetStatus(column - 1, row)) DeBlockLeftVert(column, row);
}

// Across the top edge of block (column, row): all 16 bytes of each column.
void DeltaDecoder::DeBlockTopHor(int column, int row) {
  const int stride = RowBytes();
  unsigned char* b = AddrBlock(m_output.data(), column, row);
  unsigned char* a = b - stride;
  for (int x = 0; x < 16; ++x) {
    const int e = b[x] - a[x];
    if (e == 0 || e < -kDeblockLimit || e > kDeblockLimit) continue;
    a[x - stride] = Clamp8(a[x - stride] + e / 8);
    a[x] = Clamp8(a[x] + e / 2);
    b[x] = Clamp8(b[x] - e / 2);
    b[x + stride] = Clamp8(b[x + stride] - e / 8);
  }
}

// Across the left edge of block (column, row): the luma of each row.
void DeltaDecoder::DeBlockLeftVert(int column, int row) {
  // Only the odd offsets (the Y bytes of U Y0 V Y1) are touched, so chroma stays as decoded. The
  // same e/2 and e/8 steps apply, for example e = -12 moves the inner pixels by 6 and the outer
  // ones by 1.
  const int stride = RowBytes();
  unsigned char* p = AddrBlock(m_output.data(), column, row);
  for (int y = 0; y < brantel::quillet::kBlockSize; ++y, p += stride) {
    // Luma bytes: the last two pixels on the left are at -3 and -1, the
    // first two on the right at 1 and 3.
    const int e = p[1] - p[-1];
    if (e == 0 || e < -kDeblockLimit || e > kDeblockLimit) continue;
    p[-3] = Clamp8(p[-3] + e / 8);
    p[-1] = Clamp8(p[-1] + e / 2);
    p[1] = Clamp8(p[1] - e / 2);
    p[3] = Clamp8(p[3] - e / 8);
  }
}

// The count word holds the unchanged count in its high 16 bits and the background count in its low
// 16 bits; the new count is whatever remains. Example: 3240 blocks with 3000 unchanged and 200
// background gives 40 new. Counts summing past the block count are refused. When one status covers
// every block, no coded field follows, matching the encoder's early return.
bool DeltaDecoder::ReadStatusField(InputVideo* in) {
  const uint32_t counts = static_cast<uint32_t>(in->ReadMarker());
  const int unchanged = static_cast<int>(counts >> 16);
  const int background = static_cast<int>(counts & 0xFFFF);
  if (unchanged + background > m_blockCount) return false;
  const int fresh = m_blockCount - unchanged - background;
  const int single = unchanged == m_blockCount    ? brantel::quillet::kStatusUnchanged
                     : background == m_blockCount ? brantel::quillet::kStatusBackground
                     : fresh == m_blockCount      ? brantel::quillet::kStatusNew
                                                  : -1;
  if (single >= 0) {
    std::fill(m_status.begin(), m_status.end(), single);
    return true;
  }
  // The counts are the model's frequencies, so a symbol that does not occur in the frame has
  // frequency 0.
  int frequencies[kStatusSymbols] = {unchanged, background, fresh};
  Ac_model model;
  Ac_model_init(&model, kStatusSymbols, frequencies, m_blockCount, 0);
  if (model.freq == nullptr) throw EAllocMem();
  Ac_decoder decoder;
  in->OpenBitStream();
  Ac_decoder_init(&decoder, in);
  for (int& status : m_status) status = kStatusOfSymbol[Ac_decode_symbol(&decoder, &model, in)];
  Ac_decoder_done(&decoder);
  Ac_model_done(&model);
  // Skip the rest of the field up to its end word. The coder never leaves
  // more than a few words unread; a field that runs on is damaged.
  const int skipLimit = m_blockCount + 16;
  // The skip is bounded and also stops at an exhausted buffer or file input, so a damaged field
  // cannot make the decoder read without end.
  for (int skipped = 0; skipped < skipLimit; ++skipped) {
    const int word = in->ReadMarker();
    if (word == brantel::quillet::kStatusEnd) return true;
    if (auto* b = dynamic_cast<InputVideoBuffer*>(in); b && b->exhausted()) return false;
    if (auto* f = dynamic_cast<InputVideoFile*>(in); f && f->exhausted()) return false;
  }
  return false;
}

// Runs for every call, including a null input and damaged frames, so the frame number stays in
// step with the calls.
void DeltaDecoder::BeginFrame() {
  ++m_frameNumber;
  m_bytes = 0;
  m_damaged = false;
}

// A key frame whose image cannot be read stops before ApplyKeyFrame, so its slice and countdown
// step are lost too. A slice that fails only drops that slice.
unsigned char* DeltaDecoder::DecodeFrame(InputVideo* in, bool) {
  BeginFrame();
  if (in == nullptr) return m_output.data();
  auto* buffer = dynamic_cast<InputVideoBuffer*>(in);
  const size_t start = buffer ? buffer->position() : 0;
  const int kind = in->ReadMarker();

  if (kind == brantel::quillet::kFullFrame || kind == brantel::quillet::kWaveletFrame) {
    in->ReadMarker();  // frame number of the encoder
    int imageLength = 0;
    if (!ReadImageChecked(in, m_image.data(), imageLength, m_image.size())) {
      m_damaged = true;
      return m_output.data();
    }
    int sliceLength = 0;
    unsigned char* sliceData = m_sliceIn.data();
    if (!ReadImageChecked(in, sliceData, sliceLength, m_sliceIn.size())) {
      m_damaged = true;
      sliceLength = 0;
    }
    ApplyKeyFrame(kind, m_image.data(), imageLength, sliceData, sliceLength);
  } else if (kind == brantel::quillet::kDeltaFrame) {
    in->ReadMarker();  // frame number of the encoder
    if (!ReadStatusField(in)) {
      m_damaged = true;
      return m_output.data();
    }
    // High 16 bits are the strip width in pixels and the low 16 bits the slice length, the reverse
    // of the encoder's packing order.
    const uint32_t combined = static_cast<uint32_t>(in->ReadMarker());
    const int stripWidth = static_cast<int>(combined >> 16);
    const int sliceLength = static_cast<int>(combined & 0xFFFF);
    const int fresh = static_cast<int>(std::count(m_status.begin(), m_status.end(), brantel::quillet::kStatusNew));
    const unsigned char* strip = nullptr;
    if (stripWidth > 0) {
      int dataLength = 0;
      const unsigned char* header = StripHeader(stripWidth);
      const bool read = ReadImageChecked(in, m_jpegData.data() + brantel::quillet::kStripHeaderBytes, dataLength,
                                         m_jpegData.size() - brantel::quillet::kStripHeaderBytes);
      int w = 0, h = 0;
      // The strip is used only when its width is exactly 8 pixels per new block, its header can be
      // built, and the decoded size is exactly stripWidth x 8. The 562 header bytes are rebuilt in
      // front of the data read after them.
      if (read && header && stripWidth == fresh * brantel::quillet::kBlockSize) {
        std::memcpy(m_jpegData.data(), header, brantel::quillet::kStripHeaderBytes);
        if (m_jpeg.Decompress(m_jpegData.data(), brantel::quillet::kStripHeaderBytes + dataLength, m_strip.data(), w, h,
                              1, m_strip.size()) &&
            w == stripWidth && h == brantel::quillet::kBlockSize)
          strip = m_strip.data();
      }
      if (strip == nullptr) m_damaged = true;
      // After a failed read the stream position is unknown, so the rest of the frame is not
      // parsed.
      if (!read) return m_output.data();
    } else if (fresh > 0) {
      m_damaged = true;
    }
    int readSlice = 0;
    unsigned char* sliceData = m_sliceIn.data();
    // A slice shorter or longer than announced is dropped whole.
    if (sliceLength > 0 && (!ReadImageChecked(in, sliceData, readSlice, m_sliceIn.size()) || readSlice != sliceLength)) {
      m_damaged = true;
      readSlice = 0;
    }
    ApplyDeltaFrame(strip, strip ? stripWidth : 0, sliceData, readSlice);
  }
  // Any other word: not a frame of this codec; the picture stays.
  if (buffer) m_bytes = static_cast<int>(buffer->position() - start);
  return m_output.data();
}
