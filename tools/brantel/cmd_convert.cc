// brantel convert WxH IN OUT [--hiq]: converts a raw picture between packed
// UYVY (.uyvy), planar 4:2:0 (.i420 or .yuv), a 24-bit BMP (.bmp) and PNG
// (.png) through the Vidora conversion kernels, so each kernel's output can
// be looked at. UYVY to PNG uses the 8-bit fixed-point rule, or with --hiq the
// floating-point rule with interpolated chroma; planar to PNG the 6-bit rule.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "vidora/convert.h"
#include "whole_file.h"

namespace {

using brantel::tool::Fail;
using brantel::tool::FileRead;
using brantel::tool::kMaxFileBytes;
using brantel::tool::ParseSize;
using brantel::tool::ReadWholeFile;
using Bytes = std::vector<std::uint8_t>;

// Upper bound for each side given to ParseSize. At 16384 x 16384 a UYVY input already needs
// 536,870,912 bytes.
constexpr int kMaxSide = 16384;

enum class Format { Uyvy, I420, Bmp, Png, Unknown };

// The extension is taken after the last dot and compared case-sensitively, so "a.UYVY" and a path
// with no dot both give Unknown. A dot in a directory name with none in the file name gives an
// extension that contains a slash, which is also Unknown.
Format FormatOf(const std::string& path) {
  const auto dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  if (ext == "uyvy") return Format::Uyvy;
  if (ext == "i420" || ext == "yuv") return Format::I420;
  if (ext == "bmp") return Format::Bmp;
  if (ext == "png") return Format::Png;
  return Format::Unknown;
}

const char* NameOf(Format f) {
  switch (f) {
    case Format::Uyvy: return "UYVY";
    case Format::I420: return "I420";
    case Format::Bmp: return "BMP";
    case Format::Png: return "PNG";
    default: return "?";
  }
}

// UYVY takes 2 bytes per pixel. Otherwise the size is a full luma plane plus two chroma planes of
// (w/2) x (h/2), with both halves rounded down. For 720x288 that is 414,720 bytes as UYVY and
// 207,360 + 2*360*144 = 311,040 as I420. For 4x3 the I420 size is 12 + 2*2*1 = 16.
std::size_t RawSize(Format f, int w, int h) {
  const std::size_t luma = static_cast<std::size_t>(w) * h;
  return f == Format::Uyvy ? 2 * luma : luma + 2 * static_cast<std::size_t>(w / 2) * (h / 2);
}

// Success is judged from the stream state after the flush, so a failed open or write shows as
// false.
bool WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out.flush());
}

// Uses libpng's simplified write API with rows of 3*w bytes in B, G, R order. png_image_free
// releases whatever state the write left in the image.
bool WritePng(const std::string& path, const Bytes& bgr, int w, int h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_BGR;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bgr.data(), 3 * w, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// B, G, R, X pixels to B, G, R.
Bytes DropFourthByte(const Bytes& bgrx) {
  // The output holds 3 bytes for every complete 4-byte group. The loop test i + 3 < size keeps
  // memcpy inside the input, and any trailing partial group is dropped, so 10 input bytes give 6.
  Bytes bgr(bgrx.size() / 4 * 3);
  for (std::size_t i = 0, o = 0; i + 3 < bgrx.size(); i += 4, o += 3) std::memcpy(&bgr[o], &bgrx[i], 3);
  return bgr;
}

// Flags may appear anywhere among the arguments. Exactly three positional arguments must remain:
// the size, the input path and the output path.
int RunConvert(int argc, char** argv) {
  bool hiq = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--hiq")) hiq = true;
    else args.emplace_back(argv[i]);
  }
  if (args.size() != 3) return brantel::tool::UsageError("convert");
  int w = 0, h = 0;
  if (!ParseSize(args[0].c_str(), 1, kMaxSide, &w, &h))
    return Fail("'" + args[0] + "' is not a picture size WxH (1.." + std::to_string(kMaxSide) + ")");
  // An odd height is allowed here; only the planar-to-PNG route rejects it further down.
  if (w % 2) return Fail("the width must be even (pixels go in UYVY pairs)");
  const std::string& inPath = args[1];
  const std::string& outPath = args[2];
  const Format from = FormatOf(inPath), to = FormatOf(outPath);
  if (from != Format::Uyvy && from != Format::I420) return Fail(inPath + ": input must be a .uyvy, .i420 or .yuv file");
  if (to == Format::Unknown) return Fail(outPath + ": output must be a .uyvy, .i420, .yuv, .bmp or .png file");

  Bytes in;
  if (ReadWholeFile(inPath, kMaxFileBytes, &in) != FileRead::kDone) return Fail("cannot read " + inPath);
  // The file must match the picture size exactly. A 720x288 UYVY input must be 414,720 bytes,
  // neither more nor less.
  const std::size_t need = RawSize(from, w, h);
  if (in.size() != need)
    return Fail(inPath + " holds " + std::to_string(in.size()) + " bytes; a " + args[0] + " " + NameOf(from) +
                " picture has " + std::to_string(need));

  const unsigned uw = static_cast<unsigned>(w), uh = static_cast<unsigned>(h);
  const std::size_t luma = static_cast<std::size_t>(w) * h, chroma = static_cast<std::size_t>(w / 2) * (h / 2);
  // The picture in the layout the output needs.
  Bytes uyvy, i420;
  // When input and output formats match, the input bytes pass through unchanged.
  if (from == Format::Uyvy) uyvy = in;
  else i420 = in;
  // A UYVY copy is built from planar input for UYVY, BMP, or PNG with --hiq. It is skipped for
  // I420 output, and for PNG without --hiq, which reads the planes directly.
  if (uyvy.empty() && to != Format::I420 && !(to == Format::Png && !hiq)) {
    uyvy.resize(RawSize(Format::Uyvy, w, h));
    ConvertYUV420PToYUV422(i420.data(), i420.data() + luma, i420.data() + luma + chroma, uw, uw, uh, uyvy.data(),
                           2 * uw);
  }
  // Planar data is built from UYVY only when the output itself is I420.
  if (i420.empty() && to == Format::I420) {
    i420.resize(RawSize(Format::I420, w, h));
    ConvertYUV422ToYUV420P(uyvy.data(), 2 * uw, uw, uh, i420.data(), i420.data() + luma, i420.data() + luma + chroma,
                           uw);
  }

  Bytes out;
  int outW = w;
  std::string note;
  switch (to) {
    case Format::Uyvy: out = uyvy; break;
    case Format::I420: out = i420; break;
    case Format::Bmp: {
      // BMP rows carry no padding, so the width is cut to a multiple of 4.
      RECT rect{0, 0, w, h};
      // Clearing the two low bits rounds down to a multiple of 4, so 722 becomes 720 and 2 becomes
      // 0, which is refused.
      outW = w & ~3;
      if (outW == 0) return Fail("a BMP needs a width of at least 4");
      if (outW != w) note = " (cut to " + std::to_string(outW) + " columns)";
      // A 54-byte header plus 3 bytes per kept pixel. For 720x288 that is 54 + 622,080 = 622,134
      // bytes.
      out.resize(54 + 3 * static_cast<std::size_t>(outW) * h);
      int unusedW = 0, unusedH = 0;
      // The rectangle is passed only when columns are cut; otherwise nullptr is passed. The two
      // dimension outputs are received but not read.
      DLL_ConvertYUV2BMP(uyvy.data(), w, h, outW != w ? &rect : nullptr, out.data(), unusedW, unusedH);
      break;
    }
    case Format::Png: {
      Bytes bgr;
      // The UYVY route is taken with --hiq (where the UYVY copy was built above) or with UYVY
      // input. Planar input without --hiq goes to the planar kernel.
      if (!uyvy.empty() && (hiq || from == Format::Uyvy)) {
        if (hiq) {
          Bytes bgrx(4 * luma);
          // The high-quality kernel writes 4 bytes per pixel, so the fourth byte is stripped
          // before the PNG write.
          ConvertYUV2RGBHiQ(bgrx.data(), uw, uyvy.data(), uw, uw, uh);
          bgr = DropFourthByte(bgrx);
        } else {
          bgr.resize(3 * luma);
          ConvertYUV2RGB24Fast(bgr.data(), 3 * uw, uyvy.data(), uw, uw, uh);
        }
      } else {
        if (h % 2) return Fail("planar 4:2:0 to RGB converts row pairs: the height must be even");
        Bytes bgrx(4 * luma);
        // The B, G, R, X buffer is handed over as 16-bit elements. In those elements, 2*w spans
        // one 4*w-byte row.
        YUVPlanar420ToRGB(i420.data(), i420.data() + luma, i420.data() + luma + chroma, uw, uh,
                          reinterpret_cast<std::uint16_t*>(bgrx.data()), 2 * uw);
        bgr = DropFourthByte(bgrx);
      }
      if (!WritePng(outPath, bgr, w, h)) return Fail("cannot write " + outPath);
      // The PNG branch prints its own line and returns, so it never reaches the shared write
      // below.
      std::printf("%s: %dx%d PNG from %s%s\n", outPath.c_str(), w, h, NameOf(from), hiq ? " (high quality)" : "");
      return 0;
    }
    default: return Fail("unsupported output");
  }
  if (!WriteFile(outPath, out)) return Fail("cannot write " + outPath);
  // The reported width is outW, which is the cut width for a BMP.
  std::printf("%s: %dx%d %s from %s, %zu bytes%s\n", outPath.c_str(), outW, h, NameOf(to), NameOf(from), out.size(),
              note.c_str());
  return 0;
}

}  // namespace

BRANTEL_COMMAND("convert", "convert WxH IN.{uyvy|i420|yuv} OUT.{uyvy|i420|yuv|bmp|png} [--hiq]",
                "converts a raw picture through the imaging kernels (UYVY, I420, BMP, PNG)", RunConvert);
