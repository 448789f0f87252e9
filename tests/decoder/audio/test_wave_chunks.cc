// The chunk walk of both WAV readers (16-bit PCM and IMA ADPCM) over files
// made on the spot: chunks before and between the format and data chunks,
// odd lengths with their pad byte, and files cut short or damaged inside a
// chunk header, a format chunk or a chunk body.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panvex/audio/audio_packets.h"
#include "panvex/audio/pcm_wav.h"

namespace brantel {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A chunk with its declared length and the body bytes that follow it (a
// pad byte is added after an odd body).
void PutChunk(Bytes& b, const char* id, std::uint32_t length, std::size_t bodyBytes) {
  b.insert(b.end(), id, id + 4);
  Put32(b, length);
  b.insert(b.end(), bodyBytes + (bodyBytes & 1), 0x5A);
}

// A mono format chunk with the given tag, 16 bits per sample, block 2.
void PutFormat(Bytes& b, std::uint16_t tag, std::uint32_t length = 16) {
  b.insert(b.end(), {'f', 'm', 't', ' '});
  Put32(b, length);
  const std::uint8_t fields[16] = {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8), 1, 0,
                                   0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0};
  b.insert(b.end(), fields, fields + 16);
  b.insert(b.end(), length > 16 ? length - 16 : 0, 0);
}

Bytes Riff(const char* form = "WAVE") {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  b.insert(b.end(), form, form + 4);
  return b;
}

struct WaveCase {
  const char* name;
  // Builds the file for a format tag.
  Bytes (*make)(std::uint16_t tag);
  bool ok;
  std::size_t dataOffset;  // when ok
  std::size_t dataBytes;   // body bytes of the data chunk inside the file
};

const WaveCase kCases[] = {
    {"Canonical",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       PutChunk(b, "data", 8, 8);
       return b;
     },
     true, 44, 8},
    {"OddChunksBeforeAndBetween",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutChunk(b, "LIST", 3, 3);  // padded to 4
       PutFormat(b, tag, 18);
       PutChunk(b, "fact", 4, 4);
       PutChunk(b, "data", 6, 6);
       return b;
     },
     true, 12 + 12 + 26 + 12 + 8, 6},
    {"DataLongerThanTheFile",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       PutChunk(b, "data", 1000, 10);
       return b;
     },
     true, 44, 10},
    {"NoDataChunk",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       return b;
     },
     false, 0, 0},
    {"DataBeforeFormat",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutChunk(b, "data", 4, 4);
       PutFormat(b, tag);
       return b;
     },
     false, 0, 0},
    {"FormatDeclaredShort",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag, 14);
       PutChunk(b, "data", 4, 4);
       return b;
     },
     false, 0, 0},
    {"FormatCutShort",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       b.resize(b.size() - 3);
       return b;
     },
     false, 0, 0},
    {"FormatLongerThanTheFile",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag, 40);
       b.resize(12 + 8 + 20);
       return b;
     },
     false, 0, 0},
    {"ChunkRunsPastTheEnd",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       PutChunk(b, "LIST", 100, 20);
       return b;
     },
     false, 0, 0},
    {"PadByteMissingAtTheEnd",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       PutChunk(b, "LIST", 3, 3);
       b.pop_back();
       PutChunk(b, "data", 4, 4);  // its first byte is taken as the pad byte
       return b;
     },
     false, 0, 0},
    {"ChunkHeaderCutShort",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       b.insert(b.end(), {'d', 'a', 't', 'a', 4, 0, 0});
       return b;
     },
     false, 0, 0},
    {"HeaderOnly", [](std::uint16_t) { return Riff(); }, false, 0, 0},
    {"NotWave",
     [](std::uint16_t tag) {
       Bytes b = Riff("AVI ");
       PutFormat(b, tag);
       PutChunk(b, "data", 8, 8);
       return b;
     },
     false, 0, 0},
    {"CutInsideTheRiffHeader",
     [](std::uint16_t tag) {
       Bytes b = Riff();
       PutFormat(b, tag);
       b.resize(10);
       return b;
     },
     false, 0, 0},
};

class WaveChunks : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveChunks, PcmReader) {
  const Bytes file = GetParam().make(1);
  PcmWav wav;
  ASSERT_EQ(ParsePcmWav(file.data(), file.size(), wav), GetParam().ok);
  if (!GetParam().ok) return;
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sampleRate, 8000);
  EXPECT_EQ(wav.dataOffset, GetParam().dataOffset);
  EXPECT_EQ(wav.dataBytes, GetParam().dataBytes);
}

TEST_P(WaveChunks, AdpcmReader) {
  const Bytes file = GetParam().make(0x11);
  AudioPackets packets;
  ASSERT_EQ(SplitAdpcmWav(file.data(), file.size(), packets), GetParam().ok);
  if (!GetParam().ok) return;
  EXPECT_EQ(packets.channels, 1);
  EXPECT_EQ(packets.sampleRate, 8000);
  EXPECT_EQ(packets.blockAlign, 2);
  ASSERT_EQ(packets.packets.size(), GetParam().dataBytes / 2);
  for (std::size_t i = 0; i < packets.packets.size(); ++i) {
    EXPECT_EQ(packets.packets[i].offset, GetParam().dataOffset + 2 * i);
    EXPECT_EQ(packets.packets[i].size, 2u);
  }
}

// Each reader refuses the other's format tag.
TEST(WaveChunksTag, EachReaderTakesItsOwnFormatOnly) {
  const Bytes adpcm = kCases[0].make(0x11), pcm = kCases[0].make(1);
  PcmWav wav;
  AudioPackets packets;
  EXPECT_FALSE(ParsePcmWav(adpcm.data(), adpcm.size(), wav));
  EXPECT_FALSE(SplitAdpcmWav(pcm.data(), pcm.size(), packets));
}

INSTANTIATE_TEST_SUITE_P(Files, WaveChunks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brantel
