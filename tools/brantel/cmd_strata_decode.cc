// brantel strata decode FILE [--reverse] [--ntsc] -o OUT.y4m|-|DIR/: the
// pictures of a Strata stream as a 4:2:2 Y4M clip (a file, or standard
// output for "-") or as PNG files frame_00000.png ... in a folder (in output
// order). --reverse writes them last to first: each stretch between key
// frames is entered at its key frame, decoded forwards to its end, then
// stepped back frame by frame with ReverseDecode.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cmd_strata.h"
#include "cmd_strata_container.h"
#include "command.h"
#include "picture_sink.h"
#include "zephane/ehf_alloc_mem.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

namespace brantel::tool {

namespace {

struct Decoding {
  StrataPictureSize size;
  std::unique_ptr<Zephane::CStrataDecoder> decoder;
  std::vector<std::uint8_t> image;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(720 * 576 * 2);
  int imageSize = 0;
  int width = 0, height = 0;

  std::string Failure(const char* step, std::size_t frame, int rc) const {
    if (rc == -1) return "no wavelet engine (libondrelv4a.so ... beside libzephane.so) could be loaded";
    return std::string(step) + " of frame " + std::to_string(frame) + " failed (result " + std::to_string(rc) + ")";
  }
  // The picture of the image just written.
  bool Pixels(std::string* error) {
    unsigned short w = static_cast<unsigned short>(size.width), h = static_cast<unsigned short>(size.height());
    if (!Zephane::WaveletDecompress(image.data(), static_cast<unsigned long>(imageSize), 720,
                                    static_cast<unsigned short>(size.fieldHeight()), pixels.data(), &w, &h, false)) {
      *error = "the wavelet engine could not decode a picture";
      return false;
    }
    width = w, height = h;
    return true;
  }
};

}  // namespace

int StrataDecode(int argc, char** argv) {
  std::string input, output;
  bool reverse = false;
  StrataPictureSize size;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (a == "--reverse") reverse = true;
    else if (a == "--ntsc") size.ntsc = true;
    else if (a != "-" && !a.empty() && a[0] == '-') return StrataUsage();
    else if (input.empty()) input = a;
    else return StrataUsage();
  }
  if (input.empty() || output.empty()) return StrataUsage();

  StrataFrames frames;
  std::string error;
  if (!ReadStrataStream(input, &frames, &size.width, &error)) return Fail(error);

  Decoding d;
  d.size = size;
  d.image.resize(Zephane::MaxFrameBytes(size.width));
  try {
    d.decoder = std::make_unique<Zephane::CStrataDecoder>(size.width, size.height(), size.ntsc);
  } catch (const Zephane::EHFAllocMem&) {
    return Fail("out of memory for the Strata decoder");
  }
  PictureSink sink;
  if (!sink.Open(output, &error)) return Fail(error);

  auto decode = [&](std::size_t i, bool wantImage) {
    std::vector<std::uint8_t> copy = frames[i];  // decoding marks the frame's first bytes
    return d.decoder->Decode(copy.data(), static_cast<int>(copy.size()), wantImage ? d.image.data() : nullptr,
                             d.imageSize, 0);
  };
  auto emit = [&]() { return d.Pixels(&error) && sink.Write(d.pixels.data(), d.width, d.height, &error); };

  if (!reverse) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (const int rc = decode(i, true); rc != 0) return Fail(d.Failure("decoding", i, rc));
      if (!emit()) return Fail(error);
    }
  } else {
    // Stretches start at key frames (and at frame 0 whatever it is).
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (i == 0 || Zephane::isDeltaKeyframe(frames[i].data())) starts.push_back(i);
    std::size_t end = frames.size();
    for (auto s = starts.rbegin(); s != starts.rend(); ++s) {
      d.decoder->Reset();
      for (std::size_t i = *s; i < end; ++i)
        if (const int rc = decode(i, i + 1 == end); rc != 0) return Fail(d.Failure("decoding", i, rc));
      if (!emit()) return Fail(error);
      for (std::size_t i = end - 1; i > *s; --i) {
        std::vector<std::uint8_t> copy = frames[i];
        const int rc = d.decoder->ReverseDecode(copy.data(), static_cast<int>(copy.size()), d.image.data(), d.imageSize);
        if (rc != 0) return Fail(d.Failure("stepping back over", i, rc));
        if (!emit()) return Fail(error);
      }
      end = *s;
    }
  }
  if (!sink.Close()) return Fail("cannot write " + output);
  if (output != "-")
    std::fprintf(stderr, "%s: %zu pictures of %dx%d%s\n", output.c_str(), frames.size(), d.width, d.height,
                 reverse ? ", last to first" : "");
  return 0;
}

}  // namespace brantel::tool
