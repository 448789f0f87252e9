// Cutting stored audio into the packets the audio decoders take: fixed-size
// pieces of a raw G.711 or G.726 stream, the blocks of an IMA ADPCM WAV file,
// ADTS frames of AAC, MPEG audio layer III frames. Every reader checks its
// lengths against the data it was given; damaged data ends the packet list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brantel {

struct AudioPackets {
  struct Packet {
    std::size_t offset;
    std::size_t size;
  };
  std::vector<Packet> packets;
  int sampleRate = 0;  // 0 when the stream does not say
  int channels = 0;
  int blockAlign = 0;  // WAV files only
};

// Pieces of packetBytes bytes (the last may be shorter).
AudioPackets SplitFixedPackets(std::size_t size, std::size_t packetBytes);
// The data chunk of a RIFF WAVE file in blocks of its block alignment;
// false when the file is not a WAV file of IMA ADPCM (format tag 0x11).
bool SplitAdpcmWav(const std::uint8_t* data, std::size_t size, AudioPackets& out);
// ADTS frames (AAC); junk between frames is skipped. False when none is found.
bool SplitAdtsFrames(const std::uint8_t* data, std::size_t size, AudioPackets& out);
// MPEG-1, 2 and 2.5 layer III frames, after an ID3v2 tag if there is one;
// junk between frames is skipped. False when none is found.
bool SplitMpegAudioFrames(const std::uint8_t* data, std::size_t size, AudioPackets& out);

}  // namespace brantel
