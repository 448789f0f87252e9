// 16-bit PCM WAV files: the header written in front of decoded samples, and
// reading the samples of such a file back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brantel {

// The 44-byte header of a canonical WAV file of 16-bit samples.
std::vector<std::uint8_t> MakePcmWavHeader(int sampleRate, int channels, std::uint32_t dataBytes);

struct PcmWav {
  int sampleRate = 0;
  int channels = 0;
  std::size_t dataOffset = 0;  // interleaved little-endian 16-bit samples
  std::size_t dataBytes = 0;   // within the file, whole sample frames only
};

// False unless data holds a RIFF WAVE file of 16-bit PCM (format tag 1).
bool ParsePcmWav(const std::uint8_t* data, std::size_t size, PcmWav& out);

}  // namespace brantel
