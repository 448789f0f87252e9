/*
 * Finds packet boundaries in stored audio without copying it: each splitter fills an AudioPackets
 * with offset and size pairs into the caller's bytes, plus the rate and channel count the headers
 * give. The frame splitters scan one byte at a time for a header whose declared length fits the
 * remaining data. They take the stream parameters from the first frame found and jump a whole
 * frame on each hit. The WAV splitter walks RIFF chunks and cuts the first data chunk into blocks.
 */
#include "panvex/audio/audio_packets.h"

#include <cstring>

#include "wave_chunks.h"

namespace brantel {

namespace {

// Indexed by the 4-bit sampling frequency field; indices 13 to 15 give 0, the value the packet
// list uses for a rate the stream does not say.
constexpr int kAdtsRates[16] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050,
                                16000, 12000, 11025, 8000,  7350,  0,     0,     0};

// Layer III bit rates in kbit/s: MPEG-1, then MPEG-2 and 2.5.
constexpr int kMp3Rates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                  {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
// MPEG-1 rates by the 2-bit field; the shift in Mp3FrameLength halves them for MPEG-2 and quarters
// them for 2.5.
constexpr int kMp3SampleRates[3] = {44100, 48000, 32000};

// Length, rate and channels of the layer III frame header at p (4 bytes);
// 0 when it is not one.
std::size_t Mp3FrameLength(const std::uint8_t* p, int& rate, int& channels) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: layer III
  const int rateIndex = p[2] >> 4;
  const int srIndex = (p[2] >> 2) & 3;
  // Version 1 is reserved, and a rate index of 0 or 15 or a sample rate index of 3 has no usable
  // table entry, so each of these is refused.
  if (version == 1 || layer != 1 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) return 0;
  const bool mpeg1 = version == 3;
  rate = kMp3SampleRates[srIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  channels = (p[3] >> 6) == 3 ? 1 : 2;
  const int bitRate = kMp3Rates[mpeg1 ? 0 : 1][rateIndex] * 1000;
  const int padding = (p[2] >> 1) & 1;
  // Example: MPEG-1 at 128 kbit/s and 44100 Hz without padding gives 144 x 128000 / 44100 = 417
  // bytes after truncation.
  return static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitRate / rate + padding);
}

}  // namespace

AudioPackets SplitFixedPackets(std::size_t size, std::size_t packetBytes) {
  AudioPackets out;
  // A zero piece size would never advance the loop. Example: size 10 with packetBytes 4 gives
  // (0,4), (4,4), (8,2).
  if (packetBytes == 0) return out;
  for (std::size_t at = 0; at < size; at += packetBytes)
    out.packets.push_back({at, size - at < packetBytes ? size - at : packetBytes});
  return out;
}

bool SplitAdpcmWav(const std::uint8_t* data, std::size_t size, AudioPackets& out) {
  out = AudioPackets{};
  bool haveFormat = false;
  pv_internals::wave::Chunks chunks(data, size);
  for (pv_internals::wave::Chunk chunk; chunks.Next(chunk);) {
    if (chunk.Is("fmt ")) {
      pv_internals::wave::Format format;
      if (!pv_internals::wave::ReadFormat(chunk, format) || format.tag != 0x11) return false;  // IMA ADPCM
      out.channels = format.channels;
      out.sampleRate = static_cast<int>(format.sampleRate);
      out.blockAlign = format.blockAlign;
      haveFormat = out.blockAlign > 0 && out.channels > 0;
    } else if (chunk.Is("data")) {
      // Only a format chunk read before the data chunk counts; the first data chunk ends the walk
      // either way.
      if (!haveFormat) return false;
      const std::size_t block = static_cast<std::size_t>(out.blockAlign);
      // Blocks follow present, not the declared length, so a cut file yields a shorter last block
      // that still lies inside the data.
      for (std::size_t b = 0; b < chunk.present; b += block)
        out.packets.push_back({chunk.offset + b, chunk.present - b < block ? chunk.present - b : block});
      return true;
    }
  }
  return false;
}

bool SplitAdtsFrames(const std::uint8_t* data, std::size_t size, AudioPackets& out) {
  out = AudioPackets{};
  std::size_t at = 0;
  while (size - at >= 7) {
    const std::uint8_t* p = data + at;
    // The 13-bit frame length, header included, spread over the low 2 bits of byte 3, all of byte
    // 4 and the top 3 bits of byte 5.
    const std::size_t length = static_cast<std::size_t>((p[3] & 3) << 11 | p[4] << 3 | p[5] >> 5);
    // The 0xF6 mask checks the 12 sync bits and a layer of 0 while ignoring the version and
    // protection bits.
    if (p[0] != 0xFF || (p[1] & 0xF6) != 0xF0 || length < 7 || length > size - at) {
      ++at;  // not a frame here: look for the next sync word
      continue;
    }
    if (out.packets.empty()) {
      out.sampleRate = kAdtsRates[(p[2] >> 2) & 15];
      // The 3-bit channel configuration straddles bytes 2 and 3.
      out.channels = (p[2] & 1) << 2 | p[3] >> 6;
    }
    out.packets.push_back({at, length});
    at += length;
  }
  return !out.packets.empty();
}

bool SplitMpegAudioFrames(const std::uint8_t* data, std::size_t size, AudioPackets& out) {
  out = AudioPackets{};
  std::size_t at = 0;
  if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
    // ID3v2 size in four 7-bit bytes after the 10-byte header; for example 00 00 02 01 gives 257,
    // so frames start at 267. A tag longer than the data leaves nothing to scan.
    const std::size_t tag = 10 + (static_cast<std::size_t>(data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 |
                                  (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
    at = tag < size ? tag : size;
  }
  while (size - at >= 4) {
    int rate = 0, channels = 0;
    const std::size_t length = Mp3FrameLength(data + at, rate, channels);
    // A length below 4 includes 0, the result for a non-header, so both cases move on by one byte.
    if (length < 4 || length > size - at) {
      ++at;
      continue;
    }
    if (out.packets.empty()) {
      out.sampleRate = rate;
      out.channels = channels;
    }
    out.packets.push_back({at, length});
    at += length;
  }
  return !out.packets.empty();
}

}  // namespace brantel
