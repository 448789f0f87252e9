// Brightness and contrast of UYVY pictures (luma bytes only) and of the Y
// plane of planar pictures, whole or inside a clipped selection.
#include <algorithm>

#include "filters/brightness_kernels.h"
#include "filters/contrast_kernels.h"
#include "filters/filters_unit.h"
#include "filters/selection.h"
#include "vidora/filters.h"

using namespace brantel::vidora;

namespace {

constexpr const char* kUnit = kFiltersUnit;

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// 256 + trunc(value * 256 / 100), value already clamped to -100..100.
int ContrastFactor(int value) { return 256 + value * 256 / 100; }

// Calls fn(start, bytes) over [0, total) in even pieces that fit an int.
template <typename Fn>
void InPieces(unsigned char* image, long total, Fn fn) {
  // Pieces of 2^28 bytes keep each count within an int, so a 600,000,000-byte picture runs as
  // 268,435,456 + 268,435,456 + 63,129,088. The piece size is even, so each piece starts on an
  // even byte and the brightness pattern keeps its phase.
  constexpr long kPiece = 1L << 28;
  for (long done = 0; done < total; done += kPiece) fn(image + done, static_cast<int>(std::min(kPiece, total - done)));
}

// Moves the bytes [offset, offset + n) of every row in rows [top, bottom).
// With `lumaOnly` (UYVY rows) the pattern touches odd bytes only.
void Brighten(unsigned char* image, int rowBytes, int top, int bottom, int offset, int n, int value, bool lumaOnly) {
  // A negative value picks the subtracting kernel with its magnitude; callers clamp to -255..255
  // first, so b fits a byte, and -255 gives sub with 255.
  const BrightnessKernels& k = Brightness();
  std::uint8_t b = static_cast<std::uint8_t>(value < 0 ? -value : value);
  // With lumaOnly, the even (chroma) bytes of UYVY get 0 and stay unchanged; otherwise every byte
  // moves by b.
  std::uint8_t even = lumaOnly ? 0 : b;
  BrightnessRowFn fn = value > 0 ? k.add : k.sub;
  // BrightenAll calls this with rowBytes 0, one row and offset 0, so the row pointer is just the
  // piece start.
  for (int y = top; y < bottom; ++y) fn(image + static_cast<long>(y) * rowBytes + offset, n, even, b);
}

// The same over a whole picture of `total` bytes, rows back to back.
void BrightenAll(unsigned char* image, long total, int value, bool lumaOnly) {
  // Each piece is handled as a single row of n bytes.
  InPieces(image, total, [&](unsigned char* p, int n) { Brighten(p, 0, 0, 1, 0, n, value, lumaOnly); });
}

void ContrastRows(unsigned char* image, int rowBytes, int top, int bottom, int offset, int n, int value, bool words) {
  const ContrastKernels& k = Contrast();
  // ContrastFactor maps -100..100 to 0..512 in 256ths: 50 gives 384, -33 gives 256 - 84 = 172, and
  // -100 gives 0.
  int f = ContrastFactor(value);
  // The UYVY filters below pass words true and the Y-plane filters pass false.
  ContrastRowFn fn = words ? k.words : k.bytes;
  for (int y = top; y < bottom; ++y) fn(image + static_cast<long>(y) * rowBytes + offset, n, f);
}

void ContrastAll(unsigned char* image, long total, int value, bool words) {
  InPieces(image, total, [&](unsigned char* p, int n) { ContrastRows(p, 0, 0, 1, 0, n, value, words); });
}

void BrightContrastRows(unsigned char* Y, int width, const Span& s, int brightness, int contrast) {
  // With no contrast, the combined kernel is skipped and plain brightening runs on every byte,
  // since these are Y rows. With both zero nothing happens, but the public callers return before
  // that case.
  if (contrast == 0) {
    if (brightness != 0) Brighten(Y, width, s.top, s.bottom, s.left, s.right - s.left, brightness, false);
    return;
  }
  const ContrastKernels& k = Contrast();
  int f = ContrastFactor(contrast);
  // Y rows are width bytes apart, and each row of the span gets brightness and contrast in one
  // brightBytes pass over columns left to right.
  for (int y = s.top; y < s.bottom; ++y)
    k.brightBytes(Y + static_cast<long>(y) * width + s.left, s.right - s.left, brightness, f);
}

}  // namespace

void BrightnessFilter(unsigned char* image, int width, int height, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "BrightnessFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  if (!image || width <= 0 || height <= 0 || value == 0) return;
  // Out-of-range values saturate: 300 becomes 255, which drives every luma byte to 255.
  value = ClampInt(value, -255, 255);
  // The rows are back to back: one run over the whole picture.
  BrightenAll(image, 2L * width * height, value, true);
}

void RectBrightnessFilter(unsigned char* image, int width, int height, int value, const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectBrightnessFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!image || width <= 0 || height <= 0 || value == 0) return;
  // An empty span after ClipSelection ends the call with the image unchanged.
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  // Pixels become bytes at 2 per UYVY pixel: a selection from pixel 3 to 10 covers bytes 6 through
  // 19 of each row, 14 bytes, and the even start keeps the {0, b} pattern on luma.
  Brighten(image, 2 * width, s.top, s.bottom, 2 * s.left, 2 * (s.right - s.left), ClampInt(value, -255, 255), true);
}

void BrightnessFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                            int height, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "BrightnessFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  if (!Yplane || width <= 0 || height <= 0 || value == 0) return;
  // Only the Y plane changes, over width * height bytes with every byte moved; Uplane and Vplane
  // are only traced.
  BrightenAll(Yplane, static_cast<long>(width) * height, ClampInt(value, -255, 255), false);
}

void RectBrightnessFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                                int height, int value, const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectBrightnessFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!Yplane || width <= 0 || height <= 0 || value == 0) return;
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  // Contrast 0 makes BrightContrastRows fall back to Brighten over the clipped rows.
  BrightContrastRows(Yplane, width, s, ClampInt(value, -255, 255), 0);
}

void ContrastFilter(unsigned char* image, int width, int height, int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "ContrastFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  if (!image || width <= 0 || height <= 0 || value == 0) return;
  // Contrast is clamped to -100..100, the range ContrastFactor expects, so 150 acts as 100 with
  // factor 512.
  ContrastAll(image, 2L * width * height, ClampInt(value, -100, 100), true);
}

void RectContrastFilter(unsigned char* image, int width, int height, int value, const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectContrastFilter");
  VIDORA_STAT(kUnit, "image", image);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!image || width <= 0 || height <= 0 || value == 0) return;
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  // Same pixel-to-byte conversion as RectBrightnessFilter, with the word kernel for UYVY.
  ContrastRows(image, 2 * width, s.top, s.bottom, 2 * s.left, 2 * (s.right - s.left), ClampInt(value, -100, 100),
               true);
}

void ContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width, int height,
                          int value) {
  VIDORA_TRACE_FUNCTION(kUnit, "ContrastFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  if (!Yplane || width <= 0 || height <= 0 || value == 0) return;
  // The byte kernel runs over the Y plane as back-to-back rows; the chroma planes are left as they
  // are.
  ContrastAll(Yplane, static_cast<long>(width) * height, ClampInt(value, -100, 100), false);
}

void RectContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                              int height, int value, const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectContrastFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "value", value);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!Yplane || width <= 0 || height <= 0 || value == 0) return;
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  // In the Y plane one pixel is one byte, so the span's columns are used directly.
  ContrastRows(Yplane, width, s.top, s.bottom, s.left, s.right - s.left, ClampInt(value, -100, 100), false);
}

void BrightnessContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane, int width,
                                    int height, int brightness, int contrast) {
  VIDORA_TRACE_FUNCTION(kUnit, "BrightnessContrastFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "brightness", brightness);
  VIDORA_STAT(kUnit, "contrast", contrast);
  // Returns only when both values are zero; either one alone still runs.
  if (!Yplane || width <= 0 || height <= 0 || (brightness == 0 && contrast == 0)) return;
  Span whole{0, 0, width, height};
  BrightContrastRows(Yplane, width, whole, ClampInt(brightness, -255, 255), ClampInt(contrast, -100, 100));
}

void RectBrightnessContrastFilterPlanar(unsigned char* Yplane, unsigned char* Uplane, unsigned char* Vplane,
                                        int width, int height, int brightness, int contrast,
                                        const RECT* selection) {
  VIDORA_TRACE_FUNCTION(kUnit, "RectBrightnessContrastFilterPlanar");
  VIDORA_STAT(kUnit, "Yplane", Yplane);
  VIDORA_STAT(kUnit, "Uplane", Uplane);
  VIDORA_STAT(kUnit, "Vplane", Vplane);
  VIDORA_STAT(kUnit, "width", width);
  VIDORA_STAT(kUnit, "height", height);
  VIDORA_STAT(kUnit, "brightness", brightness);
  VIDORA_STAT(kUnit, "contrast", contrast);
  VIDORA_STAT_RECT(kUnit, "selection", selection);
  if (!Yplane || width <= 0 || height <= 0 || (brightness == 0 && contrast == 0)) return;
  Span s = ClipSelection(selection, width, height);
  if (s.Empty()) return;
  // When both values are nonzero, one pass per clipped row applies both; when contrast is 0,
  // brightening alone runs.
  BrightContrastRows(Yplane, width, s, ClampInt(brightness, -255, 255), ClampInt(contrast, -100, 100));
}
