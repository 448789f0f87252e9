/*
 * Decodes the wavelet image and Strata stream formats through CPanvex into packed 4:2:2 pictures.
 * Both entry points gather the compressed frames and call Run, which checks the width, opens the
 * Output, configures the decoder with that width and a matching field height, and has DecodeFrames
 * decode each frame into one reusable buffer and pass it on. Output sends every picture to a Y4M
 * sink, only the first to a PNG, or nothing when no target was named.
 */
#include "decode_wavelet.h"

#include <cstdio>

#include "arguments.h"
#include "cmd_strata_container.h"
#include "command.h"
#include "panvex/not_planar_decoder.h"
#include "panvex/panvex.h"
#include "picture_io.h"
#include "y4m_sink.h"

namespace brantel::tool {

namespace {

// The pictures' destination: a PNG of the first picture, or a Y4M clip.
class Output {
 public:
  // An empty target or a .png name needs no opening; the PNG file is created on the first Write.
  bool Open(const std::string& target, std::string* error) {
    target_ = target;
    if (target.empty() || EndsWith(target, ".png")) return true;
    if (target != "-" && !EndsWith(target, ".y4m")) {
      *error = "output must be a .png or .y4m file, or - for Y4M on standard output";
      return false;
    }
    return y4m_.Open(target, error);
  }
  bool Write(const unsigned char* uyvy, int width, int height, std::string* error) {
    if (y4m_.isOpen()) return y4m_.Write(uyvy, width, height, error);
    // pictures_ is counted only on the PNG path, so every picture after the first is dropped
    // there.
    if (target_.empty() || pictures_++ > 0) return true;  // a PNG holds the first picture
    return WriteUyvyAsPng(target_, uyvy, width, height, error);
  }
  bool Close() { return y4m_.Close(); }
  // The summary line goes to stderr when the pictures go to stdout.
  std::FILE* report() const { return target_ == "-" ? stderr : stdout; }

 private:
  std::string target_;
  Y4mSink y4m_;
  int pictures_ = 0;
};

// Field height for the requested width: 720 and 360 keep the whole field (288, or 243 with NTSC),
// 176 halves it and 88 quarters it, e.g. NTSC gives 121 for 176 and 60 for 88.
unsigned short HeightFor(int width, bool ntsc) {
  const unsigned short field = ntsc ? 243 : 288;
  if (width == 176) return field / 2;
  if (width == 88) return field / 4;
  return field;
}

struct Decoded {
  int pictures = 0, failed = 0;
  unsigned width = 0, height = 0;
};

// Decodes each frame through the CPanvex and hands the pictures on.
bool DecodeFrames(brantel::CPanvex& panvex, std::vector<std::vector<unsigned char>>& frames, int limit, Output& out,
                  Decoded* d, std::string* error) {
  // Room for a 720 x 576 packed picture (829440 bytes); outSize goes in as this capacity and is
  // read back as the byte count of the decoded picture.
  std::vector<unsigned char> picture(720 * 576 * 2);
  for (auto& frame : frames) {
    // The limit counts failed frames as well as decoded pictures.
    if (limit > 0 && d->pictures + d->failed >= limit) break;
    int outSize = static_cast<int>(picture.size());
    unsigned long secondField = 0;
    if (panvex.Decode(frame.data(), static_cast<long>(frame.size()), picture.data(), outSize, secondField) != 0) {
      ++d->failed;
      continue;
    }
    ++d->pictures;
    // The packed picture is width x height pixels; the decoder reports the
    // bytes, and the width is the one asked for (720, 360, 176 or 88).
    d->height = static_cast<unsigned>(outSize) / (2 * d->width);
    if (!out.Write(picture.data(), static_cast<int>(d->width), static_cast<int>(d->height), error)) return false;
  }
  return true;
}

int Run(const char* type, brantel::PanvexType panvexType, const WaveletDecodeRequest& r, int defaultWidth,
        std::vector<std::vector<unsigned char>>& frames) {
  const int width = r.width ? r.width : defaultWidth;
  if (width != 720 && width != 360 && width != 176 && width != 88) return Fail("--width takes 720, 360, 176 or 88");
  Output out;
  std::string error;
  if (!out.Open(r.output, &error)) return Fail(error);

  brantel::CPanvex panvex(panvexType);
  // The extra parameters carry the requested output width and the field height chosen for it.
  brantel::NOTPLANAR_DECODER_EXTRA extra{true, static_cast<unsigned short>(width), HeightFor(width, r.ntsc)};
  panvex.SetParams(r.ntsc, &extra);
  // Checked once, before any frame, so a missing library fails with one message rather than as a
  // run of failed frames.
  if (panvex.FirstTime()) return Fail(std::string(type) + ": the Strata library (libzephane.so) is not available");
  Decoded d;
  d.width = static_cast<unsigned>(width);
  const bool written = DecodeFrames(panvex, frames, r.frames, out, &d, &error);
  // The output is closed even after a failed write; a close error is reported only when the writes
  // succeeded, otherwise the write error is the one shown.
  if (!out.Close() && written) return Fail("cannot write " + r.output);
  if (!written) return Fail(error);
  if (d.pictures == 0) return Fail(r.input + ": nothing could be decoded as " + type);
  std::fprintf(out.report(), "%s: %u x %u, %d picture%s (%d failed), packed 4:2:2%s%s\n", type, d.width, d.height,
               d.pictures, d.pictures == 1 ? "" : "s", d.failed, r.output.empty() ? "" : " -> ",
               r.output.c_str());
  return 0;
}

}  // namespace

int DecodeWaveletImage(const WaveletDecodeRequest& request, std::vector<unsigned char>& image) {
  // The single image is copied into a one-frame list so Run treats both formats alike.
  std::vector<std::vector<unsigned char>> frames{image};
  return Run("wavelet", brantel::TYPE_WAVELET, request, 720, frames);
}

int DecodeStrataStream(const WaveletDecodeRequest& request) {
  StrataFrames stored;
  std::string error;
  if (!ReadStrataFile(request.input, &stored, &error)) return Fail(error);
  // Strata streams default to width 360, wavelet images to 720.
  return Run("strata", brantel::TYPE_GALDRIC_NEW, request, 360, stored);
}

}  // namespace brantel::tool
