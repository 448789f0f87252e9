// Tells from the first bytes of a file or stream which known format it
// suggests: the system's own wavelet images and Strata frames, and the
// standard containers and elementary streams a client meets.
#pragma once

#include <cstddef>
#include <string>

namespace brantel {

enum class StreamKind {
  Unknown,
  Empty,
  WaveletImage,
  StrataFrame,
  Png,
  Jpeg,
  Jpeg2000Codestream,
  Jp2,
  Bmp,
  Avi,
  Wav,
  Riff,
  Y4m,
  H264AnnexB,
  Mpeg4Visual,
  H263,
};

struct StreamFormat {
  StreamKind kind = StreamKind::Unknown;
  std::string description;  // one line for people, e.g. "PNG image 64 x 48"
};

// Looks at no more than size bytes of data.
StreamFormat ProbeStreamFormat(const unsigned char* data, std::size_t size);

}  // namespace brantel
