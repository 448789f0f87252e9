// brantel delta encode INPUT.y4m -o OUT.delta --size WxH [--period N]
// [--quality Q]: every frame of a Y4M clip becomes a 720 x 288 field, whose
// wavelet image (from the wavelet encoder) the Delta encoder uses for its
// full and wavelet frames and background slices, and a picture of the
// codec's size (box-averaged from the field) that it codes.
#include <cstdio>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_delta.h"
#include "cmd_strata_y4m.h"
#include "cmd_wavelet_encode.h"
#include "command.h"
#include "quillet/delta_codec.h"

namespace brantel::tool {

namespace {

constexpr int kFieldHeight = 288;

// The field as packed U Y0 V Y1 at width x height: each output pixel is the
// mean of the field's sx x sy pixels it covers (sx = 720 / width, so 176 and
// 88 leave the field's last 16 columns out, as the wavelet decoder does).
std::vector<std::uint8_t> PackedPicture(const YuvField& f, int width, int height) {
  const int sx = f.width / width, sy = f.height / height;
  const int cw = f.chromaWidth();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; x += 2) {
      unsigned sumY[2] = {0, 0}, sumU = 0, sumV = 0;
      for (int j = 0; j < sy; ++j) {
        const int row = y * sy + j;
        for (int i = 0; i < 2 * sx; ++i) {
          const int col = x * sx + i;
          sumY[i / sx] += f.y[static_cast<std::size_t>(row) * f.width + col];
          sumU += f.u[static_cast<std::size_t>(row) * cw + col / 2];
          sumV += f.v[static_cast<std::size_t>(row) * cw + col / 2];
        }
      }
      const unsigned n = static_cast<unsigned>(sx * sy);
      std::uint8_t* p = &out[(static_cast<std::size_t>(y) * width + x) * 2];
      p[0] = static_cast<std::uint8_t>((sumU + n) / (2 * n));
      p[1] = static_cast<std::uint8_t>((sumY[0] + n / 2) / n);
      p[2] = static_cast<std::uint8_t>((sumV + n) / (2 * n));
      p[3] = static_cast<std::uint8_t>((sumY[1] + n / 2) / n);
    }
  return out;
}

}  // namespace

int DeltaEncode(int argc, char** argv) {
  std::string input, output;
  DeltaFile file;
  file.period = 25;
  int quality = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "-o" && next) {
      output = next;
      ++i;
    } else if (a == "--size" && next) {
      if (!ParseSize(next, 1, 720, &file.width, &file.height) || !IsDeltaPictureSize(file.width, file.height))
        return Fail("--size takes 720x288, 360x288, 176x144 or 88x72");
      ++i;
    } else if (a == "--period" && next) {
      if (!ParseInt(next, 1, 100000, &file.period)) return Fail("--period takes 1 to 100000");
      ++i;
    } else if (a == "--quality" && next) {
      if (!ParseInt(next, 1, 1000000, &quality)) return Fail("--quality takes 1 to 1000000 (threshold = 2 x Q)");
      ++i;
    } else if (!a.empty() && a[0] != '-' && input.empty()) {
      input = a;
    } else {
      return DeltaUsage();
    }
  }
  if (input.empty() || output.empty() || file.width == 0) return DeltaUsage();

  std::string error;
  Y4mReader clip;
  if (!clip.Open(input, &error)) return Fail(error);
  DeltaEncoder encoder(file.width, file.height, file.period);
  if (quality > 0) encoder.SetQuality(quality);
  std::vector<std::uint8_t> buffer(brantel::quillet::kImageBytes * 2 + brantel::quillet::kJpegBytes);
  brantel::ondrel::EncoderSettings settings;
  int kinds[4] = {0, 0, 0, 0};
  std::size_t bytes = 0;
  YuvField field;
  while (clip.NextField(kFieldHeight, &field, &error)) {
    brantel::ondrel::EncodedImage image;
    if (!EncodeWaveletField(field, settings, &image, &error)) return Fail(error);
    auto picture = PackedPicture(field, file.width, file.height);
    OutputVideoBuffer out(buffer.data(), buffer.size());
    try {
      encoder.EncodeFrame(picture.data(), image.stream.data(), static_cast<int>(image.stream.size()), &out, false);
    } catch (const EJPEGCompress&) {
      return Fail("frame " + std::to_string(file.frames.size()) + ": the strip could not be compressed");
    }
    if (out.overflowed()) return Fail("frame " + std::to_string(file.frames.size()) + " is too large");
    file.frames.emplace_back(buffer.begin(), buffer.begin() + out.m_bytes);
    ++kinds[encoder.lastFrameKind() & 3];
    bytes += static_cast<std::size_t>(out.m_bytes);
  }
  if (!error.empty()) return Fail(error);
  if (file.frames.empty()) return Fail("no pictures in the input");
  if (!WriteDeltaFile(output, file, &error)) return Fail(error);
  std::printf("%s: %zu frames (%d full, %d wavelet, %d delta), %zu bytes, %dx%d, period %d, threshold %d\n",
              output.c_str(), file.frames.size(), kinds[1], kinds[3], kinds[2], bytes, file.width, file.height,
              file.period, encoder.threshold());
  return 0;
}

}  // namespace brantel::tool
