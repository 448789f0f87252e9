// brantel wavelet info FILE
// brantel wavelet decode FILE [--width 720|360|176|88] [--height N] [--ntsc] [--luma-only] [-o out.png|out.uyvy]
//
// Inspects and decodes wavelet images (key streams). The stream does not say
// whether its field is 720 x 288 or 720 x 243: --ntsc (or a requested height
// of 243 or 486) selects the latter.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "ondrel_core/band_items.h"
#include "cmd_delta.h"
#include "cmd_wavelet_encode.h"
#include "picture_io.h"
#include "command.h"
#include "ondrel_core/engine.h"
#include "ondrel_core/geometry.h"
#include "ondrel_core/key_stream.h"
#include "ondrel_core/key_stream_header.h"
#include "whole_file.h"

namespace brantel::tool {
namespace {

// Labels for reported segment faults; a value outside the listed enumerators gives "?".
const char* FaultName(brantel::ondrel::Fault fault) {
  switch (fault) {
    case brantel::ondrel::Fault::kNone:
      return "none";
    case brantel::ondrel::Fault::kMarkerInData:
      return "2 marker inside data";
    case brantel::ondrel::Fault::kMissingMarker:
      return "3 missing marker";
    case brantel::ondrel::Fault::kEndOfData:
      return "4 end of data";
    case brantel::ondrel::Fault::kInvalidSymbol:
      return "5 invalid symbol";
    case brantel::ondrel::Fault::kUnknownSegmentType:
      return "6 unknown segment type";
  }
  return "?";
}

int Info(int argc, char** argv) {
  std::string path;
  bool ntsc = false;
  for (int i = 1; i < argc; ++i) {
    // Only --ntsc and one path are accepted; a second path or any other option prints the usage.
    if (!std::strcmp(argv[i], "--ntsc")) ntsc = true;
    else if (path.empty() && argv[i][0] != '-') path = argv[i];
    else return UsageError("wavelet");
  }
  if (path.empty()) return UsageError("wavelet");
  std::vector<uint8_t> data;
  if (ReadWholeFile(path, kMaxFileBytes, &data) != FileRead::kDone) return Fail("cannot read " + path);

  brantel::ondrel::BitReader r(data.data(), data.size());
  brantel::ondrel::StreamHeader header;
  if (!brantel::ondrel::ReadStreamHeader(r, &header)) return Fail(path + ": not a wavelet image (invalid header)");
  std::printf("file: %s, %zu bytes\n", path.c_str(), data.size());
  std::printf("header: field flag 0x%02X, version 0x%02X, user bytes", header.fieldFlag, header.version);
  for (uint8_t u : header.user) std::printf(" %02X", u);
  std::printf("\n");

  // The segment reader needs a field geometry, which the stream does not record, so --ntsc picks
  // 720 x 243 and otherwise 720 x 288 is assumed.
  const brantel::ondrel::Geometry g = brantel::ondrel::ComputeGeometry(720, ntsc ? 243 : 288, 0);
  // The work buffer receives the decoded bands as scratch; only the per-segment reports are
  // printed.
  std::vector<uint8_t> work(g.workSize + 8);
  uint16_t quant[brantel::ondrel::kBandCount] = {};
  std::vector<brantel::ondrel::SegmentReport> reports;
  // Segments are read from where the header left the bit reader, and one report is added per
  // segment met, so a truncated stream gives fewer reports.
  brantel::ondrel::ReadKeySegments(r, g, brantel::ondrel::PackedTargets(g, brantel::ondrel::WorkBase(work.data())),
                                   brantel::ondrel::KeyReadOptions{}, quant, &reports);
  std::printf("segment  band  type  quantiser    bytes  fault\n");
  for (size_t i = 0; i < reports.size(); ++i) {
    const brantel::ondrel::SegmentReport& s = reports[i];
    // When a segment's header could not be read its type and quantiser are unknown and are shown
    // as dashes.
    if (s.headerRead)
      std::printf("%7zu  %4d  0x%02X  %9u  %7zu  %s\n", i, s.band, s.type, s.quant, s.byteLength, FaultName(s.fault));
    else
      std::printf("%7zu  %4d     -          -  %7zu  %s\n", i, s.band, s.byteLength, FaultName(s.fault));
  }
  if (reports.size() < static_cast<size_t>(brantel::ondrel::kBandCount))
    std::printf("%zu of %d segments present\n", reports.size(), brantel::ondrel::kBandCount);
  // Comparing bytes used with the file size shows data left after the last segment read.
  std::printf("bytes used: %zu of %zu\n", r.bytesUsed(), data.size());
  return 0;
}

int Decode(int argc, char** argv) {
  std::string path, out;
  int width = 720;
  int height = -1;
  bool ntsc = false;
  bool lumaOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The helper advances i only when an argument follows and accepts 1 to 65535; the allowed
    // widths are checked after parsing.
    auto value = [&](int* v) { return i + 1 < argc && ParseInt(argv[++i], 1, 65535, v); };
    if (a == "--width") {
      if (!value(&width)) return UsageError("wavelet");
    } else if (a == "--height") {
      if (!value(&height)) return UsageError("wavelet");
    } else if (a == "--ntsc") {
      ntsc = true;
    } else if (a == "--luma-only") {
      lumaOnly = true;
    } else if (a == "-o") {
      if (i + 1 >= argc) return UsageError("wavelet");
      out = argv[++i];
    } else if (path.empty() && a[0] != '-') {
      path = a;
    } else {
      return UsageError("wavelet");
    }
  }
  if (path.empty()) return UsageError("wavelet");
  if (width != 720 && width != 360 && width != 176 && width != 88) return Fail("--width must be 720, 360, 176 or 88");
  if (!out.empty() && !EndsWith(out, ".png") && !EndsWith(out, ".uyvy"))
    return Fail("-o names a .png or .uyvy file");
  // The stream does not tell the two field heights apart, so a height of 243 or 486 is taken as
  // asking for the NTSC field.
  if (height == 243 || height == 486) ntsc = true;
  const int field = ntsc ? 243 : 288;
  // Without --height the field height is divided for the small widths, rounding up: width 176
  // gives 144 lines from 288 or 122 from 243, width 88 gives 72 or 61, and 720 and 360 keep the
  // field height.
  if (height < 0) height = width == 176 ? (field + 1) / 2 : (width == 88 ? (field + 3) / 4 : field);

  std::vector<uint8_t> data;
  if (ReadWholeFile(path, kMaxFileBytes, &data) != FileRead::kDone) return Fail("cannot read " + path);
  // Room for the largest picture of the request: rows of 2 * width bytes,
  // doubled lines included.
  std::vector<uint8_t> pixels(static_cast<size_t>(2) * width * 2 * (field + 10) + 64);
  unsigned short w = static_cast<unsigned short>(width), h = static_cast<unsigned short>(height);
  brantel::ondrel::Engine engine;
  // The source geometry passed is always 720 by the field height; w and h go in as the requested
  // size and are read back afterwards as the size of the decoded picture.
  if (!engine.Decompress(data.data(), data.size(), 720, static_cast<unsigned short>(field), pixels.data(), &w, &h,
                         lumaOnly)) {
    // Each known decode error gets its own message; any other falls to a generic one.
    switch (engine.lastError()) {
      case brantel::ondrel::DecodeError::kBadHeader:
        return Fail(path + ": not a wavelet image (invalid header)");
      case brantel::ondrel::DecodeError::kTooLittleData:
        return Fail(path + ": damaged: less than half of the data decoded");
      case brantel::ondrel::DecodeError::kPictureTooSmall:
        return Fail("the requested picture is too small");
      case brantel::ondrel::DecodeError::kNoMmx:
        return Fail("this processor lacks MMX");
      default: return Fail(path + ": cannot decode");
    }
  }
  // Rows were written with a stride of 2 * the requested width, which equals
  // 2 * the output width for the accepted widths.
  std::printf("%s: %ux%u%s\n", path.c_str(), w, h, lumaOnly ? " (luma only)" : "");
  if (out.empty()) return 0;
  // The .uyvy output is the raw packed picture, 2 bytes per pixel with no header.
  const size_t bytes = static_cast<size_t>(2) * w * h;
  if (EndsWith(out, ".uyvy")) {
    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (!f || std::fwrite(pixels.data(), 1, bytes, f) != bytes) {
      if (f) std::fclose(f);
      return Fail("cannot write " + out);
    }
    // fclose is checked too, since buffered data may fail to reach the file only at close.
    if (std::fclose(f) != 0) return Fail("cannot write " + out);
  } else {
    std::string error;
    if (!WriteUyvyAsPng(out, pixels.data(), w, h, &error)) return Fail(error);
  }
  std::printf("wrote %s\n", out.c_str());
  return 0;
}

// Each subcommand gets argv shifted by one, so its own name sits in argv[0] and its parser starts
// at index 1.
int Wavelet(int argc, char** argv) {
  if (argc < 2) return UsageError("wavelet");
  const std::string sub = argv[1];
  if (sub == "info") return Info(argc - 1, argv + 1);
  if (sub == "decode") return Decode(argc - 1, argv + 1);
  if (sub == "encode") return WaveletEncode(argc - 1, argv + 1);
  if (sub == "requantise") return WaveletRequantise(argc - 1, argv + 1);
  if (sub == "strip") return WaveletStrip(argc - 1, argv + 1);
  return UsageError("wavelet");
}

}  // namespace

BRANTEL_COMMAND("wavelet",
                "wavelet info FILE [--ntsc] | wavelet decode FILE [--width 720|360|176|88] [--height N] [--ntsc] "
                "[--luma-only] [-o out.png|out.uyvy] | wavelet encode INPUT -o OUT.wl [--quality 1..100 | --bpp X] [--ntsc] "
                "[--field first|second] [--report] | wavelet requantise IN -o OUT | wavelet strip --width 360|176 IN -o OUT",
                "inspects, decodes or makes a wavelet image (key stream)", Wavelet);

}  // namespace brantel::tool
