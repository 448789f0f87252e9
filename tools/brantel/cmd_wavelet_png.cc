/*
 * Converts packed U Y0 V Y1 pictures to RGB with full-range BT.601 and writes them as 8-bit RGB
 * PNG files through libpng's write structures. WriteUyvyAsPng fills one reusable RGB row at a
 * time, calling Bt601ToRgb twice for each four-byte group, and hands each finished row to libpng.
 */
#include "cmd_wavelet_png.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace brantel::tool {

// Full range: Y is used as is and U, V are centred on 128; e.g. y 128, u 128, v 255 gives cr 127,
// r 128 + 178.05 rounded to 306 and clamped to 255, g about 37, b 128.
void Bt601ToRgb(int y, int u, int v, uint8_t rgb[3]) {
  const double cb = u - 128.0;
  const double cr = v - 128.0;
  const double r = y + 1.402 * cr;
  const double g = y - 0.344136 * cb - 0.714136 * cr;
  const double b = y + 1.772 * cb;
  auto clamp = [](double x) { return static_cast<uint8_t>(std::clamp<long>(std::lround(x), 0, 255)); };
  rgb[0] = clamp(r);
  rgb[1] = clamp(g);
  rgb[2] = clamp(b);
}

bool WriteUyvyAsPng(const std::string& path, const uint8_t* uyvy, int width, int height, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  bool ok = png && info;
  // libpng reports errors by a longjmp back to this setjmp, which marks the write failed; the
  // structs are destroyed and the file closed on both paths.
  if (ok && setjmp(png_jmpbuf(png))) {
    ok = false;
  } else if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint8_t* p = uyvy + static_cast<size_t>(y) * 2 * width;
      // Each four bytes carry two pixels that share one U and one V.
      for (int x = 0; x + 1 < width; x += 2) {
        const uint8_t* q = p + 2 * x;  // U Y0 V Y1
        Bt601ToRgb(q[1], q[0], q[2], &row[3 * x]);
        Bt601ToRgb(q[3], q[0], q[2], &row[3 * x + 3]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  // A failing close also fails the write, since buffered bytes may not have reached the file.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) *error = "cannot write PNG " + path;
  return ok;
}

}  // namespace brantel::tool
