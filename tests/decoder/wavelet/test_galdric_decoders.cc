// CGaldricOldDecoder and CGaldricNewDecoder, both through CPanvex and on
// their own: nothing before SetParams, Strata streams decoded like the Strata
// library's own decoder followed by the engine, the inner decoder kept for
// the same line standard and made anew for the other, and the caller's
// buffer never overrun by the wavelet image the inner decoder writes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "panvex/galdric_new_decoder.h"
#include "panvex/galdric_old_decoder.h"
#include "panvex/panvex.h"
#include "wavelet_decoders_support.h"
#include "wavelet/wavelet_image_target.h"

namespace {

using namespace wavelet_decoders_test;
using brantel::GALDRIC_DECODER_EXTRA;

std::unique_ptr<brantel::CNotPlanarDecoder> Make(brantel::PanvexType type) {
  if (type == brantel::TYPE_GALDRIC_OLD) return std::make_unique<brantel::CGaldricOldDecoder>();
  return std::make_unique<brantel::CGaldricNewDecoder>();
}

const GALDRIC_DECODER_EXTRA& ExtraOf(brantel::CNotPlanarDecoder& d) {
  if (auto* o = dynamic_cast<brantel::CGaldricOldDecoder*>(&d)) return o->extra();
  return static_cast<brantel::CGaldricNewDecoder&>(d).extra();
}

int DecodeInto(brantel::IVideoDecoder& d, Bytes frame, Bytes& out, int capacity) {
  int outSize = capacity;
  unsigned long second = 0;
  if (d.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, second) != 0) return -1;
  return outSize;
}

class Galdric : public ::testing::TestWithParam<brantel::PanvexType> {};

TEST_P(Galdric, NothingBeforeSetParams) {
  brantel::CPanvex panvex(GetParam());
  EXPECT_TRUE(panvex.FirstTime());
  Bytes frame = StrataStream(0, 1)[0];
  Bytes out(720 * 576 * 2);
  EXPECT_EQ(DecodeInto(panvex, frame, out, 0), -1);
  unsigned char* planes[6];
  int sizes[6];
  unsigned long strides[6];
  EXPECT_EQ(panvex.DecodePlanar(frame.data(), static_cast<long>(frame.size()), nullptr, 0, planes, sizes, strides), -1);
  EXPECT_FALSE(panvex.SetRescaleCallback(nullptr));
  GALDRIC_DECODER_EXTRA extra{true, 360, 288};
  panvex.SetParams(false, &extra);
  EXPECT_FALSE(panvex.FirstTime());
}

TEST_P(Galdric, StreamDecodesLikeTheStrataDecoderAndTheEngine) {
  const auto frames = StrataStream(2, 5);
  const auto images = ReferenceStrataImages(frames);
  // Three callers: the picture form (a store of exactly the picture, far
  // smaller than a wavelet image), a caller buffer without a limit (decoded
  // in place), and the wavelet image itself with decompression off.
  brantel::CPanvex pictures(GetParam()), unlimited(GetParam()), imagesOnly(GetParam());
  GALDRIC_DECODER_EXTRA on{true, 360, 288}, off{false, 360, 288};
  pictures.SetParams(false, &on);
  unlimited.SetParams(false, &on);
  imagesOnly.SetParams(false, &off);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_FALSE(images[i].empty());
    const Packed ref = ReferencePacked(images[i], 288, 360, 288);
    ASSERT_EQ(ref.width, 360u);

    Bytes frame = frames[i];
    unsigned long second = 0;
    auto picture = pictures.Decode(frame.data(), static_cast<long>(frame.size()), second, 360, 288);
    ASSERT_FALSE(picture.IsNull()) << "frame " << i;
    EXPECT_EQ(picture->sizeImg(), 360u * 288 * 2);
    auto* px = static_cast<unsigned char*>((*picture)[brantel::PLANE_Y]);
    EXPECT_EQ(Bytes(px, px + picture->sizeImg()), ref.pixels) << "frame " << i;

    Bytes big(brantel::pv_internals::kLargestStrataImageBytes);
    ASSERT_EQ(DecodeInto(unlimited, frames[i], big, 0), 360 * 288 * 2);
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 360 * 288 * 2), ref.pixels) << "frame " << i;

    Bytes image(images[i].size() + 8, 0x3C);
    ASSERT_EQ(DecodeInto(imagesOnly, frames[i], image, static_cast<int>(image.size())),
              static_cast<int>(images[i].size()));
    EXPECT_EQ(Bytes(image.begin(), image.end() - 8), images[i]) << "frame " << i;
    EXPECT_EQ(image.back(), 0x3C);
  }
}

TEST_P(Galdric, WaveletImageLargerThanTheCallerBufferFails) {
  brantel::CPanvex panvex(GetParam());
  GALDRIC_DECODER_EXTRA off{false, 360, 288};
  panvex.SetParams(false, &off);
  const auto frames = StrataStream(0, 1);
  const std::size_t imageSize = ReferenceStrataImages(frames)[0].size();
  Bytes out(imageSize - 4, 0x77);
  EXPECT_EQ(DecodeInto(panvex, frames[0], out, static_cast<int>(out.size())), -1);
  EXPECT_EQ(out, Bytes(imageSize - 4, 0x77));
}

TEST_P(Galdric, PlanarPicturesOfTheStream) {
  const auto frames = StrataStream(1, 3);
  const auto images = ReferenceStrataImages(frames);
  brantel::CPanvex panvex(GetParam());
  GALDRIC_DECODER_EXTRA on{true, 360, 288};
  panvex.SetParams(false, &on);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Packed ref = ReferencePacked(images[i], 288, 360, 288);
    brantel::VideoSlice slice;
    Bytes frame = frames[i];
    slice.data = frame.data();
    slice.size = frame.size();
    auto picture = panvex.DecodeSlicesPlanar(&slice, 1, 0, 0);
    ASSERT_FALSE(picture.IsNull());
    const Bytes planar = PlanarOf(ref.pixels, 360, 288);
    EXPECT_EQ(0, std::memcmp(static_cast<unsigned char*>((*picture)[brantel::PLANE_Y]), planar.data(), planar.size()))
        << "frame " << i;
  }
}

TEST_P(Galdric, SameLineStandardKeepsTheInnerDecoderAndIgnoresTheRecord) {
  auto d = Make(GetParam());
  GALDRIC_DECODER_EXTRA first{true, 360, 288}, second{false, 176, 144};
  d->SetParams(false, &first);
  d->SetParams(false, &second);
  EXPECT_TRUE(d->decompress());
  EXPECT_EQ(d->width(), 360);
  EXPECT_EQ(ExtraOf(*d).width, 360);

  // The delta state goes on: a stream fed across the second SetParams
  // decodes like one fed without it.
  const auto frames = StrataStream(4, 3);
  const auto images = ReferenceStrataImages(frames);
  Bytes out(brantel::pv_internals::kLargestStrataImageBytes);
  ASSERT_GT(DecodeInto(*d, frames[0], out, 0), 0);
  d->SetParams(false, &second);
  ASSERT_EQ(DecodeInto(*d, frames[1], out, 0), 360 * 288 * 2);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 360 * 288 * 2), ReferencePacked(images[1], 288, 360, 288).pixels);
}

TEST_P(Galdric, OtherLineStandardMakesANewInnerDecoder) {
  auto d = Make(GetParam());
  GALDRIC_DECODER_EXTRA pal{true, 360, 288}, ntsc{true, 360, 243};
  d->SetParams(false, &pal);
  const auto frames = StrataStream(8, 3);
  Bytes out(brantel::pv_internals::kLargestStrataImageBytes);
  ASSERT_GT(DecodeInto(*d, frames[0], out, 0), 0);
  ASSERT_GT(DecodeInto(*d, frames[1], out, 0), 0);

  // 243-line fields: the record is applied with the new standard.
  d->SetParams(true, &ntsc);
  EXPECT_FALSE(d->FirstTime());
  EXPECT_TRUE(d->lineStandard());
  EXPECT_EQ(d->height(), 243);

  // Back to 288 lines: a fresh inner decoder, so the next delta frame is
  // applied to an empty reference, as a new Strata decoder would.
  d->SetParams(false, &pal);
  const auto fresh = ReferenceStrataImages({frames[2]});
  const auto continued = ReferenceStrataImages(frames);
  ASSERT_NE(fresh[0], continued[2]);
  ASSERT_EQ(DecodeInto(*d, frames[2], out, 0), 360 * 288 * 2);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 360 * 288 * 2), ReferencePacked(fresh[0], 288, 360, 288).pixels);
}

TEST_P(Galdric, DamagedFramesFailWithoutHarm) {
  brantel::CPanvex panvex(GetParam());
  GALDRIC_DECODER_EXTRA on{true, 360, 288};
  panvex.SetParams(false, &on);
  Bytes out(360 * 288 * 2);
  Bytes tooShort(12, 0);
  EXPECT_EQ(DecodeInto(panvex, tooShort, out, static_cast<int>(out.size())), -1);
  Bytes wrongWidth = StrataStream(0, 1)[0];
  wrongWidth[2] = static_cast<std::uint8_t>((wrongWidth[2] & ~0x1C) | 0x08);  // a 176-wide frame
  EXPECT_EQ(DecodeInto(panvex, wrongWidth, out, static_cast<int>(out.size())), -1);
  // The stream still decodes afterwards.
  EXPECT_EQ(DecodeInto(panvex, StrataStream(0, 1)[0], out, static_cast<int>(out.size())), 360 * 288 * 2);
}

INSTANTIATE_TEST_SUITE_P(Types, Galdric, ::testing::Values(brantel::TYPE_GALDRIC_OLD, brantel::TYPE_GALDRIC_NEW),
                         [](const auto& info) {
                           return std::string(info.param == brantel::TYPE_GALDRIC_OLD ? "Old" : "New");
                         });

}  // namespace
