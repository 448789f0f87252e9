// Raw bitmap files of any length loaded into bitmaps of every format, size and
// stride, then copied, converted, filtered and drawn on with shapes whose
// coordinates come from the file. The input's first 12 bytes choose the
// bitmap and the shapes; the rest is the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "brantel/imaging/bitmap.h"
#include "brantel/imaging/filter.h"
#include "brantel/imaging/graphics.h"

using namespace brantel::imaging;

namespace {

// The file lives in memory; LoadFromFile opens it by its /proc path.
class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("bitmap", 0)) {
    if (fd_ >= 0 && size > 0 && write(fd_, data, size) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

int Signed(std::uint8_t b) { return static_cast<int>(b) * 3 - 300; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  const auto format = static_cast<PixelFormat>(data[0] % 5);
  const int width = data[1] % 97;
  const int height = data[2] % 61;
  const int minStride = data[3] % 4 == 0 ? 0 : width * 4 + data[3] % 13;
  MemoryFile file(data + 12, size - 12);
  if (!file.ok()) return 0;

  Bitmap bitmap(format, width, height, minStride);
  for (unsigned p = 0; p < bitmap.GetNumPlanes(); ++p) {
    const std::size_t rows = (p == 0 ? height : height / 2);
    std::memset(bitmap.GetData(p), 0x5A, rows * bitmap.GetStride(p));
  }
  if (bitmap.LoadFromFile(file.path().c_str()) != Ok) return 0;

  Bitmap copy(bitmap);
  copy.Copy(bitmap);
  for (int t = 0; t < 5; ++t) {
    Bitmap* converted = nullptr;
    bitmap.ConvertFormat(static_cast<PixelFormat>(t), converted);
    delete converted;
  }
  if (format == PIX_FMT_YUV420P || format == PIX_FMT_YUV422) {
    bitmap.ApplyFilter(BrightnessContrastFilter(Signed(data[4]), Signed(data[5])));
    bitmap.ApplyFilter(GrayscaleFilter(), RectT<int>(Signed(data[6]), Signed(data[7]), data[8], data[9]));
    bitmap.ApplyFilter(SharpenFilter(data[4]));
  }

  Graphics g(copy);
  Pen pen(Color(static_cast<ColorSpace>(data[10] % 8), data[11] * 0x01010101u), (data[4] % 9) * 0.75f);
  pen.SetAlignment(static_cast<PenAlignment>(data[5] & 1));
  const int x1 = Signed(data[6]), y1 = Signed(data[7]), x2 = Signed(data[8]), y2 = Signed(data[9]);
  g.SetPixel(pen, x1 / 8, y1 / 8);
  g.DrawLine(pen, x1, y1, x2, y2);
  g.DrawRectangle(pen, x1, y1, x2 - x1, y2 - y1);
  g.DrawEllipse(pen, x1 / 2, y1 / 2, x2, y2);
  const PointT<int> points[] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
  g.DrawBezier(pen, points, data[10] % 16);
  g.DrawLines(pen, points, 4);
  g.FillRectangle(SolidBrush(pen.GetColor()), x2, y1, x1, y2);
  g.FillEllipse(SolidBrush(pen.GetColor()), x1, y2, x2, y1);
  if (width > 0 && height > 0 && format != PIX_FMT_BGR24) g.GetPixel(width - 1, height - 1);
  return 0;
}
