// CWaveletDecoder and the CNotPlanarDecoder base: copy mode, decoding at
// every output size against the engine called directly, the bounds of the
// caller's buffer, the planar conversion and the slice operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "panvex/panvex.h"
#include "panvex/wavelet_decoder.h"
#include "wavelet_decoders_support.h"
#include "wavelet/wavelet_output_size.h"

namespace {

using namespace wavelet_decoders_test;
using brantel::CWaveletDecoder;
using brantel::WAVELET_DECODER_EXTRA;

// The extra record carries the decompress flag and the requested size. lineStandard is true only
// for the tests that use 243-line fields.
void Configure(CWaveletDecoder& d, bool decompress, unsigned short w, unsigned short h, bool lineStandard = false) {
  WAVELET_DECODER_EXTRA extra{decompress, w, h};
  d.SetParams(lineStandard, &extra);
}

// With decompress off, Decode copies the wavelet image as it is and reports its length in outSize.
// The 16 spare bytes of 0xAB show that nothing is written past the image.
TEST(WaveletDecoder, CopyModeHandsOutTheImageItself) {
  CWaveletDecoder d;
  Configure(d, false, 360, 288);
  Bytes image = WaveletImage(0);
  Bytes out(image.size() + 16, 0xAB);
  int outSize = static_cast<int>(out.size());
  unsigned long second = 0;
  ASSERT_EQ(d.Decode(image.data(), static_cast<long>(image.size()), out.data(), outSize, second), 0);
  EXPECT_EQ(outSize, static_cast<int>(image.size()));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + outSize), image);
  EXPECT_EQ(out.back(), 0xAB);

  // A buffer one byte short takes nothing.
  Bytes small(image.size() - 1, 0xCD);
  // The size is in and out: on entry it is the buffer's limit, and here the call must fail and
  // leave every byte at 0xCD.
  int smallSize = static_cast<int>(small.size());
  EXPECT_EQ(d.Decode(image.data(), static_cast<long>(image.size()), small.data(), smallSize, second), -1);
  EXPECT_EQ(small, Bytes(image.size() - 1, 0xCD));
}

// fieldHeight is the height of the input image, requestW and requestH are what SetParams asks for,
// and outW and outH are what the engine actually produces.
struct SizeCase {
  int fieldHeight;
  unsigned short requestW, requestH;
  unsigned outW, outH;
};

class WaveletSizes : public ::testing::TestWithParam<SizeCase> {};

// Each case is checked three ways: against the engine called directly, against the size the
// decoder stores, and against PredictPackedOutput for a 720-wide field.
TEST_P(WaveletSizes, DecodesLikeTheEngineAndStoresTheProducedSize) {
  const SizeCase c = GetParam();
  CWaveletDecoder d;
  Configure(d, true, c.requestW, c.requestH, c.fieldHeight == 243);
  Bytes image = WaveletImage(3, c.fieldHeight);
  const Packed ref = ReferencePacked(image, c.fieldHeight, c.requestW, c.requestH);
  ASSERT_EQ(ref.width, c.outW);
  ASSERT_EQ(ref.height, c.outH);

  // The buffer fits the largest output, 720 x 576 packed, and has 64 spare bytes.
  Bytes out(720 * 576 * 2 + 64, 0xEE);
  int outSize = 0;  // no limit
  unsigned long second = 0;
  ASSERT_EQ(d.Decode(image.data(), static_cast<long>(image.size()), out.data(), outSize, second), 0);
  // Packed 4:2:2 takes 2 bytes per pixel, so 176 x 144 gives 50688 bytes.
  EXPECT_EQ(outSize, static_cast<int>(c.outW * c.outH * 2));
  EXPECT_EQ(d.width(), c.outW);
  EXPECT_EQ(d.height(), c.outH);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + outSize), ref.pixels);
  // The image is compared with a freshly generated copy of itself, so decoding must not change the
  // input.
  EXPECT_EQ(image, WaveletImage(3, c.fieldHeight)) << "the input is only read";

  const auto predicted = brantel::pv_internals::PredictPackedOutput(720, c.fieldHeight, c.requestW, c.requestH);
  EXPECT_EQ(predicted.width, c.outW);
  EXPECT_EQ(predicted.rows, c.outH);
}

INSTANTIATE_TEST_SUITE_P(Requests, WaveletSizes,
                         ::testing::Values(SizeCase{288, 720, 288, 720, 288}, SizeCase{288, 360, 288, 360, 288},
                                           SizeCase{288, 176, 144, 176, 144}, SizeCase{288, 88, 72, 88, 72},
                                           SizeCase{288, 720, 576, 720, 576}, SizeCase{243, 360, 243, 360, 243},
                                           SizeCase{243, 88, 61, 88, 61},
                                           // Requests the engine does not meet exactly: a wider request
                                           // than the output (rows closed up) and a height it ignores.
                                           SizeCase{288, 100, 50, 88, 72}, SizeCase{288, 360, 100, 360, 288}));

// The limit is checked against the produced size and not the requested one: 360 x 288 x 2 is
// 207360 bytes, against a buffer of 72000, so the call gives -1 and the buffer stays 0x5A.
TEST(WaveletDecoder, OutputThatDoesNotFitWritesNothing) {
  CWaveletDecoder d;
  // The engine ignores the requested height: 360 x 288 comes out of a
  // request for 360 x 100, so a buffer sized for the request is too small.
  Configure(d, true, 360, 100);
  Bytes image = WaveletImage(1);
  Bytes out(360 * 100 * 2, 0x5A);
  int outSize = static_cast<int>(out.size());
  unsigned long second = 0;
  EXPECT_EQ(d.Decode(image.data(), static_cast<long>(image.size()), out.data(), outSize, second), -1);
  EXPECT_EQ(out, Bytes(360 * 100 * 2, 0x5A));

  // The picture form sizes its store from width and height: the same.
  brantel::CPanvex panvex(brantel::TYPE_WAVELET);
  WAVELET_DECODER_EXTRA extra{true, 360, 100};
  panvex.SetParams(false, &extra);
  // A picture asked for at 360 x 100 comes back null. Asked for at the produced 360 x 288, it
  // comes back with a store of 207360 bytes.
  EXPECT_TRUE(panvex.Decode(image.data(), static_cast<long>(image.size()), second, 360, 100).IsNull());
  auto picture = panvex.Decode(image.data(), static_cast<long>(image.size()), second, 360, 288);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(picture->sizeImg(), 360u * 288 * 2);
}

TEST(WaveletDecoder, RefusedImagesFail) {
  CWaveletDecoder d;
  Configure(d, true, 360, 288);
  Bytes image = WaveletImage(0);
  Bytes out(360 * 288 * 2);
  unsigned long second = 0;
  // The engine refuses a bad header (here a version other than 0); damage in
  // the bands only leaves bands partly decoded.
  Bytes badVersion = image;
  // Flipping bits in this header byte must make the engine refuse the whole image.
  badVersion[6] ^= 0x55;
  {
    int outSize = static_cast<int>(out.size());
    EXPECT_EQ(d.Decode(badVersion.data(), static_cast<long>(badVersion.size()), out.data(), outSize, second), -1);
  }
  int outSize = static_cast<int>(out.size());
  // A null input, a zero length and a null output are each refused.
  EXPECT_EQ(d.Decode(nullptr, 100, out.data(), outSize, second), -1);
  EXPECT_EQ(d.Decode(image.data(), 0, out.data(), outSize, second), -1);
  EXPECT_EQ(d.Decode(image.data(), static_cast<long>(image.size()), nullptr, outSize, second), -1);
}

// The test runs once for 288-line fields and once for 243-line fields, setting the line standard
// for 243. Only the first three plane slots are filled; slots 3 to 5 come back null or 0.
TEST(WaveletDecoder, PlanarDecodeConvertsThePackedPicture) {
  for (const bool ntsc : {false, true}) {
    const int fieldHeight = ntsc ? 243 : 288;
    CWaveletDecoder d;
    Configure(d, true, 360, static_cast<unsigned short>(fieldHeight), ntsc);
    Bytes image = WaveletImage(2, fieldHeight);
    const Packed ref = ReferencePacked(image, fieldHeight, 360, static_cast<unsigned short>(fieldHeight));
    const Bytes expected = PlanarOf(ref.pixels, ref.width, ref.height);

    unsigned char* planes[6];
    int sizes[6];
    unsigned long strides[6];
    ASSERT_EQ(d.DecodePlanar(image.data(), static_cast<long>(image.size()), nullptr, 0, planes, sizes, strides), 0);
    // Chroma has half the width and (h + 1) / 2 rows: for 243 lines that is 180 x 122 = 21960
    // bytes.
    const int cSize = 180 * ((fieldHeight + 1) / 2);
    EXPECT_EQ(sizes[0], 360 * fieldHeight);
    EXPECT_EQ(sizes[1], cSize);
    EXPECT_EQ(sizes[2], cSize);
    EXPECT_EQ(strides[0], 360u);
    EXPECT_EQ(strides[1], 180u);
    EXPECT_EQ(strides[2], 180u);
    for (int i = 3; i < 6; ++i) {
      EXPECT_EQ(planes[i], nullptr);
      EXPECT_EQ(sizes[i], 0);
      EXPECT_EQ(strides[i], 0u);
    }
    Bytes got(planes[0], planes[0] + sizes[0]);
    got.insert(got.end(), planes[1], planes[1] + sizes[1]);
    got.insert(got.end(), planes[2], planes[2] + sizes[2]);
    ASSERT_EQ(got.size(), expected.size());
    // The first differing byte is located only for the failure message.
    const auto diff = std::mismatch(got.begin(), got.end(), expected.begin());
    EXPECT_EQ(diff.first, got.end()) << "field height " << fieldHeight << ": first difference at byte "
                                     << (diff.first - got.begin());

    // Slot 7 into one caller buffer: Y, U, V back to back.
    Bytes one(expected.size());
    void* y = one.data();
    void* u = nullptr;
    void* v = nullptr;
    int ySize = 0, uSize = 0, vSize = 0;
    unsigned long yStride = 0;
    // ySize comes back as the length of all three planes together: 360 x 288 + 2 x 180 x 144 =
    // 155520 for 288 lines.
    ASSERT_EQ(d.DecodePlanar(image.data(), static_cast<long>(image.size()), y, ySize, u, uSize, v, vSize, yStride), 0);
    EXPECT_EQ(ySize, static_cast<int>(expected.size()));
    EXPECT_EQ(one, expected);
  }
}

// One decoder is reconfigured between calls, and each DecodePlanar must follow the new size. The
// luma stride equals the width the engine produces, so 100 x 50 gives 88.
TEST(WaveletDecoder, PlanarDecodeFollowsASizeChange) {
  CWaveletDecoder d;
  Bytes image = WaveletImage(4);
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  const struct {
    unsigned short w, h;
  } sizesAsked[] = {{88, 72}, {720, 576}, {176, 144}, {360, 288}, {100, 50}};
  for (const auto& s : sizesAsked) {
    Configure(d, true, s.w, s.h);
    const Packed ref = ReferencePacked(image, 288, s.w, s.h);
    ASSERT_EQ(d.DecodePlanar(image.data(), static_cast<long>(image.size()), nullptr, 0, planes, sizes, strides), 0);
    EXPECT_EQ(strides[0], ref.width);
    const Bytes expected = PlanarOf(ref.pixels, ref.width, ref.height);
    Bytes got(planes[0], planes[0] + sizes[0]);
    got.insert(got.end(), planes[1], planes[1] + sizes[1]);
    got.insert(got.end(), planes[2], planes[2] + sizes[2]);
    EXPECT_TRUE(got == expected) << s.w << " x " << s.h;
  }
}

// The planes, sizes and strides are filled with 0x11 beforehand, which shows that a refused call
// overwrites all six slots with null and 0.
TEST(WaveletDecoder, PlanarRefusedWithoutDecompression) {
  CWaveletDecoder d;
  Configure(d, false, 360, 288);
  Bytes image = WaveletImage(0);
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  std::memset(planes, 0x11, sizeof planes);
  std::memset(sizes, 0x11, sizeof sizes);
  std::memset(strides, 0x11, sizeof strides);
  EXPECT_EQ(d.DecodePlanar(image.data(), static_cast<long>(image.size()), nullptr, 0, planes, sizes, strides), -1);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(planes[i], nullptr);
    EXPECT_EQ(sizes[i], 0);
    EXPECT_EQ(strides[i], 0u);
  }
}

// DecodeSlicesPlanar accepts exactly one slice; 2 slices and 0 slices both give -1. On success it
// writes the picture size, the strides and the plane sizes into the slice, with chroma at 180 x
// 144 for 288 lines.
TEST(WaveletDecoder, OneSliceOnly) {
  brantel::CPanvex panvex(brantel::TYPE_WAVELET);
  WAVELET_DECODER_EXTRA extra{true, 360, 288};
  panvex.SetParams(false, &extra);
  Bytes image = WaveletImage(5);
  brantel::VideoSlice slices[2];
  for (auto& s : slices) {
    s.data = image.data();
    s.size = image.size();
  }
  EXPECT_EQ(panvex.DecodeSlicesPlanar(slices, 2), -1);
  EXPECT_EQ(panvex.DecodeSlicesPlanar(slices, 0), -1);
  ASSERT_EQ(panvex.DecodeSlicesPlanar(slices, 1), 0);
  EXPECT_EQ(slices[0].width, 360u);
  EXPECT_EQ(slices[0].height, 288u);
  EXPECT_EQ(slices[0].yStride, 360u);
  EXPECT_EQ(slices[0].uStride, 180u);
  EXPECT_EQ(slices[0].ySize, 360u * 288);
  EXPECT_EQ(slices[0].vSize, 180u * 144);

  const Packed ref = ReferencePacked(image, 288, 360, 288);
  // The overload with the two extra arguments returns a picture rather than a status. That picture
  // is 360 x 288, not interlaced, and its planes match PlanarOf.
  auto picture = panvex.DecodeSlicesPlanar(slices, 1, 0, 0);
  ASSERT_FALSE(picture.IsNull());
  EXPECT_EQ(picture->width(), 360u);
  EXPECT_EQ(picture->height(), 288u);
  EXPECT_FALSE(picture->interlaced());
  const auto y = (*picture)[brantel::PLANE_Y];
  const Bytes planar = PlanarOf(ref.pixels, 360, 288);
  EXPECT_EQ(0, std::memcmp(static_cast<unsigned char*>(y), planar.data(), planar.size()));
}

// Before SetParams, FirstTime is false, the rescale callback is refused, the type is
// DECODER_VIDEO, the width is 0 and decompress is off.
TEST(WaveletDecoder, FixedAnswersAndParameterRecord) {
  CWaveletDecoder d;
  EXPECT_FALSE(d.FirstTime());
  EXPECT_FALSE(d.SetRescaleCallback([](int*, int*) { return true; }));
  EXPECT_EQ(d.GetDecoderType(), brantel::DECODER_VIDEO);
  EXPECT_EQ(d.extra().width, 0);
  EXPECT_FALSE(d.decompress());

  const unsigned char record[6] = {1, 0x77, 0x68, 0x01, 0x20, 0x01};  // decompress, 360, 288
  // A raw byte record is passed in place of a WAVELET_DECODER_EXTRA, and the decoder must read it
  // as the same fields.
  d.SetParams(true, const_cast<unsigned char*>(record));
  EXPECT_TRUE(d.decompress());
  EXPECT_TRUE(d.lineStandard());
  EXPECT_EQ(d.width(), 360);
  EXPECT_EQ(d.height(), 288);
  d.SetParams(false, nullptr);  // the flag alone: the size stays
  EXPECT_EQ(d.width(), 360);
}

}  // namespace
