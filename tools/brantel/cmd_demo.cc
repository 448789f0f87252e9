// brantel demo [--out DIR] [--pictures DIR] [--bpp X]
//
// Encodes every bundled picture (tests/fixtures/pictures/*.png, one field
// each) into a wavelet image at the given rate, decodes it at each scale the
// engine offers (720, 360, 176 and 88 pixels wide), writes the images and
// PNGs of every decode into DIR (default out/) with a contact sheet
// (contact_sheet.png: per picture the original field, then the four decodes,
// side by side), and prints a table: picture, bytes, bits per pixel, PSNR
// and decode time per field at each scale.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cmd_wavelet_encode.h"
#include "command.h"
#include "ondrel_core/engine.h"
#include "picture_io.h"

namespace brantel::tool {

namespace {

namespace fs = std::filesystem;

// These are the decode widths, largest first. Their order sets the PNG names, the order of the
// time column and the order of pictures after the original on each contact sheet row.
constexpr int kScales[] = {720, 360, 176, 88};
// Each scale is decoded this many times, and the reported time is the mean per decode.
constexpr int kTimedDecodes = 20;
constexpr int kGap = 8;           // pixels between pictures on the contact sheet
constexpr uint8_t kSheetGrey = 48;

struct Decoded {
  RgbPicture picture;
  double millisecondsPerField = 0;
};

// Decodes at one scale: the timed loop decodes the field as it is; the
// picture kept for display is line-doubled at full width, so every PNG has
// its frame's proportions.
bool DecodeAtScale(brantel::ondrel::Engine& engine, const std::vector<uint8_t>& stream, const YuvField& field,
                   int width, Decoded* out, std::string* error) {
  std::vector<uint8_t> src = stream;
  // The output buffer is packed U Y0 V Y1 at 2 bytes per pixel, sized for twice the field height
  // plus 10 lines and 64 spare bytes, because the line-doubled 720 decode below needs 2 * height
  // lines. A 288-line field gives 2*720*2*298 + 64 = 858304 bytes at width 720.
  std::vector<uint8_t> pixels(static_cast<size_t>(2) * width * 2 * (field.height + 10) + 64);
  unsigned short w = 0, h = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTimedDecodes; ++i) {
    // w and h are passed by pointer, so they are set again before each call. At 176 wide the
    // request is half the lines rounded up, and at 88 a quarter, so a 288-line field asks for 144
    // and 72 lines.
    w = static_cast<unsigned short>(width);
    h = static_cast<unsigned short>(width == 176 ? (field.height + 1) / 2 : width == 88 ? (field.height + 3) / 4 : field.height);
    if (!engine.Decompress(src.data(), src.size(), static_cast<unsigned short>(field.width),
                           static_cast<unsigned short>(field.height), pixels.data(), &w, &h, false)) {
      *error = "the engine cannot decode at width " + std::to_string(width);
      return false;
    }
  }
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  out->millisecondsPerField = elapsed.count() / kTimedDecodes;
  // At 720 the timed decodes produce one field. One more untimed decode with h = 2 * height gives
  // the line-doubled picture kept for display. Other scales keep the picture from their last timed
  // decode.
  if (width == 720) {
    w = 720;
    h = static_cast<unsigned short>(2 * field.height);
    if (!engine.Decompress(src.data(), src.size(), static_cast<unsigned short>(field.width),
                           static_cast<unsigned short>(field.height), pixels.data(), &w, &h, false)) {
      *error = "the engine cannot line-double the field";
      return false;
    }
  }
  // The row stride is 2 bytes per pixel of the requested width, matching the packed layout the
  // engine was asked for.
  out->picture = UyvyToRgb(pixels.data(), w, h, 2 * static_cast<ptrdiff_t>(width));
  return true;
}

// Copies p with its top-left corner at (x0, y0), cutting rows at the sheet's bottom and columns at
// its right edge. If x0 is at or past the right edge, nothing is copied.
void Paste(RgbPicture& sheet, const RgbPicture& p, int x0, int y0) {
  for (int r = 0; r < p.height && y0 + r < sheet.height; ++r) {
    const int n = std::min(p.width, sheet.width - x0);
    if (n <= 0) return;
    std::copy_n(p.rgb.data() + static_cast<size_t>(r) * p.width * 3, static_cast<size_t>(n) * 3,
                sheet.rgb.data() + (static_cast<size_t>(y0 + r) * sheet.width + x0) * 3);
  }
}

// One row per picture: the original, then the decodes from the largest.
RgbPicture ContactSheet(const std::vector<std::vector<RgbPicture>>& rows) {
  // The first pass measures and the second pastes. A row of pictures 720, 720, 360, 176 and 88
  // wide needs 8 + (720+720+360+176+88) + 5*8 = 2112 pixels, and the sheet takes the widest row
  // and the sum of row heights, each plus a gap, plus one gap on top.
  RgbPicture sheet;
  for (const auto& row : rows) {
    int width = kGap, height = 0;
    for (const RgbPicture& p : row) {
      width += p.width + kGap;
      height = std::max(height, p.height);
    }
    sheet.width = std::max(sheet.width, width);
    sheet.height += height + kGap;
  }
  sheet.height += kGap;
  // The grey fill shows in the gaps and under pictures shorter than their row's tallest.
  sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, kSheetGrey);
  int y = kGap;
  for (const auto& row : rows) {
    int x = kGap, height = 0;
    for (const RgbPicture& p : row) {
      Paste(sheet, p, x, y);
      x += p.width + kGap;
      height = std::max(height, p.height);
    }
    y += height + kGap;
  }
  return sheet;
}

int Demo(int argc, char** argv) {
  std::string outDir = "out";
  std::string pictureDir = "tests/fixtures/pictures";
  brantel::ondrel::EncoderSettings settings;
  // 1.5 bits per pixel is used unless --bpp is given.
  settings.bitsPerPixel = 1.5;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (a == "--pictures" && i + 1 < argc) {
      pictureDir = argv[++i];
    } else if (a == "--bpp" && i + 1 < argc) {
      char* end = nullptr;
      settings.bitsPerPixel = std::strtod(argv[++i], &end);
      // The whole argument must parse as a number, and the negated range test also rejects NaN.
      if (*end != '\0' || !(settings.bitsPerPixel >= 0.01 && settings.bitsPerPixel <= 24))
        return Fail("--bpp must be a number from 0.01 to 24");
    } else {
      return UsageError("demo");
    }
  }

  std::error_code ec;
  std::vector<fs::path> inputs;
  // The error_code form does not throw: an unreadable folder sets ec and yields no entries. The
  // extension must be exactly ".png".
  for (const auto& entry : fs::directory_iterator(pictureDir, ec))
    if (entry.path().extension() == ".png") inputs.push_back(entry.path());
  if (ec || inputs.empty()) return Fail("no pictures (*.png) in " + pictureDir + " (run from the repository top)");
  // Sorting fixes the order of table lines and sheet rows, whatever order the folder lists its
  // entries in.
  std::sort(inputs.begin(), inputs.end());
  fs::create_directories(outDir, ec);
  if (ec) return Fail("cannot create " + outDir);

  std::printf("wavelet images of the bundled pictures at %.2f bits per pixel; PNGs and contact_sheet.png in %s/\n\n",
              settings.bitsPerPixel, outDir.c_str());
  std::printf("%-12s %8s %6s %8s %9s   %s\n", "picture", "bytes", "bpp", "PSNR Y", "PSNR YUV",
              "decode ms per field at 720 / 360 / 176 / 88");
  brantel::ondrel::Engine engine;
  std::vector<std::vector<RgbPicture>> sheetRows;
  for (const fs::path& input : inputs) {
    const std::string name = input.stem().string();
    const std::string base = (fs::path(outDir) / name).string();
    std::string error;
    YuvField field;
    if (!ReadPictureField(input.string(), {}, &field, &error)) return Fail(error);
    brantel::ondrel::EncodedImage image;
    if (!EncodeWaveletField(field, settings, &image, &error)) return Fail(input.string() + ": " + error);
    // The image is written as BASE.wl. A short write and a failed close both end the command.
    if (std::FILE* f = std::fopen((base + ".wl").c_str(), "wb")) {
      const bool ok = std::fwrite(image.stream.data(), 1, image.stream.size(), f) == image.stream.size();
      if (std::fclose(f) != 0 || !ok) return Fail("cannot write " + base + ".wl");
    } else {
      return Fail("cannot write " + base + ".wl");
    }

    // PSNR of the full-width field.
    std::vector<uint8_t> src = image.stream;
    // This holds one full-size field at 2 bytes per pixel plus 64 spare bytes, for the PSNR
    // decode.
    std::vector<uint8_t> pixels(static_cast<size_t>(2) * field.width * field.height + 64);
    unsigned short w = static_cast<unsigned short>(field.width), h = static_cast<unsigned short>(field.height);
    // w and h ask for the field's own size, so the decode matches the field pixel for pixel for
    // MeasurePsnr.
    if (!engine.Decompress(src.data(), src.size(), w, h, pixels.data(), &w, &h, false))
      return Fail(name + ": the engine cannot decode the image just made");
    const FieldPsnr psnr = MeasurePsnr(field, pixels.data());

    // Each sheet row starts with the line-doubled original, then adds one decode per scale in
    // kScales order.
    std::vector<RgbPicture> row{FieldToRgb(field, true)};
    if (!WritePng(base + "_original.png", row.back(), &error)) return Fail(error);
    std::string times;
    for (int scale : kScales) {
      Decoded d;
      if (!DecodeAtScale(engine, image.stream, field, scale, &d, &error)) return Fail(name + ": " + error);
      if (!WritePng(base + "_" + std::to_string(scale) + ".png", d.picture, &error)) return Fail(error);
      char t[32];
      // Builds the time column as "a / b / c / d", with the separator placed only before the
      // second and later values.
      std::snprintf(t, sizeof t, "%s%.2f", times.empty() ? "" : " / ", d.millisecondsPerField);
      times += t;
      row.push_back(std::move(d.picture));
    }
    sheetRows.push_back(std::move(row));
    // Bits per pixel here are counted over the field's own width and height.
    const double bpp = image.stream.size() * 8.0 / (static_cast<double>(field.width) * field.height);
    std::printf("%-12s %8zu %6.3f %8.2f %9.2f   %s\n", name.c_str(), image.stream.size(), bpp, psnr.luma, psnr.all,
                times.c_str());
  }
  std::string error;
  if (!WritePng((fs::path(outDir) / "contact_sheet.png").string(), ContactSheet(sheetRows), &error))
    return Fail(error);
  std::printf("\ncontact sheet: original field (line-doubled), decodes at 720 (line-doubled), 360, 176, 88\n");
  return 0;
}

}  // namespace

// Registers the command under the name "demo", with its usage line, its description and Demo as
// its handler.
BRANTEL_COMMAND("demo", "demo [--out DIR] [--pictures DIR] [--bpp X]",
                "encodes the bundled pictures as wavelet images, decodes them at every scale, writes PNGs and a "
                "contact sheet, prints sizes, PSNR and decode times",
                Demo);

}  // namespace brantel::tool
