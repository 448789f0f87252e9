// One picture in a page-allocated store: planar YUV 4:2:0 (Y, U and V planes
// back to back, each chroma plane a quarter of the luma bytes) or packed YUV
// 4:2:2 (one plane, two bytes per pixel in the order U, Y, V, Y).
#pragma once

#include <cstdint>

#include "panvex/buffers/auto_buffer.h"
#include "panvex/buffers/buffer_holder.h"
#include "panvex/buffers/img_additional_data.h"
#include "panvex/buffers/img_planes.h"
#include "panvex/buffers/ptr.h"

namespace brantel {

class CImgAutoBuffer {
 public:
  // Defined (and exported) by the library; usable as constants here.
  static const unsigned DIM_MAX_X = 2048;
  static const unsigned DIM_MAX_Y = 1536;
  static const unsigned DIM_MAX_PLANEY = DIM_MAX_X * DIM_MAX_Y;               // 3145728
  static const unsigned DIM_MAX_PLANEUV = (DIM_MAX_X / 2) * (DIM_MAX_Y / 2);  // 786432
  static const unsigned DIM_MAX_PLANEYUV = DIM_MAX_PLANEY + 2 * DIM_MAX_PLANEUV;  // 4718592
  static const unsigned DIM_MAX_SINGLEPLANE = DIM_MAX_PLANEY * 2;                  // 6291456

  // A picture of the largest size, 2048 x 1536.
  explicit CImgAutoBuffer(bool planar);
  // A picture of width x height; not interlaced.
  CImgAutoBuffer(bool planar, unsigned width, unsigned height);
  // A store of the three plane sizes; planar exactly when sizeV is not 0.
  // Width, height and sizeImg start at 0.
  CImgAutoBuffer(unsigned sizeY, unsigned sizeU, unsigned sizeV);
  // A store of the same size holding the same bytes; side data is cloned.
  CImgAutoBuffer(const CImgAutoBuffer& other);
  virtual ~CImgAutoBuffer();

  // Copies the picture (geometry, side data, then the pixels that fit the
  // source's geometry) without changing this buffer's store or plane sizes.
  // Throws the C string "Buffer too small" when a plane of this buffer cannot
  // hold the data; planes copied before that stay copied.
  const CImgAutoBuffer& operator=(const CImgAutoBuffer& other);

  // A view of one plane (any value other than PLANE_U and PLANE_V gives the
  // first plane). Null when the store was not obtained.
  CBufferHolder operator[](IMG_PLANES plane) const;

  unsigned width() const { return m_width; }
  unsigned& width() { return m_width; }
  unsigned height() const { return m_height; }
  unsigned& height() { return m_height; }
  // Bytes of picture data in use.
  unsigned sizeImg() const { return m_sizeImg; }
  unsigned& sizeImg() { return m_sizeImg; }
  // Two fields: height() counts the lines of one field, the store holds both.
  bool interlaced() const { return m_interlaced; }
  bool& interlaced() { return m_interlaced; }

  bool isPlanar() const { return m_sizeV != 0; }
  bool IsValid() const { return m_store.IsValid(); }
  std::uint32_t GetStoreSize() const { return m_store.GetSize(); }

  Ptr<CImgAdditionalData>& additionalData() { return m_additionalData; }
  const Ptr<CImgAdditionalData>& additionalData() const { return m_additionalData; }

  // Makes the picture black and n x n. Width and height become n first; false
  // when the store (or one of its planes) is too small for n x n.
  bool SetBlack(unsigned n);

 private:
  struct Layout;
  CImgAutoBuffer(const Layout& layout, unsigned width, unsigned height);
  unsigned char* PlaneStart(IMG_PLANES plane) const;

  CAutoBuffer m_store;
  std::uint32_t m_sizeY;
  std::uint32_t m_sizeU;
  std::uint32_t m_sizeV;
  unsigned m_width;
  unsigned m_height;
  unsigned m_sizeImg;
  bool m_interlaced = false;
  Ptr<CImgAdditionalData> m_additionalData;
};

}  // namespace brantel
