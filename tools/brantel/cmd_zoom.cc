// brantel zoom IN OUT.bmp [--rect L,T,R,B] [--size WxH | --vert2x] [--ntsc]:
// cuts a rectangle out of a picture (read as a 720 x 576 frame, 720 x 486
// with --ntsc), resamples it to WxH (default 720x576) or to twice its height
// with --vert2x, and writes the library's BMP image. Prints the size used.
// A wavelet image (IN.wl) is decoded by the library at twice its field
// height (--vert2x is implied; with --rect the field is cut and resampled).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_picture_frame.h"
#include "common/byte_reader.h"
#include "command.h"
#include "vidora/zoom.h"
#include "whole_file.h"

namespace {

using brantel::tool::EndsWith;
using brantel::tool::Fail;
using brantel::tool::FileRead;
using brantel::tool::kMaxPictureSide;
using brantel::tool::kMinPictureSide;
using brantel::tool::ParseSize;
using brantel::tool::ReadWholeFile;

// A larger file is refused as no wavelet image.
constexpr std::size_t kMaxWaveletImageBytes = std::size_t{1} << 26;

int RunZoom(int argc, char** argv) {
  std::vector<std::string> args;
  bool ntsc = false, vert2x = false, haveRect = false;
  RECT rect{};
  int w = 720, h = 576;
  for (int i = 1; i < argc; ++i) {
    char tail = 0;
    long l, t, r, b;
    if (!std::strcmp(argv[i], "--rect") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%ld,%ld,%ld,%ld%c", &l, &t, &r, &b, &tail) != 4 || l < 0 || t < 0 || r <= l ||
          b <= t)
        return Fail("--rect takes L,T,R,B with L < R and T < B");
      rect = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
      haveRect = true;
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (!ParseSize(argv[++i], kMinPictureSide, kMaxPictureSide, &w, &h) || w < 4)
        return Fail("--size takes WxH, 4 to 8192");
    } else if (!std::strcmp(argv[i], "--vert2x")) {
      vert2x = true;
    } else if (!std::strcmp(argv[i], "--ntsc")) {
      ntsc = true;
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (args.size() != 2) return brantel::tool::UsageError("zoom");
  RECT* r = haveRect ? &rect : nullptr;
  std::vector<std::uint8_t> bmp;
  const bool wavelet = args[0].size() > 3 && EndsWith(args[0], ".wl");
  if (wavelet) {
    std::vector<std::uint8_t> image;
    const FileRead read = ReadWholeFile(args[0], kMaxWaveletImageBytes, &image);
    if (read == FileRead::kCannotOpen || read == FileRead::kCannotRead) return Fail(args[0] + ": cannot read");
    if (read == FileRead::kTooLarge || image.empty()) return Fail(args[0] + ": not a wavelet image");
    bmp.resize(54 + 3 * 720 * 2 * 288);
    DLL_ZoomVert2X(image.data(), static_cast<std::uint32_t>(image.size()), bmp.data(), r, ntsc);
  } else {

    brantel::tool::UyvyFrame frame;
    std::string error;
    if (!brantel::tool::ReadUyvyFrame(args[0], ntsc, &frame, &error)) return Fail(error);
    if (vert2x) {
      w = frame.width;
      h = 2 * frame.height;
    }
    bmp.resize(54 + 3 * static_cast<std::size_t>(w) * h);
    if (vert2x) DLL_ZoomVert2X(frame.pixels.data(), frame.width, frame.height, r, bmp.data());
    else DLL_Zoom(frame.pixels.data(), frame.width, frame.height, r, bmp.data(), w, h);
  }
  const int outW = static_cast<int>(brantel::LoadLe32(&bmp[18])), outH = static_cast<int>(brantel::LoadLe32(&bmp[22]));
  if (outW == 0 || outH == 0)
    return Fail(wavelet ? args[0] + ": the wavelet image does not decode (or the rectangle selects nothing)"
                        : "the rectangle selects no pixels of the picture");
  std::ofstream out(args[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bmp.data()), 54 + 3L * outW * outH);
  if (!out.flush()) return Fail(args[1] + ": cannot write");
  std::printf("%s: %dx%d", args[1].c_str(), outW, outH);
  if (haveRect) std::printf(" from %ld,%ld,%ld,%ld", static_cast<long>(rect.left), static_cast<long>(rect.top),
                            static_cast<long>(rect.right), static_cast<long>(rect.bottom));
  std::printf("\n");
  return 0;
}

}  // namespace

BRANTEL_COMMAND("zoom", "zoom IN|IN.wl OUT.bmp [--rect L,T,R,B] [--size WxH | --vert2x] [--ntsc]",
                "cuts and resamples a rectangle of a picture into a BMP image", RunZoom);
