// brantel delta info FILE: the parameters of a Delta stream file and one line
// per frame (kind, frame number, bytes, block statuses, strip and slice).
#include <cstdio>
#include <string>

#include "cmd_delta.h"
#include "command.h"
#include "quillet/delta_codec.h"

namespace brantel::tool {

namespace {

// The 32-bit little-endian value at a byte offset (0 past the end).
std::uint32_t At(const std::vector<std::uint8_t>& f, std::size_t offset) {
  // The size check comes first so that size - 4 cannot wrap around. A 10-byte frame, for example,
  // reads offsets 0 to 6, and any offset from 7 on gives 0.
  if (f.size() < 4 || offset > f.size() - 4) return 0;
  const std::uint8_t* p = &f[offset];
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Word i sits at byte offset 4 * i. Word 0 is read as the kind, word 1 as the frame number, and
// word 2 as either the packed counts or the wavelet image size.
std::uint32_t Word(const std::vector<std::uint8_t>& f, std::size_t i) { return At(f, 4 * i); }

}  // namespace

int DeltaInfo(int argc, char** argv) {
  if (argc != 2) return DeltaUsage();
  std::string error;
  DeltaFile file;
  if (!ReadDeltaFile(argv[1], &file, &error)) return Fail(error);
  // Only whole 8 x 8 blocks count, so a 176x144 picture has 22 x 18 = 396 blocks.
  const int blocks = file.width / 8 * (file.height / 8);
  std::printf("file: %s, %dx%d, period %d, %zu frames, %d blocks per picture\n", argv[1], file.width, file.height,
              file.period, file.frames.size(), blocks);
  std::printf("frame  kind     number    bytes  details\n");
  // A single decoder receives every known frame in stream order, full and wavelet frames included,
  // so the statuses and damage flags it reports after each frame follow the stream as a real
  // decode would.
  DeltaDecoder decoder(file.width, file.height, 720, 288, file.period);
  for (std::size_t i = 0; i < file.frames.size(); ++i) {
    auto& f = file.frames[i];
    const std::uint32_t kind = Word(f, 0);
    std::printf("%5zu  ", i);
    if (kind == static_cast<std::uint32_t>(brantel::quillet::kDeltaFrame)) {
      // Word 2 of a delta frame holds two 16-bit counts: the high half is printed as unchanged and
      // the low half as background. For example, 0x00050012 prints unchanged 5, background 18.
      const std::uint32_t counts = Word(f, 2);
      InputVideoBuffer in(f.data(), f.size());
      decoder.DecodeFrame(&in);
      // The new count is not read from the header; it is counted from the decoder's per-block
      // statuses after this frame is decoded.
      int fresh = 0;
      for (int r = 0; r < file.height / 8; ++r)
        for (int c = 0; c < file.width / 8; ++c) fresh += decoder.GetStatus(c, r) == brantel::quillet::kStatusNew;
      std::printf("delta    %6u  %7zu  unchanged %u, background %u, new %d%s\n", Word(f, 1), f.size(), counts >> 16,
                  counts & 0xFFFF, fresh, decoder.lastFrameDamaged() ? ", damaged" : "");
    } else if (kind == static_cast<std::uint32_t>(brantel::quillet::kFullFrame) ||
               kind == static_cast<std::uint32_t>(brantel::quillet::kWaveletFrame)) {
      const std::uint32_t image = Word(f, 2);
      // The slice length word follows the three-word, 12-byte header and the wavelet image. With
      // image 1000 it is read at offset 1012, and if that lies past the frame's end, At gives 0.
      const std::size_t sliceAt = 12 + static_cast<std::size_t>(image);
      const std::uint32_t slice = At(f, sliceAt);
      InputVideoBuffer in(f.data(), f.size());
      decoder.DecodeFrame(&in);
      std::printf("%s %6u  %7zu  wavelet image %u bytes, slice %u bytes%s\n",
                  kind == static_cast<std::uint32_t>(brantel::quillet::kFullFrame) ? "full   " : "wavelet", Word(f, 1),
                  f.size(), image, slice, decoder.lastFrameDamaged() ? ", damaged" : "");
    } else {
      // Frames of any other kind never reach the decoder; only their size and raw kind word are
      // printed.
      std::printf("unknown  %6s  %7zu  kind word 0x%08X\n", "-", f.size(), kind);
    }
  }
  return 0;
}

}  // namespace brantel::tool
