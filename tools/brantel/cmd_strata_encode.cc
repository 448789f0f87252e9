// brantel strata encode INPUT... -o OUT.strata: wavelet images (or the
// frames of a Y4M clip, made into wavelet images by the wavelet encoder
// after scaling to a 720-wide field) coded as a Strata stream: a key frame
// every N frames, delta frames between them.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_strata.h"
#include "cmd_strata_container.h"
#include "cmd_strata_y4m.h"
#include "cmd_wavelet_encode.h"
#include "command.h"
#include "whole_file.h"
#include "zephane/ehf_alloc_mem.h"
#include "zephane/strata_encoder.h"
#include "zephane/strata_frame.h"

namespace brantel::tool {

namespace {

// A wavelet image is recognised only by being at least 20 bytes long and starting with four 0xFF
// bytes; anything else falls through to the Y4M and list checks.
bool IsWaveletImage(const std::vector<std::uint8_t>& b) {
  return b.size() >= 20 && b[0] == 0xFF && b[1] == 0xFF && b[2] == 0xFF && b[3] == 0xFF;
}

// Matches the 10-byte Y4M signature including its trailing space, so a file holding just
// "YUV4MPEG2" without the space is not taken as a clip.
bool IsY4m(const std::vector<std::uint8_t>& b) { return b.size() >= 10 && std::memcmp(b.data(), "YUV4MPEG2 ", 10) == 0; }

// The wavelet image files named by the inputs: image files themselves, or
// text files listing one image path per line (relative to the list).
bool CollectImages(const std::vector<std::string>& inputs, std::vector<std::string>* images, std::string* error) {
  // Inputs are handled in order and images are appended in that order, so the Strata frame order
  // is the command-line order with each list expanded in place.
  for (const std::string& input : inputs) {
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(input, kMaxFileBytes, &bytes) != FileRead::kDone) {
      *error = "cannot read " + input;
      return false;
    }
    if (IsWaveletImage(bytes)) {
      images->push_back(input);
      continue;
    }
    // A clip can only be coded when it is the sole input, which StrataEncode checks before calling
    // here; reaching this point means it was mixed with other inputs.
    if (IsY4m(bytes)) {
      *error = input + ": a Y4M clip must be the only input";
      return false;
    }
    // dir keeps the trailing slash, so a list "lists/a.txt" naming "img/1.wl" yields
    // "lists/img/1.wl"; a list named without a slash leaves relative lines as written.
    const std::size_t slash = input.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : input.substr(0, slash + 1);
    std::string line;
    std::size_t listed = 0;
    for (std::uint8_t c : bytes) {
      // A NUL byte marks the file as binary, which rules it out as a list.
      if (c == 0) {
        *error = input + ": neither a wavelet image, a Y4M clip nor a list of wavelet images";
        return false;
      }
      // Both CR and LF end a line, so CRLF endings leave an empty line between them that the empty
      // check skips.
      if (c != '\n' && c != '\r') {
        line += static_cast<char>(c);
        continue;
      }
      if (!line.empty()) images->push_back(line[0] == '/' ? line : dir + line), ++listed;
      line.clear();
    }
    // Picks up a final line that has no line break after it. Listed paths are not opened here;
    // nextPicture rejects any that is unreadable or not a wavelet image.
    if (!line.empty()) images->push_back(line[0] == '/' ? line : dir + line), ++listed;
    if (listed == 0) {
      *error = input + ": lists no wavelet image";
      return false;
    }
  }
  return true;
}

}  // namespace

int StrataEncode(int argc, char** argv) {
  std::vector<std::string> inputs;
  std::string output;
  StrataPictureSize size;
  // quality goes to the Strata encoder (1 to 6), while imageQuality is the wavelet encoder setting
  // used only for frames made from a clip.
  int keyInterval = 50, quality = 6, imageQuality = 75;
  bool lumaOnly = false, noiseFilter = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // next is null when the option is last; "-o" without a value then falls to the dash branch and
    // prints the usage.
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "-o" && next) {
      output = argv[++i];
    } else if (a == "--width") {
      // The 176 to 360 range check is followed by an exact check, so only the two widths pass.
      if (!ParseInt(next, 176, 360, &size.width) || (size.width != 360 && size.width != 176))
        return Fail("--width takes 360 or 176");
      ++i;
    } else if (a == "--key-interval") {
      if (!ParseInt(next, 1, 1000000, &keyInterval)) return Fail("--key-interval takes a count of 1 or more");
      ++i;
    } else if (a == "--quality") {
      if (!ParseInt(next, 1, 6, &quality)) return Fail("--quality takes 1 to 6");
      ++i;
    } else if (a == "--image-quality") {
      if (!ParseInt(next, 1, 100, &imageQuality)) return Fail("--image-quality takes 1 to 100");
      ++i;
    } else if (a == "--luma-only") {
      lumaOnly = true;
    } else if (a == "--noise-filter") {
      noiseFilter = true;
    } else if (a == "--ntsc") {
      size.ntsc = true;
    } else if (!a.empty() && a[0] == '-') {
      return StrataUsage();
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty() || output.empty()) return StrataUsage();

  // The pictures come one at a time, from the clip or from the image files.
  std::string error;
  std::vector<std::uint8_t> first;
  // The first input is read here only to tell whether it is a clip; the clip reader or
  // CollectImages reads it again.
  if (ReadWholeFile(inputs[0], kMaxFileBytes, &first) != FileRead::kDone) return Fail("cannot read " + inputs[0]);
  Y4mReader clip;
  std::vector<std::string> images;
  const bool fromClip = inputs.size() == 1 && IsY4m(first);
  if (fromClip ? !clip.Open(inputs[0], &error) : !CollectImages(inputs, &images, &error)) return Fail(error);
  std::size_t nextImage = 0;
  brantel::ondrel::EncoderSettings settings;
  settings.quality = imageQuality;
  // Returns false with error empty at the end of the input and false with error set on failure;
  // error is cleared first so the check after the loop can tell the two apart.
  auto nextPicture = [&](std::vector<std::uint8_t>* image) -> bool {
    error.clear();
    if (fromClip) {
      YuvField field;
      // Each clip frame is scaled to a 720-wide field of the Strata picture's field height and
      // then made into a wavelet image.
      if (!clip.NextField(size.fieldHeight(), &field, &error)) return false;
      brantel::ondrel::EncodedImage encoded;
      if (!EncodeWaveletField(field, settings, &encoded, &error)) return false;
      *image = std::move(encoded.stream);
      return true;
    }
    if (nextImage == images.size()) return false;
    const std::string& path = images[nextImage++];
    if (ReadWholeFile(path, kMaxFileBytes, image) != FileRead::kDone) error = "cannot read " + path;
    else if (!IsWaveletImage(*image)) error = path + ": not a wavelet image";
    return error.empty();
  };

  std::unique_ptr<Zephane::CStrataEncoder> encoder;
  try {
    // The constructor reports a memory shortage by throwing EHFAllocMem, which is turned into a
    // failure message here.
    encoder = std::make_unique<Zephane::CStrataEncoder>(size.width, size.height(), size.ntsc, lumaOnly, noiseFilter);
  } catch (const Zephane::EHFAllocMem&) {
    return Fail("out of memory for the Strata encoder");
  }
  encoder->SetQuality(quality);
  StrataFrames frames;
  // One buffer of the largest frame size for this width is reused for every frame; each result is
  // copied out by its reported size.
  std::vector<std::uint8_t> frame(Zephane::MaxFrameBytes(size.width));
  std::vector<std::uint8_t> image;
  std::size_t keys = 0, bytes = 0;
  while (nextPicture(&image)) {
    // Counting from zero, the first frame is always a key frame; with the default interval of 50,
    // frames 0, 50, 100 and so on are keys.
    const bool key = frames.size() % static_cast<std::size_t>(keyInterval) == 0;
    int frameSize = 0;
    const int rc = encoder->Encode(image.data(), static_cast<int>(image.size()), frame.data(), frameSize, key);
    // Result -1 means the wavelet engine library could not be loaded; other nonzero results are
    // reported with the picture's index.
    if (rc == -1) return Fail("no wavelet engine (libondrelv4a.so ... beside libzephane.so) could be loaded");
    if (rc != 0) return Fail("picture " + std::to_string(frames.size()) + " could not be coded (result " +
                             std::to_string(rc) + ")");
    frames.emplace_back(frame.begin(), frame.begin() + frameSize);
    keys += key;
    bytes += static_cast<std::size_t>(frameSize);
  }
  // The loop also stops when nextPicture fails, so a set error means reading or conversion failed
  // partway and nothing is written.
  if (!error.empty()) return Fail(error);
  if (frames.empty()) return Fail("no pictures in the input");
  if (!WriteStrataFile(output, frames, &error)) return Fail(error);
  std::printf("%s: %zu frames (%zu key), %zu bytes, %dx%d, quality %d%s%s\n", output.c_str(), frames.size(), keys,
              bytes, size.width, size.height(), quality, lumaOnly ? ", luma only" : "",
              noiseFilter ? ", noise filter" : "");
  return 0;
}

}  // namespace brantel::tool
