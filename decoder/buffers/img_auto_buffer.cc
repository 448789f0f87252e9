#include "panvex/buffers/img_auto_buffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace brantel {

const unsigned CImgAutoBuffer::DIM_MAX_X;
const unsigned CImgAutoBuffer::DIM_MAX_Y;
const unsigned CImgAutoBuffer::DIM_MAX_PLANEY;
const unsigned CImgAutoBuffer::DIM_MAX_PLANEUV;
const unsigned CImgAutoBuffer::DIM_MAX_PLANEYUV;
const unsigned CImgAutoBuffer::DIM_MAX_SINGLEPLANE;

namespace {

constexpr std::uint64_t kMaxStore = std::numeric_limits<std::uint32_t>::max();
const char* const kBufferTooSmall = "Buffer too small";

std::uint64_t PixelCount(unsigned width, unsigned height) { return std::uint64_t{width} * height; }

}  // namespace

// Sizes of a store and its planes, worked out in 64 bits. A picture whose
// store would not fit the 32-bit size fields gets no store at all (it is then
// not valid) rather than a store of a wrapped-around, too small size.
struct CImgAutoBuffer::Layout {
  std::uint32_t store = 0, y = 0, u = 0, v = 0, sizeImg = 0;

  static Layout Store(std::uint64_t store, std::uint64_t y, std::uint64_t u, std::uint64_t v, std::uint64_t sizeImg) {
    if (store > kMaxStore || y + u + v > store) return Layout{};
    return Layout{static_cast<std::uint32_t>(store), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(u),
                  static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(sizeImg)};
  }
  // n pixels planar: n + n/2 bytes with chroma planes of n/4 each.
  static Layout Planar(std::uint64_t n) { return Store(n + n / 2, n, n / 4, n / 4, n); }
  // n pixels packed: 2n bytes in one plane.
  static Layout Packed(std::uint64_t n) { return Store(2 * n, 2 * n, 0, 0, 2 * n); }
};

CImgAutoBuffer::CImgAutoBuffer(const Layout& layout, unsigned width, unsigned height)
    : m_store(layout.store),
      m_sizeY(layout.y),
      m_sizeU(layout.u),
      m_sizeV(layout.v),
      m_width(width),
      m_height(height),
      m_sizeImg(layout.sizeImg) {}

CImgAutoBuffer::CImgAutoBuffer(bool planar)
    : CImgAutoBuffer(planar ? Layout::Planar(PixelCount(DIM_MAX_X, DIM_MAX_Y))
                            : Layout::Packed(PixelCount(DIM_MAX_X, DIM_MAX_Y)),
                     DIM_MAX_X, DIM_MAX_Y) {}

CImgAutoBuffer::CImgAutoBuffer(bool planar, unsigned width, unsigned height)
    : CImgAutoBuffer(planar ? Layout::Planar(PixelCount(width, height)) : Layout::Packed(PixelCount(width, height)),
                     width, height) {}

CImgAutoBuffer::CImgAutoBuffer(unsigned sizeY, unsigned sizeU, unsigned sizeV)
    : CImgAutoBuffer(Layout::Store(std::uint64_t{sizeY} + sizeU + sizeV, sizeY, sizeU, sizeV, 0), 0, 0) {}

CImgAutoBuffer::CImgAutoBuffer(const CImgAutoBuffer& other)
    : m_store(other.m_store.GetSize()),
      m_sizeY(other.m_sizeY),
      m_sizeU(other.m_sizeU),
      m_sizeV(other.m_sizeV),
      m_width(other.m_width),
      m_height(other.m_height),
      m_sizeImg(other.m_sizeImg),
      m_interlaced(other.m_interlaced),
      m_additionalData(other.m_additionalData.IsNull() ? nullptr : other.m_additionalData->Clone()) {
  // A source whose store was refused has nothing to copy.
  if (other.m_store.GetSize() != 0 && other.IsValid() && IsValid())
    std::memcpy(static_cast<void*>(m_store), static_cast<void*>(other.m_store), m_store.GetSize());
}

CImgAutoBuffer::~CImgAutoBuffer() = default;  // side data first, then the store

const CImgAutoBuffer& CImgAutoBuffer::operator=(const CImgAutoBuffer& other) {
  if (this == &other) return *this;

  m_width = other.m_width;
  m_height = other.m_height;
  m_sizeImg = other.m_sizeImg;
  m_interlaced = other.m_interlaced;
  m_additionalData = other.m_additionalData.IsNull() ? nullptr : other.m_additionalData->Clone();

  if (other.m_store.GetSize() == 0 || !other.IsValid()) return *this;

  const std::uint64_t area = std::uint64_t{m_width} * m_height;
  const std::uint64_t fields = m_interlaced ? 2 : 1;
  const std::uint64_t bytesPerPixel = isPlanar() ? 1 : 2;
  const std::uint64_t chromaDivisor = isPlanar() ? 4 : 1;

  // Copies count bytes of one plane, unless this buffer's plane (or store)
  // cannot hold them.
  auto copyPlane = [&](IMG_PLANES plane, std::uint64_t wanted, std::uint32_t srcSize, std::uint32_t dstSize) {
    const std::uint64_t count = std::min<std::uint64_t>(wanted, srcSize);
    if (count == 0) return;
    if (dstSize < count || !IsValid()) throw kBufferTooSmall;
    std::memcpy(PlaneStart(plane), other.PlaneStart(plane), count);
  };
  copyPlane(PLANE_Y, bytesPerPixel * fields * area, other.m_sizeY, m_sizeY);
  const std::uint64_t chroma = area / chromaDivisor * fields;
  copyPlane(PLANE_U, chroma, other.m_sizeU, m_sizeU);
  copyPlane(PLANE_V, chroma, other.m_sizeV, m_sizeV);
  return *this;
}

unsigned char* CImgAutoBuffer::PlaneStart(IMG_PLANES plane) const {
  unsigned char* base = m_store;
  if (!base) return nullptr;
  switch (plane) {
    case PLANE_U:
      return base + m_sizeY;
    case PLANE_V:
      return base + m_sizeY + m_sizeU;
    default:
      return base;
  }
}

CBufferHolder CImgAutoBuffer::operator[](IMG_PLANES plane) const {
  switch (plane) {
    case PLANE_U:
      return CBufferHolder(PlaneStart(PLANE_U), m_sizeU);
    case PLANE_V:
      return CBufferHolder(PlaneStart(PLANE_V), m_sizeV);
    default:
      return CBufferHolder(PlaneStart(PLANE_Y), m_sizeY);
  }
}

bool CImgAutoBuffer::SetBlack(unsigned n) {
  m_width = n;
  m_height = n;
  if (!IsValid()) return false;
  const std::uint64_t pixels = std::uint64_t{n} * n;
  const std::uint64_t store = m_store.GetSize();
  unsigned char* y = PlaneStart(PLANE_Y);

  if (isPlanar()) {
    // Each plane must hold its part too, or the chroma fill would run past
    // the store of a picture built from uneven plane sizes.
    if (store < 3 * pixels / 2 || m_sizeY < pixels || m_sizeU < pixels / 4 || m_sizeV < pixels / 4) return false;
    m_sizeImg = static_cast<unsigned>(pixels);
    std::memset(y, 0, pixels);
    std::memset(PlaneStart(PLANE_U), 128, pixels / 4);
    std::memset(PlaneStart(PLANE_V), 128, pixels / 4);
    return true;
  }

  if (store < 2 * pixels) return false;
  m_sizeImg = static_cast<unsigned>(2 * pixels);
  for (std::uint64_t i = 0; i < pixels; ++i) {
    y[2 * i] = 128;  // chroma
    y[2 * i + 1] = 0;  // luma
  }
  return true;
}

}  // namespace brantel
