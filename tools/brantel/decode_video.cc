/*
 * Decodes a compressed video file with the codec library and streams the decoded pictures as Y4M.
 * DecodeVideo opens a VideoDemuxer, passes any container configuration bytes to a CPanvex of the
 * chosen type, then pulls one packet at a time, decodes it into planar 4:2:0 planes and writes
 * them after a FRAME line. The first decoded picture fixes the size written in the Y4M header;
 * later pictures of another size are counted and dropped. A summary line ends the run.
 */
#include "decode_video.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "decode_video_demuxer.h"
#include "panvex/av_decoder.h"
#include "panvex/panvex.h"

extern "C" {
#include <libavutil/log.h>
}

namespace brantel::tool {

namespace {

// Links the name given on the command line to the decoder type and to the codec name libavformat
// reports, so the summary can note a stream of another codec.
struct VideoType {
  const char* name;
  PanvexType type;
  const char* codec;  // libavformat's name for the codec
};

constexpr VideoType kVideoTypes[] = {
    {"h264", TYPE_H264, "h264"},   {"mpeg4", TYPE_MPEG4, "mpeg4"}, {"mjpeg", TYPE_MJPEG, "mjpeg"},
    {"wm9", TYPE_WM9, "wmv3"},     {"h263", TYPE_H263, "h263"},
};

// Linear search of kVideoTypes; null for an unknown name.
const VideoType* Find(const std::string& name) {
  for (const VideoType& t : kVideoTypes)
    if (name == t.name) return &t;
  return nullptr;
}

// Writes Y, then U, then V row by row, leaving out each plane's stride padding; chroma planes are
// half size rounded up, so a 721 x 481 picture gives chroma rows of 361 bytes, 241 of them. False
// on any short write.
bool WritePlanes(std::FILE* out, const VideoSlice& s) {
  for (int p = 0; p < 3; ++p) {
    const unsigned char* plane = p == 0 ? s.y : p == 1 ? s.u : s.v;
    const unsigned long stride = p == 0 ? s.yStride : p == 1 ? s.uStride : s.vStride;
    const unsigned long width = p ? (s.width + 1) / 2 : s.width, rows = p ? (s.height + 1) / 2 : s.height;
    for (unsigned long row = 0; row < rows; ++row)
      if (std::fwrite(plane + row * stride, 1, width, out) != width) return false;
  }
  return true;
}

}  // namespace

int DecodeVideo(const std::string& typeName, const std::string& input, const std::string& output, int maxFrames) {
  const VideoType* type = Find(typeName);
  if (!type) return Fail("unknown video type '" + typeName + "'");
  if (!output.empty() && output != "-" && !EndsWith(output, ".y4m"))
    return Fail("video output must be a .y4m file or - for stdout");

  // The codec library's own complaints about damaged frames would bury the
  // one line this command prints; failed frames are counted instead.
  av_log_set_level(AV_LOG_FATAL);
  VideoDemuxer demuxer;
  std::string error;
  if (!demuxer.Open(input, error)) return Fail(error);

  // The container's configuration bytes reach the decoder before any frame is fed to it.
  CPanvex panvex(type->type);
  if (!demuxer.configuration().empty())
    panvex.SetDecoderConfiguration(demuxer.configuration().data(),
                                   static_cast<unsigned>(demuxer.configuration().size()));

  std::FILE* out = nullptr;
  // Owns only a file this function opened, so stdout is never closed, and the file is closed on
  // every return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> owned(nullptr, &std::fclose);
  if (output == "-") {
    out = stdout;
  } else if (!output.empty()) {
    owned.reset(std::fopen(output.c_str(), "wb"));
    if (!owned) return Fail("cannot write " + output);
    out = owned.get();
  }

  unsigned long width = 0, height = 0;
  int frames = 0, decoded = 0, failed = 0, skipped = 0;
  std::vector<std::uint8_t> frame;
  // frames counts packets read, decoded or not, so maxFrames limits the input packets, not the
  // pictures written.
  while ((maxFrames == 0 || frames < maxFrames) && demuxer.Next(frame)) {
    ++frames;
    VideoSlice slice;
    slice.data = frame.data();
    slice.size = frame.size();
    // A nonzero result or a missing luma plane counts as a failed frame, and the loop goes on to
    // the next packet.
    if (panvex.DecodeSlicesPlanar(&slice, 1) != 0 || !slice.y) {
      ++failed;
      continue;
    }
    if (decoded == 0) {
      width = slice.width;
      height = slice.height;
      // The header states 25 fps, progressive, square pixels and 4:2:0 chroma whatever the input
      // says.
      if (out && std::fprintf(out, "YUV4MPEG2 W%lu H%lu F25:1 Ip A1:1 C420jpeg\n", width, height) < 0)
        return Fail("cannot write " + output);
    } else if (slice.width != width || slice.height != height) {
      ++skipped;  // a Y4M stream keeps one size
      continue;
    }
    ++decoded;
    if (out && (std::fputs("FRAME\n", out) < 0 || !WritePlanes(out, slice))) return Fail("cannot write " + output);
  }
  // A read error fails the run only when nothing was decoded; otherwise the frames before it are
  // kept.
  if (!demuxer.error().empty() && decoded == 0) return Fail(input + ": " + demuxer.error());
  if (decoded == 0) return Fail(input + ": no frame could be decoded as " + typeName);
  if (out && std::fflush(out) != 0) return Fail("cannot write " + output);

  // The summary never goes to the stream that carries the Y4M data.
  std::FILE* report = out == stdout ? stderr : stdout;
  std::fprintf(report, "%s: %d frames decoded (%d failed%s), %lu x %lu, planar 4:2:0%s%s%s\n", typeName.c_str(),
               decoded, failed, skipped ? ", some of another size skipped" : "", width, height,
               demuxer.codecName() == type->codec ? "" : (" (the stream says " + demuxer.codecName() + ")").c_str(),
               output.empty() ? "" : " -> ", output == "-" ? "stdout" : output.c_str());
  return 0;
}

}  // namespace brantel::tool
