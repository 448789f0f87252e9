// DeltaBase: picture geometry, the block status map, block ages and the
// block helpers shared by the encoder and the decoder.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "processor.h"
#include "quillet/delta_codec.h"

namespace {

// Resolution codes of the supported sizes.
int ResolutionOf(int width, int height) {
  // Codes 0 to 3 follow this order; any other size is refused by the constructor.
  if (width == 720 && height == 288) return 0;
  if (width == 360 && height == 288) return 1;
  if (width == 176 && height == 144) return 2;
  if (width == 88 && height == 72) return 3;
  return -1;
}

// Bytes of one block row; addresses below use two bytes per pixel.
constexpr int kBlockRowBytes = 16;
// SquaredFineDiffBlocks of a displaced block that leaves the picture.
constexpr int kOutsidePicture = 4161600;

// Sum of squared byte differences of two blocks whose rows are rowBytes apart.
int SquaredDiff(const unsigned char* a, const unsigned char* b, std::ptrdiff_t rowBytes) {
  // Sums over kBlockSize rows of kBlockRowBytes bytes each, stepping both blocks by the same row
  // distance.
  int sum = 0;
  for (int y = 0; y < brantel::quillet::kBlockSize; ++y, a += rowBytes, b += rowBytes)
    for (int x = 0; x < kBlockRowBytes; ++x) {
      const int d = a[x] - b[x];
      sum += d * d;
    }
  return sum;
}

}  // namespace

DeltaBase::DeltaBase(int width, int height, int period) {
  // An unsupported size throws before any buffer is allocated.
  m_resolution = ResolutionOf(width, height);
  if (m_resolution < 0) throw EUnsupportedResolution();
  m_width = width;
  m_height = height;
  // Integer division drops any partial block at the right or bottom edge.
  m_blocksPerRow = width / m_blockSize;
  m_blockRows = height / m_blockSize;
  m_blockCount = m_blocksPerRow * m_blockRows;
  m_period = std::max(period, 1);  // a period of 0 would never refresh and divide by zero
  // Both pictures start zeroed and every block starts with age 0 and status 0; allocation failure
  // is reported as EAllocMem.
  try {
    m_current.assign(pictureBytes(), 0);
    m_background.assign(pictureBytes(), 0);
    m_ages.assign(static_cast<size_t>(m_blockCount), 0);
    m_status.assign(static_cast<size_t>(m_blockCount), 0);
  } catch (const std::bad_alloc&) {
    throw EAllocMem();
  }
  // Records the integer SSE capability for later block routines.
  TestCPU();
}

DeltaBase::~DeltaBase() = default;

void DeltaBase::TestCPU() {
  const brantel::quillet::ProcessorFlags& p = brantel::quillet::Processor();
  m_ISSE = p.integerSse;
}

int DeltaBase::GetStatus(int column, int row) const {
  // Out-of-range coordinates read as -1 instead of indexing past the map.
  if (column < 0 || row < 0 || column >= m_blocksPerRow || row >= m_blockRows) return -1;
  return m_status[static_cast<size_t>(row * m_blocksPerRow + column)];
}

void DeltaBase::SetStatus(int column, int row, int value) {
  // Out-of-range coordinates are ignored.
  if (column < 0 || row < 0 || column >= m_blocksPerRow || row >= m_blockRows) return;
  m_status[static_cast<size_t>(row * m_blocksPerRow + column)] = value;
}

void DeltaBase::ClearStatus() { std::fill(m_status.begin(), m_status.end(), brantel::quillet::kStatusUnchanged); }

void DeltaBase::SetAllStored() { std::fill(m_status.begin(), m_status.end(), brantel::quillet::kStatusNew); }

void DeltaBase::CopyImage(unsigned char* dst, const unsigned char* src) const {
  std::memcpy(dst, src, pictureBytes());
}

void DeltaBase::MergePrevBackgroundImage() {
  // Example: frame 100 with period 25 gives 75; a block aged 70 is set to 75 and refreshed, while
  // a block aged 80 is kept.
  const int oldest = m_frameNumber - m_period;
  for (int row = 0; row < m_blockRows; ++row)
    for (int column = 0; column < m_blocksPerRow; ++column) {
      int& age = m_ages[static_cast<size_t>(row * m_blocksPerRow + column)];
      if (age >= oldest) continue;
      age = oldest;
      // The copy goes from the background picture into m_current, overwriting that block of the
      // current picture.
      CopyBlock(AddrBlock(m_current.data(), column, row), RowBytes(),
                AddrBlock(m_background.data(), column, row), RowBytes());
    }
}

unsigned char* DeltaBase::AddrBlock(unsigned char* picture, int column, int row) const {
  // Row offset is block rows times block height in picture rows; column offset is 16 bytes per
  // block.
  return picture + static_cast<ptrdiff_t>(row) * m_blockSize * RowBytes() + column * kBlockRowBytes;
}

void DeltaBase::CopyBlock(unsigned char* dst, const unsigned char* src) const {
  CopyBlock(dst, RowBytes(), src, RowBytes());
}

void DeltaBase::CopyBlock(unsigned char* dst, int dstStep, const unsigned char* src, int srcStep) {
  for (int y = 0; y < brantel::quillet::kBlockSize; ++y)
    std::memcpy(dst + y * dstStep, src + y * srcStep, kBlockRowBytes);
}

void DeltaBase::CopyBlockToPrev(const unsigned char* src, int column, int row, int toColumn, int toRow) {
  // Copies block (column, row) of src into m_current at (toColumn, toRow), so a block can be moved
  // as it is stored.
  CopyBlock(AddrBlock(m_current.data(), toColumn, toRow), RowBytes(),
            AddrBlock(const_cast<unsigned char*>(src), column, row), RowBytes());
}

void DeltaBase::CopyBlockFromPrev(unsigned char* dst, int column, int row, int fromColumn, int fromRow) const {
  // The reverse direction: m_current's block at (fromColumn, fromRow) goes to (column, row) of
  // dst.
  CopyBlock(AddrBlock(dst, column, row), RowBytes(),
            AddrBlock(const_cast<unsigned char*>(m_current.data()), fromColumn, fromRow), RowBytes());
}

int DeltaBase::SquaredDiffBlocks(const unsigned char* p, int column, int row, const unsigned char* q, int column2,
                                 int row2) const {
  const unsigned char* a = AddrBlock(const_cast<unsigned char*>(p), column, row);
  const unsigned char* b = AddrBlock(const_cast<unsigned char*>(q), column2, row2);
  return SquaredDiff(a, b, RowBytes());
}

int DeltaBase::SquaredFineDiffBlocks(const unsigned char* p, int column, int row, const unsigned char* q,
                                     int column2, int row2, int dx, int dy) const {
  // The candidate position is in pixels: the block's origin plus a pixel displacement, which need
  // not fall on the block grid.
  const int x0 = column2 * m_blockSize + dx;
  const int y0 = row2 * m_blockSize + dy;
  // A displaced block reaching past any picture edge gets the fixed kOutsidePicture value instead
  // of a sum, so no bytes outside the picture are read.
  if (x0 < 0 || y0 < 0 || x0 + m_blockSize > m_width || y0 + m_blockSize > m_height) return kOutsidePicture;
  const unsigned char* a = AddrBlock(const_cast<unsigned char*>(p), column, row);
  // Addressed directly at two bytes per pixel, since the position is not block-aligned.
  const unsigned char* b = q + static_cast<ptrdiff_t>(y0) * RowBytes() + x0 * 2;
  return SquaredDiff(a, b, RowBytes());
}

int DeltaBase::AbsDiffBlocks(const unsigned char* p, int column, int row, const unsigned char* q, int column2,
                             int row2) const {
  const unsigned char* a = AddrBlock(const_cast<unsigned char*>(p), column, row);
  const unsigned char* b = AddrBlock(const_cast<unsigned char*>(q), column2, row2);
  int sum = 0;
  for (int y = 0; y < brantel::quillet::kBlockSize; ++y, a += RowBytes(), b += RowBytes())
    for (int x = 0; x < kBlockRowBytes; ++x) sum += std::abs(a[x] - b[x]);
  return sum;
}
