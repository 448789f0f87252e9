// The multi-decoder: types, forwarding and the pass-through decoder.
#include <gtest/gtest.h>

#include <vector>

#include "panvex/fake_decoder.h"
#include "panvex/panvex.h"

namespace brantel {
namespace {

// What a CPanvex without a decoder answers, for every operation.
void ExpectNoDecoder(CPanvex& panvex) {
  // The buffer is only read as compressed input; sixteen zeroed bytes are enough for every call
  // below.
  unsigned char data[16] = {};
  unsigned long secondField = 0;
  // The picture-returning Decode answers with a null Ptr, while the slot-style calls below report
  // -1 instead.
  EXPECT_TRUE(panvex.Decode(data, sizeof data, secondField, 16, 16).IsNull());
  int outSize = 0;
  EXPECT_EQ(panvex.Decode(data, sizeof data, data, outSize, secondField), -1);
  unsigned char* planes[6] = {};
  int sizes[6] = {};
  unsigned long strides[6] = {};
  EXPECT_EQ(panvex.DecodePlanar(data, sizeof data, nullptr, 0, planes, sizes, strides), -1);
  void *y = data, *u = nullptr, *v = nullptr;
  int ySize = 0, uSize = 0, vSize = 0;
  unsigned long yStride = 0;
  EXPECT_EQ(panvex.DecodePlanar(data, sizeof data, y, ySize, u, uSize, v, vSize, yStride), -1);
  VideoSlice slices[1];
  // DecodeSlicesPlanar has two overloads: the one with grid sizes returns a picture, the one with
  // only slices and count returns a status.
  EXPECT_TRUE(panvex.DecodeSlicesPlanar(slices, 1, 0, 0).IsNull());
  EXPECT_EQ(panvex.DecodeSlicesPlanar(slices, 1), -1);
  // Without a decoder both FirstTime and SetRescaleCallback answer true, the opposite of what the
  // fake decoder answers in FakeDecoderRoundTripsTheCompressedBytes.
  EXPECT_TRUE(panvex.FirstTime());
  EXPECT_TRUE(panvex.SetRescaleCallback(nullptr));
  // These two return nothing, so the only check is that the calls complete without a decoder
  // behind them.
  panvex.SetParams(true, nullptr);
  panvex.SetDecoderConfiguration(data, sizeof data);
}

TEST(Panvex, FreshObjectHasNoDecoder) {
  CPanvex panvex;
  // The default type is TYPE_FAKE, yet ExpectNoDecoder passes: the default constructor stores the
  // type without creating a decoder, which a later SetType does (see
  // SetTypeKeepsOrReplacesTheDecoder).
  EXPECT_EQ(panvex.GetType(), TYPE_FAKE);
  EXPECT_EQ(panvex.GetDecoderType(), DECODER_VIDEO);
  ExpectNoDecoder(panvex);
}

TEST(Panvex, TypeOutsideTheTableLeavesNoDecoder) {
  CPanvex panvex(TYPE_FAKE);
  // 11 lies past the table's last type and -1 before its first. GetType still returns the value as
  // given, but no decoder is made, whichever the second argument.
  panvex.SetType(static_cast<PanvexType>(11), false);
  EXPECT_EQ(panvex.GetType(), 11);
  ExpectNoDecoder(panvex);
  panvex.SetType(static_cast<PanvexType>(-1), true);
  EXPECT_EQ(panvex.GetType(), -1);
  ExpectNoDecoder(panvex);
}

TEST(Panvex, EveryTypeOfTheTableIsStored) {
  // Walks every value from TYPE_FAKE to TYPE_Q9_MPEG4, so it relies on the enum values between
  // them being contiguous.
  for (int type = TYPE_FAKE; type <= TYPE_Q9_MPEG4; ++type) {
    CPanvex panvex(static_cast<PanvexType>(type));
    EXPECT_EQ(panvex.GetType(), type);
    EXPECT_EQ(panvex.GetDecoderType(), DECODER_VIDEO);
  }
}

TEST(Panvex, FakeDecoderRoundTripsTheCompressedBytes) {
  CPanvex panvex(TYPE_FAKE);
  std::vector<unsigned char> frame(1000);
  // The pattern changes byte by byte, so a shifted or partial copy would not compare equal. For
  // example, i = 40 gives 283, which is stored as 27.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<unsigned char>(i * 7 + 3);
  unsigned long secondField = 0;
  // The fake decoder ignores the requested 352 x 288. The picture holds exactly the 1000
  // compressed bytes, is not planar, and has width and height 0.
  Ptr<CRCImgAutoBuffer> picture = panvex.Decode(frame.data(), 1000, secondField, 352, 288);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(picture->sizeImg(), 1000u);
  EXPECT_EQ(picture->GetStoreSize(), 1000u);
  EXPECT_EQ((*picture)[PLANE_Y].GetSize(), 1000u);
  EXPECT_FALSE(picture->isPlanar());
  EXPECT_EQ(picture->width(), 0u);
  EXPECT_EQ(picture->height(), 0u);
  EXPECT_EQ(std::vector<unsigned char>(static_cast<unsigned char*>((*picture)[PLANE_Y]),
                                       static_cast<unsigned char*>((*picture)[PLANE_Y]) + 1000),
            frame);

  int outSize = 1000;
  std::vector<unsigned char> out(1000);
  // The fake decoder serves only the picture-returning Decode; each other decode path reports
  // failure.
  EXPECT_EQ(panvex.Decode(frame.data(), 1000, out.data(), outSize, secondField), -1);
  unsigned char* planes[6] = {};
  int sizes[6] = {};
  unsigned long strides[6] = {};
  EXPECT_EQ(panvex.DecodePlanar(frame.data(), 1000, nullptr, 0, planes, sizes, strides), -1);
  VideoSlice slices[1];
  EXPECT_EQ(panvex.DecodeSlicesPlanar(slices, 1), -1);
  EXPECT_TRUE(panvex.DecodeSlicesPlanar(slices, 1, 0, 0).IsNull());
  // With a decoder present, FirstTime and SetRescaleCallback come from it, and both answer false
  // here.
  EXPECT_FALSE(panvex.FirstTime());
  EXPECT_FALSE(panvex.SetRescaleCallback(nullptr));
}

TEST(Panvex, FakeDecoderRejectsUnusableFrames) {
  CFakeDecoder decoder;
  unsigned long secondField = 0;
  unsigned char byte = 1;
  // A negative length, a null pointer and a zero length each give a null picture.
  EXPECT_TRUE(decoder.Decode(&byte, -1, secondField, 0, 0).IsNull());
  EXPECT_TRUE(decoder.Decode(nullptr, 10, secondField, 0, 0).IsNull());
  EXPECT_TRUE(decoder.Decode(&byte, 0, secondField, 0, 0).IsNull());  // an empty store is not obtained
}

TEST(Panvex, SetTypeKeepsOrReplacesTheDecoder) {
  CPanvex panvex;
  panvex.SetType(TYPE_FAKE, false);  // same type, but no decoder yet: one is created
  EXPECT_FALSE(panvex.FirstTime());
  // FirstTime stays false after each same-type call, with or without the second argument.
  panvex.SetType(TYPE_FAKE, false);
  EXPECT_FALSE(panvex.FirstTime());
  panvex.SetType(TYPE_FAKE, true);
  EXPECT_FALSE(panvex.FirstTime());
  // Changing to another type replaces the fake decoder, so FirstTime no longer comes from it.
  panvex.SetType(TYPE_H264, false);
  EXPECT_TRUE(panvex.FirstTime());  // no decoder, or one that has seen no stream yet
  // Going back to TYPE_FAKE makes a fake decoder again.
  panvex.SetType(TYPE_FAKE, false);
  EXPECT_FALSE(panvex.FirstTime());
}

}  // namespace
}  // namespace brantel
