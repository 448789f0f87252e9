// brantel strata decode FILE [--reverse] [--ntsc] -o OUT.y4m|-|DIR/: the
// pictures of a Strata stream as a 4:2:2 Y4M clip (a file, or standard
// output for "-") or as PNG files frame_00000.png ... in a folder (in output
// order). --reverse writes them last to first: each stretch between key
// frames is entered at its key frame, decoded forwards to its end, then
// stepped back frame by frame with ReverseDecode.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cmd_strata.h"
#include "cmd_strata_container.h"
#include "cmd_strata_y4m.h"
#include "command.h"
#include "picture_io.h"
#include "zephane/ehf_alloc_mem.h"
#include "zephane/strata_decoder.h"
#include "zephane/strata_frame.h"
#include "zephane/wavelet_access.h"

namespace brantel::tool {

namespace {

// Where the pictures go.
class PictureSink {
 public:
  bool Open(const std::string& target, std::string* error) {
    struct stat st {};
    if (!target.empty() && (target.back() == '/' || (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))) {
      folder_ = target.back() == '/' ? target : target + '/';
      mkdir(folder_.c_str(), 0777);
      if (stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "cannot create the folder " + folder_;
        return false;
      }
      return true;
    }
    file_ = target == "-" ? stdout : std::fopen(target.c_str(), "wb");
    if (!file_) {
      *error = "cannot create " + target;
      return false;
    }
    y4m_ = std::make_unique<Y4mWriter>(file_);
    return true;
  }
  bool Write(const std::uint8_t* uyvy, int width, int height, std::string* error) {
    if (y4m_) {
      if (!y4m_->Write(uyvy, width, height)) *error = "cannot write the Y4M output";
      return error->empty();
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05zu.png", count_++);
    return WriteUyvyAsPng(folder_ + name, uyvy, width, height, error);
  }
  bool Close() {
    if (!file_) return true;
    const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    if (file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    return ok;
  }

 private:
  std::string folder_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<Y4mWriter> y4m_;
  std::size_t count_ = 0;
};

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
  if (!ReadStrataFile(input, &frames, &error)) return Fail(error);
  if (frames.empty()) return Fail(input + ": no frames");
  size.width = Zephane::GetDeltaFrameWidth(frames[0].data());
  if (size.width != 360 && size.width != 176)
    return Fail(input + ": frame 0 has no 360 or 176 width code");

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
