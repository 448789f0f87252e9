// Picture buffers: layouts, copying, assignment and SetBlack.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "panvex/buffers/img_auto_buffer.h"
#include "panvex/buffers/rc_img_auto_buffer.h"

namespace brantel {
namespace {

// Indexing by plane gives a holder, which is converted here to that plane's first byte.
const unsigned char* Plane(const CImgAutoBuffer& picture, IMG_PLANES plane) { return picture[plane]; }

// Writes exactly the plane's holder size, so a fill never spills into the next plane.
void Fill(CImgAutoBuffer& picture, IMG_PLANES plane, unsigned char value) {
  const CBufferHolder view = picture[plane];
  std::memset(static_cast<void*>(view), value, view.GetSize());
}

// Side data that counts how often it was cloned and how many copies live.
struct SideDataStats {
  // Number of times Clone has run.
  int clones = 0;
  // Constructions minus destructions, so it shows how many side-data objects exist.
  int alive = 0;
};

// Side data whose constructor, destructor and Clone update a shared SideDataStats, so tests can
// see cloning and release.
class CountedSideData : public CImgAdditionalData {
 public:
  explicit CountedSideData(SideDataStats* stats) : m_stats(stats) { ++m_stats->alive; }
  ~CountedSideData() override { --m_stats->alive; }
  CImgAdditionalData* Clone() const override {
    ++m_stats->clones;
    return new CountedSideData(m_stats);
  }
  // AddRef followed by Release returns the reference count as it was, leaving it unchanged.
  int Count() {
    AddRef();
    return Release();
  }

 private:
  SideDataStats* m_stats;
};

struct LayoutCase {
  bool planar;
  unsigned width, height;
  unsigned store, sizeY, sizeU, sizeV, sizeImg;
};

TEST(ImgAutoBuffer, ConstructorsLayOutThePlanes) {
  // For 352x288 planar, Y is n = 101376, each chroma plane is n/4 = 25344, and the store is 1.5n =
  // 152064. Packed keeps 2n = 202752 bytes in one plane with empty U and V. For 6x3, n = 18:
  // chroma planes of 18/4 = 4 sit in a store of 18 + 9 = 27.
  const LayoutCase cases[] = {
      {true, 352, 288, 152064, 101376, 25344, 25344, 101376},
      {false, 352, 288, 202752, 202752, 0, 0, 202752},
      {true, 6, 3, 27, 18, 4, 4, 18},  // n + n/2 with n/4 chroma planes
      {true, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.planar ? "planar " : "packed ") << c.width << "x" << c.height);
    CImgAutoBuffer picture(c.planar, c.width, c.height);
    EXPECT_EQ(picture.GetStoreSize(), c.store);
    EXPECT_EQ(picture[PLANE_Y].GetSize(), c.sizeY);
    EXPECT_EQ(picture[PLANE_U].GetSize(), c.sizeU);
    EXPECT_EQ(picture[PLANE_V].GetSize(), c.sizeV);
    EXPECT_EQ(picture.sizeImg(), c.sizeImg);
    // A picture counts as planar only when its V plane is nonempty, so the planar 0x0 picture is
    // not.
    EXPECT_EQ(picture.isPlanar(), c.planar && c.sizeV != 0);
    EXPECT_EQ(picture.IsValid(), c.store != 0);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_FALSE(picture.interlaced());
    EXPECT_TRUE(picture.additionalData().IsNull());
  }
}

// The size-less constructors describe 2048x1536. Planar chroma is n/4 = 786432; packed stores 2n =
// 6291456 bytes.
TEST(ImgAutoBuffer, LargestPictureConstructors) {
  CImgAutoBuffer planar(true);
  EXPECT_EQ(planar.GetStoreSize(), CImgAutoBuffer::DIM_MAX_PLANEYUV);
  EXPECT_EQ(planar[PLANE_U].GetSize(), 786432u);
  EXPECT_EQ(planar.sizeImg(), 2048u * 1536u);
  EXPECT_EQ(planar.width(), 2048u);
  EXPECT_EQ(planar.height(), 1536u);
  CImgAutoBuffer packed(false);
  EXPECT_EQ(packed.GetStoreSize(), 6291456u);
  EXPECT_EQ(packed.sizeImg(), 2u * 2048u * 1536u);
  EXPECT_FALSE(packed.isPlanar());
}

TEST(ImgAutoBuffer, PlaneSizesConstructorAndPlaneViews) {
  // The planes follow one another in a store of 100 + 30 + 20 = 150 bytes: U at +100, V at +130.
  // No dimensions are set, so width and sizeImg stay 0.
  CImgAutoBuffer planar(100u, 30u, 20u);
  EXPECT_TRUE(planar.isPlanar());
  EXPECT_EQ(planar.GetStoreSize(), 150u);
  EXPECT_EQ(planar.width(), 0u);
  EXPECT_EQ(planar.sizeImg(), 0u);
  EXPECT_EQ(Plane(planar, PLANE_U), Plane(planar, PLANE_Y) + 100);
  EXPECT_EQ(Plane(planar, PLANE_V), Plane(planar, PLANE_Y) + 130);
  // Any other value is the first plane.
  EXPECT_EQ(Plane(planar, static_cast<IMG_PLANES>(7)), Plane(planar, PLANE_Y));

  // An empty V plane makes the picture packed, and its V pointer lies just past the 64 Y bytes.
  CImgAutoBuffer packed(64u, 0u, 0u);
  EXPECT_FALSE(packed.isPlanar());
  EXPECT_EQ(packed[PLANE_V].GetSize(), 0u);
  EXPECT_EQ(Plane(packed, PLANE_V), Plane(packed, PLANE_Y) + 64);
}

TEST(ImgAutoBuffer, HugePictureGetsNoStoreInsteadOfAWrappedOne) {
  // 65535 × 65535 × 2 is about 8.6 billion, beyond 32 bits, so no store is allocated at all.
  CImgAutoBuffer picture(false, 65535, 65535);  // 2 n is beyond 32 bits
  EXPECT_FALSE(picture.IsValid());
  EXPECT_EQ(static_cast<void*>(picture[PLANE_Y]), nullptr);
}

// Copy construction clones the side data once, making 2 live objects. It copies the store into
// separate memory and carries over the interlaced flag and sizeImg.
TEST(ImgAutoBuffer, CopyClonesSideDataOnceAndCopiesTheStore) {
  SideDataStats stats;
  CImgAutoBuffer source(true, 16, 8);
  Fill(source, PLANE_Y, 0x11);
  Fill(source, PLANE_V, 0x33);
  source.interlaced() = true;
  source.sizeImg() = 77;
  source.additionalData() = new CountedSideData(&stats);

  CImgAutoBuffer copy(source);
  EXPECT_EQ(stats.clones, 1);
  EXPECT_EQ(stats.alive, 2);
  ASSERT_FALSE(copy.additionalData().IsNull());
  EXPECT_NE(static_cast<CImgAdditionalData*>(copy.additionalData()),
            static_cast<CImgAdditionalData*>(source.additionalData()));
  // A count of 1 on each side shows that each picture holds the only reference to its own side
  // data.
  EXPECT_EQ(static_cast<CountedSideData*>(static_cast<CImgAdditionalData*>(copy.additionalData()))->Count(), 1);
  EXPECT_EQ(static_cast<CountedSideData*>(static_cast<CImgAdditionalData*>(source.additionalData()))->Count(), 1);
  EXPECT_NE(Plane(copy, PLANE_Y), Plane(source, PLANE_Y));
  EXPECT_EQ(std::memcmp(Plane(copy, PLANE_Y), Plane(source, PLANE_Y), source.GetStoreSize()), 0);
  EXPECT_TRUE(copy.interlaced());
  EXPECT_EQ(copy.sizeImg(), 77u);
}

TEST(ImgAutoBuffer, CountedCopyStartsWithItsOwnCount) {
  Ptr<CRCImgAutoBuffer> original(new CRCImgAutoBuffer(true, 4, 4));
  Ptr<CRCImgAutoBuffer> extra = original;
  // The copy starts its count from 0, not from the original's 2. The original still has 2
  // references, so its AddRef returns 3.
  Ptr<CRCImgAutoBuffer> copy(new CRCImgAutoBuffer(*original));
  EXPECT_EQ(copy->AddRef(), 2);  // 0 at construction, 1 from its Ptr
  copy->Release();
  EXPECT_EQ(original->AddRef(), 3);
  original->Release();
  // Assignment leaves the count alone.
  *copy = *original;
  EXPECT_EQ(copy->AddRef(), 2);
  copy->Release();
}

// 640x480 into a 320x240 store throws the C string "Buffer too small". The Y plane keeps its zeros
// and the store keeps its size, while width and height already read 640x480.
TEST(ImgAutoBuffer, AssignmentTooSmallThrowsAfterCopyingNothing) {
  CImgAutoBuffer source(true, 640, 480);
  Fill(source, PLANE_Y, 0xAB);
  CImgAutoBuffer destination(true, 320, 240);
  try {
    destination = source;
    FAIL() << "no exception";
  } catch (const char* message) {
    EXPECT_STREQ(message, "Buffer too small");
  }
  EXPECT_EQ(destination.width(), 640u);
  EXPECT_EQ(destination.height(), 480u);
  EXPECT_EQ(Plane(destination, PLANE_Y)[0], 0);
  EXPECT_EQ(destination.GetStoreSize(), 320u * 240u * 3 / 2);
}

TEST(ImgAutoBuffer, AssignmentOfAnInterlacedPictureCopiesBothFields) {
  // width and height describe one field, and the store holds two fields, 32x32 in all.
  const unsigned width = 32, height = 16;  // one field
  CImgAutoBuffer source(true, width, height * 2);
  Fill(source, PLANE_Y, 1);
  Fill(source, PLANE_U, 2);
  Fill(source, PLANE_V, 3);
  source.width() = width;
  source.height() = height;
  source.interlaced() = true;

  // A larger destination shows where the copy stops.
  CImgAutoBuffer destination(true, width * 2, height * 2);
  destination = source;
  const unsigned char* y = Plane(destination, PLANE_Y);
  const unsigned char* u = Plane(destination, PLANE_U);
  const unsigned char* v = Plane(destination, PLANE_V);
  // Two fields give 32 × 16 × 2 = 1024 luma bytes and 32 × 16 / 2 = 256 bytes per chroma plane.
  // The bytes just past those counts stay 0 in the larger destination.
  const unsigned luma = width * height * 2, chroma = width * height / 2;
  EXPECT_EQ(y[luma - 1], 1);
  EXPECT_EQ(y[luma], 0);
  EXPECT_EQ(u[chroma - 1], 2);
  EXPECT_EQ(u[chroma], 0);
  EXPECT_EQ(v[chroma - 1], 3);
  EXPECT_EQ(v[chroma], 0);
  EXPECT_TRUE(destination.interlaced());
}

// Assignment clones the source's side data and releases the destination's old object, leaving the
// source's and the clone alive. Self-assignment clones nothing. Assigning from a picture with no
// side data clears it, leaving only the source's.
TEST(ImgAutoBuffer, AssignmentReplacesSideDataAndSelfAssignmentDoesNothing) {
  SideDataStats stats;
  CImgAutoBuffer source(false, 8, 8);
  source.additionalData() = new CountedSideData(&stats);
  CImgAutoBuffer destination(false, 8, 8);
  destination.additionalData() = new CountedSideData(&stats);
  destination = source;
  EXPECT_EQ(stats.clones, 1);
  EXPECT_EQ(stats.alive, 2);  // the destination's old side data was released

  CImgAutoBuffer& same = destination;
  destination = same;
  EXPECT_EQ(stats.clones, 1);

  CImgAutoBuffer plain(false, 8, 8);
  destination = plain;
  EXPECT_TRUE(destination.additionalData().IsNull());
  EXPECT_EQ(stats.alive, 1);
}

// 10x4 packed copies 2 × 40 = 80 bytes, so byte 79 is filled and byte 80 keeps the destination's
// zero.
TEST(ImgAutoBuffer, PackedAssignmentCopiesTwoBytesPerPixel) {
  CImgAutoBuffer source(false, 10, 4);
  Fill(source, PLANE_Y, 9);
  CImgAutoBuffer destination(false, 20, 4);
  destination = source;
  EXPECT_EQ(Plane(destination, PLANE_Y)[79], 9);
  EXPECT_EQ(Plane(destination, PLANE_Y)[80], 0);
}

struct BlackCase {
  const char* name;
  unsigned sizeY, sizeU, sizeV;
  unsigned n;
  bool result;
};

TEST(ImgAutoBuffer, SetBlack) {
  // With n = 4 there are 16 pixels. Packed needs 2 × 16 = 32 bytes, so 24 fails. Planar needs Y =
  // 16 and U = V = 4, so a V of 3 fails. In the uneven case the store of 24 is enough, but U and V
  // are 1 byte each.
  const BlackCase cases[] = {
      {"packed 32 bytes", 32, 0, 0, 4, true},
      {"packed 40 bytes", 40, 0, 0, 4, true},
      {"packed 24 bytes", 24, 0, 0, 4, false},
      {"planar exact", 16, 4, 4, 4, true},
      {"planar store too small", 16, 4, 3, 4, false},
      // The store is large enough but the V plane is not: filling it would
      // run past the store.
      {"planar uneven planes", 22, 1, 1, 4, false},
  };
  for (const BlackCase& c : cases) {
    SCOPED_TRACE(c.name);
    CImgAutoBuffer picture(c.sizeY, c.sizeU, c.sizeV);
    Fill(picture, PLANE_Y, 0x77);
    Fill(picture, PLANE_U, 0x77);
    Fill(picture, PLANE_V, 0x77);
    EXPECT_EQ(picture.SetBlack(c.n), c.result);
    // Width and height are set to n whether or not blackening succeeds.
    EXPECT_EQ(picture.width(), c.n);
    EXPECT_EQ(picture.height(), c.n);
    if (!c.result) continue;
    const unsigned pixels = c.n * c.n;
    const unsigned char* y = Plane(picture, PLANE_Y);
    if (picture.isPlanar()) {
      EXPECT_EQ(picture.sizeImg(), pixels);
      // Planar black is Y = 0 and both chroma planes 128, each chroma plane n²/4 bytes long.
      for (unsigned i = 0; i < pixels; ++i) ASSERT_EQ(y[i], 0);
      for (unsigned i = 0; i < pixels / 4; ++i) {
        ASSERT_EQ(Plane(picture, PLANE_U)[i], 128);
        ASSERT_EQ(Plane(picture, PLANE_V)[i], 128);
      }
    } else {
      EXPECT_EQ(picture.sizeImg(), 2 * pixels);
      for (unsigned i = 0; i < pixels; ++i) {
        // Packed black alternates 128 then 0 for each pixel, over 2n² bytes.
        ASSERT_EQ(y[2 * i], 128) << i;
        ASSERT_EQ(y[2 * i + 1], 0) << i;
      }
      // In the 40-byte case, only the first 32 bytes are written, so byte 32 keeps its fill.
      if (c.sizeY > 2 * pixels) {
        EXPECT_EQ(y[2 * pixels], 0x77);  // nothing beyond
      }
    }
  }
}

}  // namespace
}  // namespace brantel
