/*
 * Writes the canonical 44-byte header for 16-bit PCM and finds the sample data of such a file by
 * walking its RIFF chunks. A format chunk with tag 1 and 16 bits must come before the first data
 * chunk.
 */
#include "panvex/audio/pcm_wav.h"

#include <cstring>

#include "common/byte_reader.h"
#include "wave_chunks.h"

namespace brantel {

std::vector<std::uint8_t> MakePcmWavHeader(int sampleRate, int channels, std::uint32_t dataBytes) {
  std::vector<std::uint8_t> h(44);
  const unsigned blockAlign = static_cast<unsigned>(channels) * 2;
  std::memcpy(&h[0], "RIFF", 4);
  // The RIFF size is the data plus the 36 header bytes after this field, held at 0xFFFFFFFF when
  // that sum would not fit in 32 bits.
  StoreLe32(&h[4], dataBytes > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu : 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  StoreLe32(&h[16], 16);
  StoreLe16(&h[20], 1);  // PCM
  StoreLe16(&h[22], static_cast<std::uint16_t>(channels));
  StoreLe32(&h[24], static_cast<std::uint32_t>(sampleRate));
  // Example: 8000 Hz stereo gives a block alignment of 4 and 32000 bytes a second.
  StoreLe32(&h[28], static_cast<std::uint32_t>(sampleRate) * blockAlign);
  StoreLe16(&h[32], static_cast<std::uint16_t>(blockAlign));
  StoreLe16(&h[34], 16);
  std::memcpy(&h[36], "data", 4);
  StoreLe32(&h[40], dataBytes);
  return h;
}

bool ParsePcmWav(const std::uint8_t* data, std::size_t size, PcmWav& out) {
  out = PcmWav{};
  bool haveFormat = false;
  pv_internals::wave::Chunks chunks(data, size);
  for (pv_internals::wave::Chunk chunk; chunks.Next(chunk);) {
    if (chunk.Is("fmt ")) {
      pv_internals::wave::Format format;
      if (!pv_internals::wave::ReadFormat(chunk, format) || format.tag != 1 || format.bitsPerSample != 16) return false;
      out.channels = format.channels;
      out.sampleRate = static_cast<int>(format.sampleRate);
      // A zero channel count or rate makes a following data chunk fail the check below.
      haveFormat = out.channels > 0 && out.sampleRate > 0;
    } else if (chunk.Is("data")) {
      if (!haveFormat) return false;
      const std::size_t frame = static_cast<std::size_t>(out.channels) * 2;
      out.dataOffset = chunk.offset;
      // Rounded down to whole frames: stereo frames are 4 bytes, so 1001 present bytes give 1000.
      out.dataBytes = chunk.present / frame * frame;
      return true;
    }
  }
  return false;
}

}  // namespace brantel
