// brantel delta: the Delta codec's subcommands (encode, decode, info), one
// file each; cmd_delta.cc hands each its arguments. Also the two wavelet
// subcommands built on the Quillet library (requantise, strip), which the
// `wavelet` command hands here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brantel::tool {

// Each gets its arguments with argv[0] the subcommand's name.
int DeltaEncode(int argc, char** argv);
int DeltaDecode(int argc, char** argv);
int DeltaInfo(int argc, char** argv);
int WaveletRequantise(int argc, char** argv);
int WaveletStrip(int argc, char** argv);

// Prints the usage of the delta commands on stderr and returns 2.
int DeltaUsage();

// The Delta stream file of the tool: the 8-byte magic "BRDELTA1", the
// stream's parameters (picture width and height as 16-bit and the
// background refresh period as 32-bit little-endian values, which the
// stream itself does not carry), then for every frame a 32-bit
// little-endian length and the frame's bytes as the Delta encoder wrote
// them.
inline constexpr char kDeltaMagic[8] = {'B', 'R', 'D', 'E', 'L', 'T', 'A', '1'};
inline constexpr std::uint32_t kDeltaMaxFrameBytes = 4u << 20;

// The picture sizes the Delta codec codes: 720 x 288, 360 x 288, 176 x 144
// and 88 x 72.
bool IsDeltaPictureSize(int width, int height);

struct DeltaFile {
  int width = 0;
  int height = 0;
  int period = 0;
  std::vector<std::vector<std::uint8_t>> frames;
};

// False with a one-line message on a missing file, a wrong magic, an
// unsupported size or period, or a frame that is cut off or too long.
bool ReadDeltaFile(const std::string& path, DeltaFile* file, std::string* error);
bool WriteDeltaFile(const std::string& path, const DeltaFile& file, std::string* error);

}  // namespace brantel::tool
