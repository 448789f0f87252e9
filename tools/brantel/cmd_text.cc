// brantel text IN OUT.png TEXT [--at X,Y] [--scale HxV] [--inverted]
// [--planar] [--ntsc]: stamps one line of bitmap-font text into a picture
// (read as a 720 x 576 frame, 720 x 486 with --ntsc) with the library's text
// functions and writes the result as PNG. --planar stamps a 4:2:0 copy of the
// picture instead of the packed one.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_picture_frame.h"
#include "command.h"
#include "picture_io.h"
#include "vidora/convert.h"
#include "vidora/text.h"

namespace {

using brantel::tool::Fail;

int RunText(int argc, char** argv) {
  std::vector<std::string> args;
  int x = 16, y = 16, hs = 1, vs = 1, inverted = 0;
  bool planar = false, ntsc = false;
  for (int i = 1; i < argc; ++i) {
    char tail = 0;
    if (!std::strcmp(argv[i], "--at") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d%c", &x, &y, &tail) != 2) return Fail("--at takes X,Y");
    } else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
      if (!brantel::tool::ParseSize(argv[++i], 1, 16, &hs, &vs))
        return Fail("--scale takes HxV, each 1 to 16");
    } else if (!std::strcmp(argv[i], "--inverted")) {
      inverted = 1;
    } else if (!std::strcmp(argv[i], "--planar")) {
      planar = true;
    } else if (!std::strcmp(argv[i], "--ntsc")) {
      ntsc = true;
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (args.size() != 3) return brantel::tool::UsageError("text");

  brantel::tool::UyvyFrame frame;
  std::string error;
  if (!brantel::tool::ReadUyvyFrame(args[0], ntsc, &frame, &error)) return Fail(error);
  const int w = frame.width, h = frame.height;
  if (x < 0 || y < 0 || x >= w || y + 9 * vs > h) return Fail("the text line does not fit in the picture at --at");
  RECT box{x, y, w, y + 9 * vs};
  if (!planar) {
    // The packed form reads the process-wide font scales.
    SetFontScales(hs, vs);
    const int result = DLL_DrawText(frame.pixels.data(), w, h, 2 * w, args[2].c_str(), inverted, &box);
    SetFontScales(1, 1);
    if (result != 0) return Fail("the bitmap font is not available");
  } else {
    std::vector<std::uint8_t> Y(static_cast<std::size_t>(w) * h), U(Y.size() / 4), V(Y.size() / 4);
    ConvertYUV422ToYUV420P(frame.pixels.data(), 2u * w, w, h, Y.data(), U.data(), V.data(), w);
    if (DLL_DrawTextPlanar(Y.data(), U.data(), V.data(), w, h, w, args[2].c_str(), inverted, &box, hs, vs) != 0)
      return Fail("the bitmap font is not available");
    ConvertYUV420PToYUV422(Y.data(), U.data(), V.data(), w, w, h, frame.pixels.data(), 2u * w);
  }
  if (!brantel::tool::WriteUyvyAsPng(args[1], frame.pixels.data(), w, h, &error)) return Fail(error);
  std::printf("%s: %dx%d, text at %d,%d scale %dx%d\n", args[1].c_str(), w, h, x, y, hs, vs);
  return 0;
}

}  // namespace

BRANTEL_COMMAND("text", "text IN OUT.png TEXT [--at X,Y] [--scale HxV] [--inverted] [--planar] [--ntsc]",
                "stamps a line of bitmap-font text into a picture, PNG out", RunText);
