// Cutting stored audio into packets: what the fixtures hold, and that
// truncated or damaged files never yield a packet beyond their end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_files.h"
#include "panvex/audio/audio_packets.h"
#include "panvex/audio/pcm_wav.h"

namespace brantel {
namespace {

using Splitter = bool (*)(const std::uint8_t*, std::size_t, AudioPackets&);

// One fixture, the splitter that reads it, and the sample rate and channel count that splitter
// must report.
struct Clip {
  const char* name;
  Splitter split;
  int rate;
  int channels;
};

const Clip kClips[] = {
    {"stereo.adpcm.wav", SplitAdpcmWav, 16000, 2},
    {"mono48k.aac", SplitAdtsFrames, 48000, 1},
    {"stereo44k.aac", SplitAdtsFrames, 44100, 2},
    {"stereo44k.mp3", SplitMpegAudioFrames, 44100, 2},
};

// Packets must come in file order without overlapping, and the last must end exactly at the end of
// the file. Gaps between packets are allowed, such as the WAV header before the first block, but
// trailing bytes fail.
TEST(AudioPackets, FixturesSplitIntoWholePackets) {
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    const auto bytes = testing::ReadFixture(std::string("audio/") + c.name);
    AudioPackets packets;
    ASSERT_TRUE(c.split(bytes.data(), bytes.size(), packets));
    EXPECT_EQ(packets.sampleRate, c.rate);
    EXPECT_EQ(packets.channels, c.channels);
    std::size_t end = 0;
    for (const auto& p : packets.packets) {
      EXPECT_GE(p.offset, end);  // in order, not overlapping
      end = p.offset + p.size;
    }
    EXPECT_EQ(end, bytes.size());  // nothing left over at the end
  }
}

TEST(AudioPackets, TruncatedAndDamagedFilesStayInBounds) {
  for (const Clip& c : kClips) {
    SCOPED_TRACE(c.name);
    const auto bytes = testing::ReadFixture(std::string("audio/") + c.name);
    // Every 37th prefix length is tried, starting with the empty file. Every 101st byte from
    // offset 3 is flipped with 0xA5. The splitter's return value is ignored; only packet bounds
    // are checked.
    for (std::size_t length = 0; length < bytes.size(); length += 37) {
      std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
      for (std::size_t i = 3; i < cut.size(); i += 101) cut[i] ^= 0xA5;
      AudioPackets packets;
      c.split(cut.data(), cut.size(), packets);
      for (const auto& p : packets.packets) ASSERT_LE(p.offset + p.size, cut.size()) << "length " << length;
    }
  }
}

TEST(AudioPackets, FixedPiecesAndWavHeaderRoundTrip) {
  // 1000 bytes in 320-byte pieces gives three full pieces and a 40-byte last piece at offset 960.
  // A piece size of zero yields no pieces.
  const AudioPackets pieces = SplitFixedPackets(1000, 320);
  ASSERT_EQ(pieces.packets.size(), 4u);
  EXPECT_EQ(pieces.packets[3].offset, 960u);
  EXPECT_EQ(pieces.packets[3].size, 40u);
  EXPECT_TRUE(SplitFixedPackets(1000, 0).packets.empty());

  auto wav = MakePcmWavHeader(22050, 2, 400);
  ASSERT_EQ(wav.size(), 44u);
  // A stereo 16-bit frame is 4 bytes, so 398 data bytes hold 99 whole frames, or 396 bytes. The
  // last 2 bytes are not counted.
  wav.resize(44 + 398);  // the last sample frame is cut short
  PcmWav parsed;
  ASSERT_TRUE(ParsePcmWav(wav.data(), wav.size(), parsed));
  EXPECT_EQ(parsed.sampleRate, 22050);
  EXPECT_EQ(parsed.channels, 2);
  EXPECT_EQ(parsed.dataOffset, 44u);
  EXPECT_EQ(parsed.dataBytes, 396u);  // whole frames inside the file only
  // 30 bytes is shorter than the 44-byte header, so parsing fails.
  EXPECT_FALSE(ParsePcmWav(wav.data(), 30, parsed));
}

}  // namespace
}  // namespace brantel
