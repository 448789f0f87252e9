// brantel decode --type wavelet|strata: the system's own formats through
// CPanvex (the wavelet decoder and the new Galdric decoder), as packed 4:2:2
// pictures written to a PNG file (the first picture), a Y4M clip, or
// standard output ("-") as Y4M.
#pragma once

#include <string>
#include <vector>

namespace brantel::tool {

struct WaveletDecodeRequest {
  std::string input;        // a wavelet image file, or a Strata stream file
  std::string output;       // .png, .y4m or "-"; empty: decode and describe only
  int frames = 0;           // at most this many pictures (0: all)
  bool ntsc = false;        // 243-line fields (else 288)
  int width = 0;            // output width 720, 360, 176 or 88 (0: the format's own)
};

// A wavelet image (its bytes already read) decoded to one picture.
int DecodeWaveletImage(const WaveletDecodeRequest& request, std::vector<unsigned char>& image);
// The Strata stream file named by request.input, decoded frame by frame.
int DecodeStrataStream(const WaveletDecodeRequest& request);

}  // namespace brantel::tool
