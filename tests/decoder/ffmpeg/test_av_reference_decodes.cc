// Every fixture clip through CPanvex, frame by frame, against the ffmpeg
// command's decode of the same bytes: plain 4:2:0 output bit for bit, and
// the processed forms (post-processing, 4:2:2 and 4:4:4 conversion, half-size
// rescaling) against the same processing done by the ffmpeg command.
#include <gtest/gtest.h>

#include "panvex/av_decoder.h"
#include "panvex/panvex.h"
#include "video_fixtures.h"

namespace brantel::video_test {
namespace {

// Rescale callback that halves the requested size in place, for example 352x288 to 176x144.
// Returning true accepts the size.
bool HalfSize(int* width, int* height) {
  *width /= 2;
  *height /= 2;
  return true;
}

// One clip with one kind of processing. The sums file holds one MD5 per frame, and width and
// height are the size every decoded slice must report.
struct ReferenceCase {
  const char* clip;
  PanvexType type;
  const char* sums;
  std::uint32_t flags;
  IVideoDecoder::RescaleCallback rescale;
  unsigned width, height;  // of the pictures handed out
};

// A clip may appear more than once with different processing. Each sums file name is unique, and
// the test name is built from it.
const ReferenceCase kCases[] = {
    {"h264_704x576.h264", TYPE_H264, "h264_704x576.md5", 0, nullptr, 704, 576},
    {"h264_352x288.h264", TYPE_H264, "h264_352x288.md5", 0, nullptr, 352, 288},
    {"h264_field_top.h264", TYPE_H264, "h264_field_top.md5", 0, nullptr, 704, 288},
    {"mpeg4_352x288.m4v", TYPE_MPEG4, "mpeg4_352x288.md5", 0, nullptr, 352, 288},
    {"h263_352x288.h263", TYPE_H263, "h263_352x288.md5", 0, nullptr, 352, 288},
    // Motion JPEG 4:2:2 comes out as limited-range 4:2:0, 4:4:4 as full-range.
    {"mjpeg_422.avi", TYPE_MJPEG, "mjpeg_422_420.md5", 0, nullptr, 320, 240},
    {"mjpeg_444.avi", TYPE_MJPEG, "mjpeg_444_420.md5", 0, nullptr, 320, 240},
    {"h264_352x288.h264", TYPE_H264, "h264_352x288_half.md5", 0, &HalfSize, 176, 144},
    {"mpeg4_352x288.m4v", TYPE_MPEG4, "mpeg4_352x288_pp6.md5", 6, nullptr, 352, 288},
};

class ReferenceDecodes : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceDecodes, MatchTheFfmpegCommand) {
  const ReferenceCase& c = GetParam();
  const std::vector<Frame> frames = Frames(c.clip);
  const std::vector<std::string> sums = ReferenceSums(c.sums);
  ASSERT_FALSE(frames.empty());
  ASSERT_EQ(frames.size(), sums.size());

  // Each case gets its own CPanvex, so no decoder state carries over between cases.
  CPanvex panvex(c.type);
  std::uint32_t width = 0, height = 0;
  AV_DECODER_EXTRA extra;
  extra.flags = c.flags;
  extra.width = &width;
  extra.height = &height;
  panvex.SetParams(false, &extra);
  // The callback is set only for cases that need one. Accepting it must return true.
  if (c.rescale) {
    EXPECT_TRUE(panvex.SetRescaleCallback(c.rescale));
  }
  // FirstTime is true before any decode and false after the first one, as checked at the end.
  EXPECT_TRUE(panvex.FirstTime());

  for (std::size_t i = 0; i < frames.size(); ++i) {
    VideoSlice slice;
    slice.data = const_cast<std::uint8_t*>(frames[i].data());
    slice.size = frames[i].size();
    // Each frame is decoded whole, as one slice at the default position 0.
    ASSERT_EQ(panvex.DecodeSlicesPlanar(&slice, 1), 0) << c.clip << " frame " << i;
    ASSERT_NE(slice.y, nullptr);
    EXPECT_EQ(slice.width, c.width);
    EXPECT_EQ(slice.height, c.height);
    EXPECT_EQ(SliceMd5(slice), sums[i]) << c.clip << " frame " << i << " against " << c.sums;
  }
  EXPECT_FALSE(panvex.FirstTime());
}

// Test names are the sums file name with every non-alphanumeric character replaced, so
// "h264_352x288_half.md5" becomes "h264_352x288_half_md5".
INSTANTIATE_TEST_SUITE_P(Clips, ReferenceDecodes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReferenceCase>& info) {
                           std::string name = info.param.sums;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace brantel::video_test
