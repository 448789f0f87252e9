// brantel wavelet requantise IN -o OUT: re-quantises a wavelet image for a
// 720 x 288 picture at 0.4 bits per pixel (Quillet's ConvertWL2WL).
// brantel wavelet strip --width 360|176 IN -o OUT: replaces the bands a
// smaller picture does not need by empty segments (RemoveWaveletBlocks).
// The `wavelet` command (cmd_wavelet.cc) hands both here.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cmd_delta.h"
#include "command.h"
#include "quillet/wavelet_utils.h"
#include "whole_file.h"

namespace brantel::tool {

namespace {

// This caps an input image at 16 << 20 = 16777216 bytes. ReadImage refuses anything larger than
// this or shorter than 20 bytes.
constexpr std::size_t kMaxImageBytes = 16u << 20;
// This is the capacity of the buffer given to ConvertWL2WL; only the length it reports back is
// written out.
constexpr std::size_t kRequantisedBytes = 1000000;

// The stream state after close() reflects a failure in opening, writing or closing, so any of the
// three makes this return false.
bool WriteBytes(const std::string& path, const unsigned char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  return static_cast<bool>(out);
}

bool ReadImage(const std::string& path, std::vector<std::uint8_t>* data, std::string* error) {
  // ReadWholeFile applies the general kMaxFileBytes bound; the size test below then applies the
  // narrower limits for a wavelet image.
  if (ReadWholeFile(path, kMaxFileBytes, data) != FileRead::kDone) {
    *error = "cannot read " + path;
    return false;
  }
  if (data->size() < 20 || data->size() > kMaxImageBytes) {
    *error = path + ": not a wavelet image (size " + std::to_string(data->size()) + ")";
    return false;
  }
  return true;
}

}  // namespace

int WaveletRequantise(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (input.empty() && (a.empty() || a[0] != '-')) input = a;
    else return UsageError("wavelet");
  }
  if (input.empty() || output.empty()) return UsageError("wavelet");
  std::vector<std::uint8_t> src;
  std::string error;
  if (!ReadImage(input, &src, &error)) return Fail(error);
  std::vector<std::uint8_t> dst(kRequantisedBytes);
  unsigned long length = 0;
  // A null result means failure. On success, length holds the number of bytes placed in dst, and
  // the target picture size is always 720 x 288.
  if (ConvertWL2WL(src.data(), src.size(), 720, 288, dst.data(), length) == nullptr)
    return Fail(input + ": the wavelet image could not be re-quantised (invalid header or damaged bands)");
  if (!WriteBytes(output, dst.data(), length)) return Fail("cannot write " + output);
  // Bits per pixel are counted over 720 x 288 = 207360 pixels, so 10368 bytes make 82944 bits,
  // which is 0.400.
  std::printf("%s: %lu bytes (from %zu), %.3f bits per pixel at 720x288\n", output.c_str(), length, src.size(),
              length * 8.0 / (720 * 288));
  return 0;
}

int WaveletStrip(int argc, char** argv) {
  std::string input, output;
  int width = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--width" && i + 1 < argc) {
      const std::string w = argv[++i];
      // Only the exact words 360 and 176 get past this check, so std::stoi below always receives
      // one of them.
      if (w != "360" && w != "176") return Fail("--width takes 360 or 176");
      width = std::stoi(w);
    } else if (input.empty() && (a.empty() || a[0] != '-')) {
      input = a;
    } else {
      return UsageError("wavelet");
    }
  }
  if (input.empty() || output.empty() || width == 0) return UsageError("wavelet");
  std::vector<std::uint8_t> src;
  std::string error;
  if (!ReadImage(input, &src, &error)) return Fail(error);
  // dst is given the input's size, and RemoveWaveletBlocks sets length, which is then written
  // unchanged.
  std::vector<std::uint8_t> dst(src.size());
  int length = 0;
  RemoveWaveletBlocks(src.data(), static_cast<int>(src.size()), dst.data(), length, width);
  if (!WriteBytes(output, dst.data(), static_cast<std::size_t>(length))) return Fail("cannot write " + output);
  std::printf("%s: %d bytes (from %zu), bands for width %d\n", output.c_str(), length, src.size(), width);
  return 0;
}

}  // namespace brantel::tool
