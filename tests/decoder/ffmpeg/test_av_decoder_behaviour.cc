// The FFmpeg-backed decoders' own rules around the codec: two fields and
// secondField, caller capacities, deinterlacing, post-processing quality,
// configuration bytes, slice-count tear-down, and the WMV9 configuration.
#include <gtest/gtest.h>

#include <cstring>

#include "panvex/av_decoders.h"
#include "panvex/panvex.h"
#include "video_fixtures.h"
#include "vidora/convert.h"
#include "vidora/deinterlace.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace brantel::video_test {
namespace {

// Wraps a frame's bytes in a VideoSlice without copying them, so the frame must outlive the slice.
// The const_cast is only there because VideoSlice::data is a non-const pointer. The position
// defaults to 0, the first column and row.
VideoSlice SliceOf(const Frame& frame, unsigned long position = 0) {
  VideoSlice slice;
  slice.position = position;
  slice.data = const_cast<std::uint8_t*>(frame.data());
  slice.size = frame.size();
  return slice;
}

// Packed 4:2:2 of a decoded slice, as the Vidora kernel makes it from
// contiguous planes.
std::vector<std::uint8_t> PackedOf(const VideoSlice& s) {
  // Copies each plane row by row to drop the stride padding, because the kernel takes contiguous
  // planes. Chroma is w/2 x h/2 with integer division. For a 704x288 field that gives Y 202752
  // bytes, U and V 50688 each, and 405504 output bytes, which is exactly kFieldBytes.
  const unsigned w = static_cast<unsigned>(s.width), h = static_cast<unsigned>(s.height);
  std::vector<std::uint8_t> y(w * h), u(w / 2 * (h / 2)), v(w / 2 * (h / 2)), out(w * h * 2);
  for (unsigned r = 0; r < h; ++r) std::memcpy(&y[r * w], s.y + r * s.yStride, w);
  for (unsigned r = 0; r < h / 2; ++r) {
    std::memcpy(&u[r * (w / 2)], s.u + r * s.uStride, w / 2);
    std::memcpy(&v[r * (w / 2)], s.v + r * s.vStride, w / 2);
  }
  DLL_ConvertYUV420toYUV422(y.data(), u.data(), v.data(), out.data(), w, h);
  return out;
}

// Loads matching top and bottom field streams. SetUp asserts they have the same frame count, so
// index i is valid in both and Joined(i) can pair them.
class TwoFields : public testing::Test {
 protected:
  void SetUp() override {
    top = Frames("h264_field_top.h264");
    bottom = Frames("h264_field_bottom.h264");
    ASSERT_FALSE(top.empty());
    ASSERT_EQ(top.size(), bottom.size());
  }
  // Puts the bottom field's bytes after the top field's. Decode finds the split point from the
  // secondField length, counted from the end of the frame.
  Frame Joined(std::size_t i) const {
    Frame frame = top[i];
    frame.insert(frame.end(), bottom[i].begin(), bottom[i].end());
    return frame;
  }
  std::vector<Frame> top, bottom;
  // One 704x288 field packed 4:2:2 at two bytes per pixel: 704 * 288 * 2 = 405504.
  static constexpr int kFieldBytes = 704 * 288 * 2;
};

TEST_F(TwoFields, DecodeWritesBothFieldsBackToBack) {
  // The joined stream gets its own decoder. Each field stream also gets its own reference decoder,
  // so their decoder state never mixes.
  CPanvex panvex(TYPE_H264), topOnly(TYPE_H264), bottomOnly(TYPE_H264);
  std::uint32_t width = 0, height = 0;
  // Flags 0 ask for no processing. The pointers receive the picture size the decoder reports.
  AV_DECODER_EXTRA extra{0, &width, &height};
  panvex.SetParams(false, &extra);
  std::vector<std::uint8_t> out(2 * kFieldBytes);
  for (std::size_t i = 0; i < top.size(); ++i) {
    Frame frame = Joined(i);
    // On input, secondField is the byte length of the trailing second field. On output (checked
    // below), it is the offset of the second field's picture in out.
    unsigned long secondField = bottom[i].size();
    int outSize = 0;  // no limit
    ASSERT_EQ(panvex.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, secondField), 0);
    EXPECT_EQ(outSize, 2 * kFieldBytes);
    EXPECT_EQ(secondField, static_cast<unsigned long>(kFieldBytes));
    EXPECT_EQ(width, 704u);
    EXPECT_EQ(height, 288u);

    // The reference for each half of out is each field decoded alone through the planar path, then
    // packed by the same kernel.
    VideoSlice a = SliceOf(top[i]), b = SliceOf(bottom[i]);
    ASSERT_EQ(topOnly.DecodeSlicesPlanar(&a, 1), 0);
    ASSERT_EQ(bottomOnly.DecodeSlicesPlanar(&b, 1), 0);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + kFieldBytes, PackedOf(a).begin())) << "frame " << i;
    EXPECT_TRUE(std::equal(out.begin() + kFieldBytes, out.end(), PackedOf(b).begin())) << "frame " << i;
  }
}

// With secondField 0, the whole buffer is taken as one field. outSize goes in as the capacity and
// comes back as the bytes written: one field.
TEST_F(TwoFields, OneFieldLeavesSecondFieldZero) {
  CPanvex panvex(TYPE_H264);
  std::vector<std::uint8_t> out(2 * kFieldBytes);
  unsigned long secondField = 0;
  int outSize = static_cast<int>(out.size());
  ASSERT_EQ(panvex.Decode(top[0].data(), static_cast<long>(top[0].size()), out.data(), outSize, secondField), 0);
  EXPECT_EQ(outSize, kFieldBytes);
  EXPECT_EQ(secondField, 0u);
}

// The buffer is pre-filled with 0xAB so any write shows up. A capacity one byte short of a single
// field fails, resets outSize to 0 and leaves every byte as it was.
TEST_F(TwoFields, CapacityTooSmallWritesNothing) {
  CPanvex panvex(TYPE_H264);
  std::vector<std::uint8_t> out(2 * kFieldBytes, 0xAB);
  Frame frame = Joined(0);
  unsigned long secondField = bottom[0].size();
  int outSize = kFieldBytes - 1;
  EXPECT_EQ(panvex.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, secondField), -1);
  EXPECT_EQ(outSize, 0);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xAB; }));

  // Room for the first field only: it is written, the second is not.
  secondField = bottom[1].size();
  frame = Joined(1);
  // This capacity holds the first field and is 100 bytes short of the second.
  outSize = kFieldBytes + 100;
  EXPECT_EQ(panvex.Decode(frame.data(), static_cast<long>(frame.size()), out.data(), outSize, secondField), -1);
  // Even though the call fails, outSize reports the bytes of the first field that were written.
  EXPECT_EQ(outSize, kFieldBytes);
  EXPECT_TRUE(std::all_of(out.begin() + kFieldBytes, out.end(), [](std::uint8_t b) { return b == 0xAB; }));
}

// A second-field length one byte longer than the whole frame is refused. This holds both with an
// output buffer and with a null one.
TEST_F(TwoFields, SecondFieldLongerThanTheFrameFails) {
  CPanvex panvex(TYPE_H264);
  std::vector<std::uint8_t> out(2 * kFieldBytes);
  unsigned long secondField = top[0].size() + 1;
  int outSize = 0;
  EXPECT_EQ(panvex.Decode(top[0].data(), static_cast<long>(top[0].size()), out.data(), outSize, secondField), -1);
  EXPECT_EQ(panvex.Decode(top[0].data(), static_cast<long>(top[0].size()), nullptr, outSize, secondField), -1);
}

// DecodePlanar takes the two fields as separate buffers and fills six entries: planes, sizes and
// strides 0 to 2 for the first field, 3 to 5 for the second.
TEST_F(TwoFields, PlanarEntriesAndInterlacedPicture) {
  CPanvex panvex(TYPE_H264);
  const std::vector<std::string> topSums = ReferenceSums("h264_field_top.md5"),
                                 bottomSums = ReferenceSums("h264_field_bottom.md5");
  for (std::size_t i = 0; i < top.size(); ++i) {
    unsigned char* planes[6] = {};
    int sizes[6] = {};
    unsigned long strides[6] = {};
    ASSERT_EQ(panvex.DecodePlanar(top[i].data(), static_cast<long>(top[i].size()), bottom[i].data(),
                                  static_cast<long>(bottom[i].size()), planes, sizes, strides),
              0);
    EXPECT_EQ(PlanesMd5(planes, strides, 704, 288), topSums[i]);
    EXPECT_EQ(PlanesMd5(planes + 3, strides + 3, 704, 288), bottomSums[i]);
    // Plane sizes include the stride padding: 288 luma rows times the luma stride, and 144 chroma
    // rows times the chroma stride for the second field's U.
    EXPECT_EQ(sizes[0], static_cast<int>(288 * strides[0]));
    EXPECT_EQ(sizes[4], static_cast<int>(144 * strides[4]));
  }
  // As one interlaced picture: the second field below the first.
  CPanvex fresh(TYPE_H264);
  // The second slice's position 0x100 puts it at column 0, row 1. The grid arguments are 0, 0. The
  // result is flagged interlaced and reports the field size 704x288.
  VideoSlice slices[2] = {SliceOf(top[0]), SliceOf(bottom[0], 0x100)};
  // A fresh decoder, so no state from the loop above carries into this decode.
  Ptr<CRCImgAutoBuffer> picture = fresh.DecodeSlicesPlanar(slices, 2, 0, 0);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->interlaced());
  EXPECT_EQ(picture->width(), 704u);
  EXPECT_EQ(picture->height(), 288u);
}

// The deinterlace bit: the first frame is judged against itself (a plain
// weave, as decoded); each later one is the Vidora deinterlacer's frame
// from its own fields and the previous frame's.
TEST(Deinterlace, FollowsTheMotionAdaptiveDeinterlacer) {
  const std::vector<Frame> frames = Frames("h264_704x576.h264");
  const std::vector<std::string> sums = ReferenceSums("h264_704x576.md5");
  // At least three frames are needed so that two of them go through the deinterlacer with a
  // previous frame.
  ASSERT_GE(frames.size(), 3u);
  CPanvex plain(TYPE_H264), deinterlaced(TYPE_H264);
  // Only the deinterlace flag is set. No size pointers are given.
  AV_DECODER_EXTRA extra{AV_DECODER_DEINTERLACE, nullptr, nullptr};
  deinterlaced.SetParams(false, &extra);

  // FH is the field height: 576 / 2 = 288 rows.
  constexpr int W = 704, H = 576, FH = H / 2;
  // Fields in the deinterlacer's layout: Y W x FH, U and V W/2 x FH/2.
  auto fieldsOf = [&](const VideoSlice& s, std::vector<std::uint8_t> (&fields)[2]) {
    for (int parity = 0; parity < 2; ++parity) {
      std::vector<std::uint8_t>& f = fields[parity];
      f.resize(W * FH + 2 * (W / 2) * (FH / 2));
      for (int r = 0; r < FH; ++r) std::memcpy(&f[r * W], s.y + (2 * r + parity) * s.yStride, W);
      for (int r = 0; r < FH / 2; ++r) {
        std::memcpy(&f[W * FH + r * (W / 2)], s.u + (2 * r + parity) * s.uStride, W / 2);
        std::memcpy(&f[W * FH + (W / 2) * (FH / 2) + r * (W / 2)], s.v + (2 * r + parity) * s.vStride, W / 2);
      }
    }
  };
  // Returns pointers to the Y, U and V parts of one field buffer, in the layout fieldsOf writes.
  auto planesOf = [&](std::vector<std::uint8_t>& f) {
    return std::array<const std::uint8_t*, 3>{f.data(), f.data() + W * FH, f.data() + W * FH + (W / 2) * (FH / 2)};
  };

  // Holds the previous frame's two fields. It stays empty until frame 0 has been handled.
  std::vector<std::uint8_t> previous[2];
  for (std::size_t i = 0; i < frames.size(); ++i) {
    VideoSlice p = SliceOf(frames[i]), d = SliceOf(frames[i]);
    ASSERT_EQ(plain.DecodeSlicesPlanar(&p, 1), 0);
    ASSERT_EQ(deinterlaced.DecodeSlicesPlanar(&d, 1), 0);
    std::vector<std::uint8_t> current[2];
    // The fields come from the plain decode, so the expected frame is built from unprocessed
    // pictures and not from the deinterlacer's own output.
    fieldsOf(p, current);
    if (i == 0) {
      // Frame 0 has no previous frame, so it must equal the plain reference decode.
      EXPECT_EQ(SliceMd5(d), sums[0]);
    } else {
      std::vector<std::uint8_t> y(W * H), u(W / 2 * H / 2), v(W / 2 * H / 2);
      const auto f1 = planesOf(current[0]), f2 = planesOf(current[1]), f3 = planesOf(previous[0]),
                 f4 = planesOf(previous[1]);
      // The current frame's fields are passed first, then the previous frame's, in the order the
      // kernel takes them.
      DeinterlaceFramePlanar(y.data(), u.data(), v.data(), f1[0], f1[1], f1[2], f2[0], f2[1], f2[2], f3[0], f3[1],
                             f3[2], f4[0], f4[1], f4[2], true, W, FH);
      const unsigned char* planes[3] = {y.data(), u.data(), v.data()};
      const unsigned long strides[3] = {W, W / 2, W / 2};
      EXPECT_EQ(SliceMd5(d), PlanesMd5(planes, strides, W, H)) << "frame " << i;
      // This check proves the deinterlace bit changed the picture.
      EXPECT_NE(SliceMd5(d), sums[i]) << "frame " << i << " should differ from the plain decode";
    }
    // The fields are saved only after the comparison, so the next frame sees this frame as its
    // previous one.
    previous[0] = current[0];
    previous[1] = current[1];
  }
}

TEST(PostProcessing, QualityChangesReplaceTheMode) {
  CMpeg4AVDecoder decoder;
  // A flags value of 3 sets post-processing quality 3.
  AV_DECODER_EXTRA extra{3, nullptr, nullptr};
  decoder.SetParams(false, &extra);
  EXPECT_EQ(decoder.PostProcessingQuality(), 3u);
  EXPECT_TRUE(decoder.HasPostProcessingMode());
  decoder.SetParams(false, &extra);  // the same quality: nothing changes
  EXPECT_TRUE(decoder.HasPostProcessingMode());
  extra.flags = AV_DECODER_DEINTERLACE;  // quality 0
  decoder.SetParams(false, &extra);
  EXPECT_EQ(decoder.PostProcessingQuality(), 0u);
  // Quality 0 drops the post-processing mode.
  EXPECT_FALSE(decoder.HasPostProcessingMode());
  // A null extra is accepted and leaves the quality at 0.
  decoder.SetParams(false, nullptr);
  EXPECT_EQ(decoder.PostProcessingQuality(), 0u);

  // Post-processing stays on across a tear-down.
  const std::vector<Frame> frames = Frames("mpeg4_352x288.m4v");
  const std::vector<std::string> pp = ReferenceSums("mpeg4_352x288_pp6.md5");
  // Quality 6 matches the pp6 reference sums.
  extra.flags = 6;
  decoder.SetParams(false, &extra);
  // Setting these bytes and then clearing them changes the configuration twice, which tears the
  // codec down. The bytes themselves are arbitrary.
  const std::uint8_t config[] = {1, 2, 3};
  decoder.SetDecoderConfiguration(config, sizeof config);
  decoder.SetDecoderConfiguration(nullptr, 0);
  VideoSlice s = SliceOf(frames[0]);
  ASSERT_EQ(decoder.DecodeSlicesPlanar(&s, 1), 0);
  // The first frame matching the pp6 sum shows quality 6 survived the tear-down.
  EXPECT_EQ(SliceMd5(s), pp[0]);
}

TEST(Configuration, SameBytesKeepTheContextsOthersTearDown) {
  const std::vector<Frame> frames = Frames("h264_352x288.h264");
  CH264AVDecoder decoder;
  // The two configurations differ only in their last byte.
  const std::uint8_t a[] = {0, 0, 0, 1, 9, 0x10}, b[] = {0, 0, 0, 1, 9, 0x30};
  decoder.SetDecoderConfiguration(a, sizeof a);
  // Setting a configuration before any decode opens no context, so FirstTime stays true.
  EXPECT_TRUE(decoder.FirstTime());
  VideoSlice s = SliceOf(frames[0]);
  ASSERT_EQ(decoder.DecodeSlicesPlanar(&s, 1), 0);
  EXPECT_FALSE(decoder.FirstTime());
  // Setting identical bytes again keeps the open contexts.
  decoder.SetDecoderConfiguration(a, sizeof a);
  EXPECT_FALSE(decoder.FirstTime());
  // Different bytes tear everything down: FirstTime is true again and no context remains.
  decoder.SetDecoderConfiguration(b, sizeof b);
  EXPECT_TRUE(decoder.FirstTime());
  EXPECT_EQ(decoder.ContextCount(), 0u);
}

TEST(SliceCount, ThreeThenTwoTearsDownTwoThenOneDoesNot) {
  const std::vector<Frame> frames = Frames("h264_352x288.h264");
  CH264AVDecoder decoder;
  // Positions 0, 1 and 0x100 are columns 0 and 1 of row 0 and column 0 of row 1. All three slices
  // carry the same frame's bytes.
  VideoSlice tiles[3] = {SliceOf(frames[0], 0), SliceOf(frames[0], 1), SliceOf(frames[0], 0x100)};
  ASSERT_EQ(decoder.DecodeSlicesPlanar(tiles, 3), 0);
  // One codec context is made per slice.
  EXPECT_EQ(decoder.ContextCount(), 3u);
  // A P frame on torn-down contexts has no reference: each context is new.
  ASSERT_EQ(decoder.DecodeSlicesPlanar(tiles, 2), 0);
  EXPECT_EQ(decoder.ContextCount(), 2u);

  VideoSlice next[2] = {SliceOf(frames[1], 0), SliceOf(frames[1], 1)};
  // Decoding fewer slices than before keeps both contexts here. Going from three to two tore them
  // down, but going from two to one does not.
  ASSERT_EQ(decoder.DecodeSlicesPlanar(next, 1), 0);
  EXPECT_EQ(decoder.ContextCount(), 2u);
  // The second context survived with its reference picture and decodes the
  // P frame that follows as the reference decode does.
  ASSERT_EQ(decoder.DecodeSlicesPlanar(next, 2), 0);
  EXPECT_EQ(SliceMd5(next[1]), ReferenceSums("h264_352x288.md5")[1]);

  // A grid picture from the slices.
  VideoSlice grid[4] = {SliceOf(frames[0], 0), SliceOf(frames[0], 1), SliceOf(frames[0], 0x100),
                        SliceOf(frames[0], 0x101)};
  CH264AVDecoder fresh;
  // A 2 x 2 grid of 352x288 tiles makes one 704x576 picture.
  Ptr<CRCImgAutoBuffer> picture = fresh.DecodeSlicesPlanar(grid, 4, 2, 2);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 704u);
  EXPECT_EQ(picture->height(), 576u);
}

TEST(Slices, EmptySlicesProduceNoPictureAndDamagedOnesFail) {
  CH264AVDecoder decoder;
  VideoSlice empty;
  // A slice with no data succeeds, produces no planes and opens no context.
  EXPECT_EQ(decoder.DecodeSlicesPlanar(&empty, 1), 0);
  EXPECT_EQ(empty.y, nullptr);
  EXPECT_TRUE(decoder.FirstTime());
  // A null slice array fails.
  EXPECT_EQ(decoder.DecodeSlicesPlanar(nullptr, 1), -1);
  std::uint8_t junk[64];
  // Arbitrary bytes, not a valid stream.
  for (int i = 0; i < 64; ++i) junk[i] = static_cast<std::uint8_t>(i * 37);
  VideoSlice bad;
  bad.data = junk;
  bad.size = sizeof junk;
  EXPECT_EQ(decoder.DecodeSlicesPlanar(&bad, 1), -1);
  // A failed decode leaves the slice without planes.
  EXPECT_EQ(bad.y, nullptr);
}

// No WMV9 sample is at hand (the ffmpeg command cannot make one): the
// configuration and preset path is checked on the opened context.
TEST(Wm9, SequenceHeaderDefaultAndPreset) {
  CWM9AVDecoder decoder;
  EXPECT_EQ(decoder.SequenceHeader(), 0x0DA0F14Du);
  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;
  // The caller owns the returned context and frame and frees them with avcodec_free_context and
  // av_frame_free.
  ASSERT_TRUE(decoder.AllocateDecoder(context, frame));
  ASSERT_EQ(context->extradata_size, 4);
  EXPECT_EQ(std::memcmp(context->extradata, "\x4D\xF1\xA0\x0D", 4), 0);
  EXPECT_EQ(context->codec_id, AV_CODEC_ID_WMV3);
  EXPECT_TRUE(avcodec_is_open(context));
  // The preset size is 720x288.
  EXPECT_EQ(context->width, 720);
  EXPECT_EQ(context->height, 288);
  avcodec_free_context(&context);
  av_frame_free(&frame);

  WM9_DECODER_EXTRA extra;
  // A preset header given through the parameters replaces the default. It too is stored
  // little-endian: 44 33 22 11.
  extra.sequenceHeader = 0x11223344;
  decoder.SetParams(false, &extra);
  ASSERT_TRUE(decoder.AllocateDecoder(context, frame));
  EXPECT_EQ(std::memcmp(context->extradata, "\x44\x33\x22\x11", 4), 0);
  avcodec_free_context(&context);
  av_frame_free(&frame);

  // Configuration bytes take the place of the header and the preset.
  const std::uint8_t config[] = {0x4D, 0xF1, 0xA0, 0x0D, 0x00};
  decoder.SetDecoderConfiguration(config, sizeof config);
  ASSERT_TRUE(decoder.AllocateDecoder(context, frame));
  // The configuration bytes are used whole, all 5 of them. A width of 0 shows the preset size was
  // not applied.
  EXPECT_EQ(context->extradata_size, 5);
  EXPECT_EQ(context->width, 0);
  avcodec_free_context(&context);
  av_frame_free(&frame);
}

TEST(Wm9, DamagedFramesStayWithinThePresetThroughCPanvex) {
  CPanvex panvex(TYPE_WM9);
  EXPECT_TRUE(panvex.FirstTime());
  std::uint8_t junk[256];
  // Arbitrary bytes, not a valid stream.
  for (int i = 0; i < 256; ++i) junk[i] = static_cast<std::uint8_t>(i * 13 + 5);
  // Room for exactly one picture at the preset size, packed 4:2:2.
  std::vector<std::uint8_t> out(720 * 288 * 2);
  unsigned long secondField = 0;
  int outSize = static_cast<int>(out.size());
  // The codec conceals what it cannot read: a picture comes out at the
  // preset size, or none at all; nothing else and nothing larger.
  const int result = panvex.Decode(junk, sizeof junk, out.data(), outSize, secondField);
  if (result == 0)
    EXPECT_EQ(outSize, 720 * 288 * 2);
  else
    EXPECT_EQ(outSize, 0);
  EXPECT_EQ(secondField, 0u);
  EXPECT_FALSE(panvex.FirstTime());  // the context opened with the preset
  // This decoder accepts a rescale callback, even a null one.
  EXPECT_TRUE(panvex.SetRescaleCallback(nullptr));
}

}  // namespace
}  // namespace brantel::video_test
