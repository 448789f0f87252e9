// brantel draw PICTURE SCRIPT -o OUT.png [--format yuv420p|yuv422|rgba32]:
// draws the shapes of a script (see cmd_draw_script.h) onto a picture with
// the imaging library's Graphics, in the chosen pixel format, and writes the
// result as a PNG file. The picture is read as a 720 x 576 frame (its two
// fields woven together).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "brantel/imaging/bitmap.h"
#include "brantel/imaging/deinterlace.h"
#include "cmd_draw_script.h"
#include "command.h"
#include "picture_io.h"

namespace {

using brantel::imaging::Bitmap;
using brantel::imaging::PixelFormat;

// One field of the picture as a packed U Y0 V Y1 bitmap.
bool ReadField(const std::string& path, bool second, std::unique_ptr<Bitmap>* out, std::string* error) {
  brantel::tool::YuvField field;
  brantel::tool::FieldRequest request;
  // secondField chooses which of the picture's two fields is read. RunDraw reads both and weaves
  // them together.
  request.secondField = second;
  if (!brantel::tool::ReadPictureField(path, request, &field, error)) return false;
  // The width is rounded down to an even number, because each 4-byte group holds two pixels
  // sharing one U and one V; an odd field's last column is dropped.
  auto bitmap = std::make_unique<Bitmap>(brantel::imaging::PIX_FMT_YUV422, field.width & ~1, field.height, 0);
  const int cw = field.chromaWidth();
  for (int r = 0; r < field.height; ++r) {
    std::uint8_t* row = bitmap->GetData(0) + r * bitmap->GetStride(0);
    // p counts pixel pairs: chroma sample p goes with luma samples 2p and 2p + 1 of the same row.
    for (int p = 0; p < bitmap->GetWidth() / 2; ++p) {
      row[4 * p] = field.u[r * cw + p];
      row[4 * p + 1] = field.y[r * field.width + 2 * p];
      row[4 * p + 2] = field.v[r * cw + p];
      row[4 * p + 3] = field.y[r * field.width + 2 * p + 1];
    }
  }
  *out = std::move(bitmap);
  return true;
}

bool WriteBitmapPng(const std::string& path, const Bitmap& bitmap, std::string* error) {
  using namespace brantel::imaging;
  // Each 4-byte RGBA32 pixel is read with byte 2 as red, byte 1 as green and byte 0 as blue, and
  // the fourth byte is dropped.
  if (bitmap.GetPixelFormat() == PIX_FMT_RGBA32) {
    brantel::tool::RgbPicture picture;
    picture.width = bitmap.GetWidth();
    picture.height = bitmap.GetHeight();
    picture.rgb.resize(std::size_t(3) * picture.width * picture.height);
    for (int r = 0; r < picture.height; ++r)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* px = bitmap.GetData(0) + r * bitmap.GetStride(0) + 4 * x;
        std::uint8_t* out = &picture.rgb[3 * (std::size_t(r) * picture.width + x)];
        out[0] = px[2];
        out[1] = px[1];
        out[2] = px[0];
      }
    return brantel::tool::WritePng(path, picture, error);
  }
  std::unique_ptr<Bitmap> owner;
  const Bitmap* packed = &bitmap;
  // Any other format, such as yuv420p, is converted to packed 4:2:2 first. owner takes the
  // converted bitmap before the status check, so it is freed on failure too.
  if (bitmap.GetPixelFormat() != PIX_FMT_YUV422) {
    Bitmap* converted = nullptr;
    const Status s = bitmap.ConvertFormat(PIX_FMT_YUV422, converted);
    owner.reset(converted);
    if (s != Ok) {
      *error = "cannot convert the drawing for PNG output";
      return false;
    }
    packed = converted;
  }
  // WriteUyvyAsPng receives only the data and width, so rows must follow each other without
  // padding.
  if (packed->GetStride(0) != 2 * packed->GetWidth()) {
    *error = "unexpected row stride";
    return false;
  }
  return brantel::tool::WriteUyvyAsPng(path, packed->GetData(0), packed->GetWidth(), packed->GetHeight(), error);
}

int RunDraw(int argc, char** argv) {
  using namespace brantel::imaging;
  std::string picture, script, output, format = "yuv422";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) output = argv[++i];
    else if (arg == "--format" && i + 1 < argc) format = argv[++i];
    else if (picture.empty()) picture = arg;
    else if (script.empty()) script = arg;
    else return brantel::tool::UsageError("draw");
  }
  if (picture.empty() || script.empty() || output.empty()) return brantel::tool::UsageError("draw");
  PixelFormat target;
  if (format == "yuv422") target = PIX_FMT_YUV422;
  else if (format == "yuv420p") target = PIX_FMT_YUV420P;
  else if (format == "rgba32") target = PIX_FMT_RGBA32;
  else return brantel::tool::Fail("unknown format " + format + " (use yuv420p, yuv422 or rgba32)");

  std::string error;
  std::unique_ptr<Bitmap> first, second;
  // The first field is read before the second, and a failure in either ends the command with that
  // error.
  if (!ReadField(picture, false, &first, &error) || !ReadField(picture, true, &second, &error))
    return brantel::tool::Fail(error);
  Bitmap* frame = nullptr;
  // Deinterlace returns a new bitmap through frame. frameOwner takes it before the status check,
  // so it is freed on failure as well.
  const Status woven = Deinterlace(*first, *second, frame);
  std::unique_ptr<Bitmap> frameOwner(frame);
  if (woven != Ok) return brantel::tool::Fail("cannot weave the picture's fields");

  Bitmap* canvas = nullptr;
  if (frame->ConvertFormat(target, canvas) != Ok) {
    // A partly made canvas from a failed conversion is deleted here, because it has no owner yet.
    delete canvas;
    return brantel::tool::Fail("cannot convert the picture to " + format);
  }
  std::unique_ptr<Bitmap> canvasOwner(canvas);
  if (target == PIX_FMT_RGBA32)  // the conversion leaves the fourth byte to the luma: make the picture opaque
    for (int r = 0; r < canvas->GetHeight(); ++r)
      for (int x = 0; x < canvas->GetWidth(); ++x) canvas->GetData(0)[r * canvas->GetStride(0) + 4 * x + 3] = 255;

  brantel::tool::DrawReport report;
  // The script draws straight into the canvas, so the PNG below shows every shape it drew.
  if (!brantel::tool::RunDrawScript(script, *canvas, &report, &error)) return brantel::tool::Fail(error);
  if (!WriteBitmapPng(output, *canvas, &error)) return brantel::tool::Fail(error);
  std::printf("%s: %d x %d %s, %d shapes drawn (%d refused)\n", output.c_str(), canvas->GetWidth(),
              canvas->GetHeight(), format.c_str(), report.shapes, report.refused);
  return 0;
}

}  // namespace

BRANTEL_COMMAND("draw", "draw PICTURE SCRIPT -o OUT.png [--format yuv420p|yuv422|rgba32]",
                "draw the shapes of a script onto a picture (PNG out)", RunDraw);
