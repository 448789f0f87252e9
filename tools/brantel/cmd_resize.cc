// brantel resize IN OUT.png WxH [--ntsc]: resamples a picture (read as a
// 720 x 576 frame, 720 x 486 with --ntsc) to WxH with the library's Lanczos
// resampler and writes it as PNG. WxH 2x doubles the picture with the fast
// 2x enlargement instead.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_picture_frame.h"
#include "command.h"
#include "picture_io.h"
#include "vidora/resize.h"

namespace {

using brantel::tool::Fail;
using brantel::tool::kMaxPictureSide;
using brantel::tool::kMinPictureSide;
using brantel::tool::ParseSize;

int RunResize(int argc, char** argv) {
  std::vector<std::string> args;
  bool ntsc = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--ntsc")) ntsc = true;
    else args.emplace_back(argv[i]);
  }
  if (args.size() != 3) return brantel::tool::UsageError("resize");
  const bool double2x = args[2] == "2x";
  int w = 0, h = 0;
  if (!double2x && (!ParseSize(args[2].c_str(), kMinPictureSide, kMaxPictureSide, &w, &h) || w % 2 != 0))
    return Fail("size must be WxH with an even width of 2 to 8192 and a height of 2 to 8192, or 2x");

  brantel::tool::UyvyFrame frame;
  std::string error;
  if (!brantel::tool::ReadUyvyFrame(args[0], ntsc, &frame, &error)) return Fail(error);
  std::vector<std::uint8_t> out;
  if (double2x) {
    w = 2 * frame.width;
    h = 2 * frame.height;
    out.resize(2 * static_cast<std::size_t>(w) * h);
    ResizeUp2_YUV422(frame.pixels.data(), frame.width, frame.height, 2 * frame.width, out.data(), 2 * w);
  } else {
    out.resize(2 * static_cast<std::size_t>(w) * h);
    DLL_ResizeYUV(frame.pixels.data(), frame.width, frame.height, 2 * frame.width, out.data(), w, h, 2 * w);
  }
  if (!brantel::tool::WriteUyvyAsPng(args[1], out.data(), w, h, &error)) return Fail(error);
  std::printf("%s: %dx%d from %dx%d\n", args[1].c_str(), w, h, frame.width, frame.height);
  return 0;
}

}  // namespace

BRANTEL_COMMAND("resize", "resize IN OUT.png {WxH|2x} [--ntsc]",
                "resamples a picture with the Lanczos resampler (or doubles it), PNG out", RunResize);
