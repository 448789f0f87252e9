// The audio decoders against the ffmpeg command's decode of the same clips
// (reference.md5), and the rules of their codec contexts and buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "fixture_files.h"
#include "panvex/audio/adpcm_decoder.h"
#include "panvex/audio/audio_packets.h"
#include "panvex/audio/av_audio_decoders.h"

namespace brantel {
namespace {

using testing::Md5Hex;
using testing::ReadFixture;
using Bytes = std::vector<unsigned char>;

// Reads audio/reference.md5 once, into a function-local static, on the first call. A clip with no
// entry yields the text "missing", which no hex digest can equal, so that clip's comparison fails
// instead of passing.
std::string Reference(const std::string& clip) {
  static const auto sums = testing::ReadMd5List("audio/reference.md5");
  auto it = sums.find(clip);
  return it == sums.end() ? "missing" : it->second;
}

// Decodes every packet and returns the PCM; -1 results fail the test.
Bytes DecodeAll(IAudioDecoder& decoder, const Bytes& clip, const AudioPackets& packets) {
  Bytes pcm;
  // One 1 MiB output buffer is reused for every packet. outSize is reset to the full size before
  // each call because Decode takes it as the capacity and hands back the number of bytes written.
  std::vector<unsigned char> out(1 << 20);
  for (const auto& p : packets.packets) {
    int outSize = static_cast<int>(out.size());
    // Decode takes a non-const pointer, so the read-only clip bytes are cast. A nonzero result
    // records a failure with the packet's offset, and the loop goes on to the next packet.
    EXPECT_EQ(decoder.Decode(const_cast<unsigned char*>(clip.data() + p.offset), static_cast<long>(p.size),
                             out.data(), outSize),
              0)
        << "packet at " << p.offset;
    // Only the first outSize bytes are appended, so the result is each packet's output joined in
    // packet order.
    pcm.insert(pcm.end(), out.begin(), out.begin() + outSize);
  }
  return pcm;
}

// Picks how Split cuts a clip. The cases table uses Fixed for the raw G.711 and G.726 streams, Wav
// for the ADPCM files, Adts for AAC and Mp3 for MP3.
enum class Framing { Fixed, Wav, Adts, Mp3 };

// packetBytes is read only for Framing::Fixed; the other framings find packet boundaries, and for
// WAV also channels and blockAlign, in the clip itself. A failed split is recorded through
// EXPECT_TRUE and whatever packets holds is still returned; the caller's ASSERT on an empty list
// then stops the test.
AudioPackets Split(const Bytes& clip, Framing framing, std::size_t packetBytes) {
  AudioPackets packets;
  switch (framing) {
    case Framing::Fixed: packets = SplitFixedPackets(clip.size(), packetBytes); break;
    case Framing::Wav: EXPECT_TRUE(SplitAdpcmWav(clip.data(), clip.size(), packets)); break;
    case Framing::Adts: EXPECT_TRUE(SplitAdtsFrames(clip.data(), clip.size(), packets)); break;
    case Framing::Mp3: EXPECT_TRUE(SplitMpegAudioFrames(clip.data(), clip.size(), packets)); break;
  }
  return packets;
}

TEST(AudioDecoders, EveryCodecDecodesAsTheReference) {
  // make receives the split packets so that decoders set up from the container, the two ADPCM
  // cases, can take channels and blockAlign from them; the other makers ignore the argument.
  struct Case {
    const char* clip;
    Framing framing;
    std::size_t packetBytes;
    std::function<std::unique_ptr<IAudioDecoder>(const AudioPackets&)> make;
  };
  // Shared by the decoders that take an AVAUDIO_DECODER_EXTRA. It sets only the channel count,
  // then hands the newly allocated decoder to a unique_ptr that owns it.
  auto withChannels = [](auto* decoder, int channels) {
    AVAUDIO_DECODER_EXTRA extra;
    extra.channels = channels;
    decoder->SetParams(&extra);
    return std::unique_ptr<IAudioDecoder>(decoder);
  };
  const Case cases[] = {
      {"tone.ulaw", Framing::Fixed, 320, [&](const AudioPackets&) { return withChannels(new CG711uDecoder, 1); }},
      {"tone.alaw", Framing::Fixed, 160, [&](const AudioPackets&) { return withChannels(new CG711ADecoder, 1); }},
      {"tone32k.g726", Framing::Fixed, 80,
       [](const AudioPackets&) {
         // G.726 needs a bit rate as well as a channel count. At 32000 bit/s an 80-byte packet
         // holds 640 bits, which is 20 ms of audio at the 8000 Hz the G726 test below expects.
         auto* d = new CG726Decoder;
         G726_DECODER_EXTRA extra;
         extra.channels = 1;
         extra.bitRate = 32000;
         d->SetParams(&extra);
         return std::unique_ptr<IAudioDecoder>(d);
       }},
      {"stereo.adpcm.wav", Framing::Wav, 0,
       [](const AudioPackets& p) {
         // CADPCMDecoder2 takes an ADPCM_DECODER_EXTRA filled from the WAV format chunk, so its
         // channel count and block size come from the file.
         auto* d = new CADPCMDecoder2;
         ADPCM_DECODER_EXTRA extra;
         extra.channels = p.channels;
         extra.blockAlign = p.blockAlign;
         d->SetParams(&extra);
         return std::unique_ptr<IAudioDecoder>(d);
       }},
      {"mono.adpcm.wav", Framing::Wav, 0,
       [](const AudioPackets& p) {
         // CADPCMDecoder takes a bare int32 block alignment passed through void*.
         // AdpcmRejectsTheRecordForm shows that handing it an AUDIO_DECODER_PARAMS record throws
         // instead.
         auto* d = new CADPCMDecoder;
         std::int32_t align = p.blockAlign;
         d->SetParams(static_cast<void*>(&align));
         return std::unique_ptr<IAudioDecoder>(d);
       }},
      {"mono48k.aac", Framing::Adts, 0, [&](const AudioPackets&) { return withChannels(new CAACDecoder, 1); }},
      {"stereo44k.aac", Framing::Adts, 0, [&](const AudioPackets&) { return withChannels(new CAACDecoder, 2); }},
      {"stereo44k.mp3", Framing::Mp3, 0, [&](const AudioPackets&) { return withChannels(new CMP3Decoder, 2); }},
  };
  // SCOPED_TRACE names the clip in any failure. An ASSERT inside this loop ends the whole test,
  // not just the current case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    const Bytes clip = ReadFixture(std::string("audio/") + c.clip);
    ASSERT_FALSE(clip.empty());
    const AudioPackets packets = Split(clip, c.framing, c.packetBytes);
    ASSERT_FALSE(packets.packets.empty());
    auto decoder = c.make(packets);
    const Bytes pcm = DecodeAll(*decoder, clip, packets);
    // The non-empty check comes first so a decoder that writes nothing fails on its own line. A
    // digest failure also prints the byte count.
    EXPECT_GT(pcm.size(), 0u);
    EXPECT_EQ(Md5Hex(pcm.data(), pcm.size()), Reference(c.clip)) << pcm.size() << " bytes";
  }
}

// Exposes the codec context of a decoder for the tests.
template <class Decoder>
class Inspect : public Decoder {
 public:
  // Calls the decoder's AllocateDecoder directly, outside Decode, and keeps the context in
  // opened_. opened_ frees it with avcodec_free_context when Open is called again or the Inspect
  // object is destroyed.
  AVCodecContext* Open() {
    AVCodecContext* context = nullptr;
    this->AllocateDecoder(context);
    opened_.reset(context);
    return context;
  }
  // Reports the decoder's own context through HasContext, separately from any context made by
  // Open. The reopen tests read it after Decode and SetParams.
  bool Opened() const { return this->HasContext(); }

 private:
  // avcodec_free_context takes the address of a pointer, so the deleter passes the address of its
  // by-value copy c.
  struct Free {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
  };
  std::unique_ptr<AVCodecContext, Free> opened_;
};

// With no configuration from the caller, a two-byte configuration is built from the channel count.
// The first byte is the same for one and for two channels; only the second byte changes.
TEST(AudioDecoders, AacDefaultConfigurationFollowsTheChannels) {
  for (int channels : {1, 2}) {
    Inspect<CAACDecoder> decoder;
    AVAUDIO_DECODER_EXTRA extra;
    extra.channels = channels;
    decoder.SetParams(&extra);
    AVCodecContext* context = decoder.Open();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->extradata_size, 2);
    EXPECT_EQ(context->extradata[0], 0x11);
    EXPECT_EQ(context->extradata[1], channels == 1 ? 0x88 : 0x90);
  }
  // Configuration bytes of the caller replace the default.
  Inspect<CAACDecoder> decoder;
  const unsigned char config[2] = {0x12, 0x10};  // 44100 Hz, two channels
  // Only the second byte is checked, because 0x10 differs from both defaults, 0x88 and 0x90.
  decoder.SetDecoderConfiguration(config, 2);
  AVCodecContext* context = decoder.Open();
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(context->extradata_size, 2);
  EXPECT_EQ(context->extradata[1], 0x10);
}

// For each of the four bit rates, the context must open at 8000 Hz and carry the requested value
// in bit_rate unchanged.
TEST(AudioDecoders, G726OpensAt8000HzWithTheBitRate) {
  for (int bitRate : {16000, 24000, 32000, 40000}) {
    Inspect<CG726Decoder> decoder;
    G726_DECODER_EXTRA extra;
    extra.channels = 1;
    extra.bitRate = bitRate;
    decoder.SetParams(&extra);
    AVCodecContext* context = decoder.Open();
    ASSERT_NE(context, nullptr) << bitRate;
    EXPECT_EQ(context->sample_rate, 8000);
    EXPECT_EQ(context->bit_rate, bitRate);
  }
}

// A decode opens the context. SetParams with the same channel count or with null keeps it. A new
// count or new configuration bytes drop it, and the next Decode opens it again.
TEST(AudioDecoders, ContextReopensOnlyWhenSomethingChanged) {
  const Bytes clip = ReadFixture("audio/tone.ulaw");
  Inspect<CG711uDecoder> decoder;
  std::vector<unsigned char> out(4096);
  auto decode = [&] {
    int outSize = static_cast<int>(out.size());
    // Each call decodes the first 160 clip bytes. G.711 turns each byte into one 16-bit sample, so
    // 160 bytes give 320 output bytes whatever the channel count.
    return decoder.Decode(const_cast<unsigned char*>(clip.data()), 160, out.data(), outSize) == 0 ? outSize : -1;
  };
  AVAUDIO_DECODER_EXTRA extra;
  extra.channels = 1;
  decoder.SetParams(&extra);
  EXPECT_EQ(decode(), 320);
  EXPECT_TRUE(decoder.Opened());
  decoder.SetParams(&extra);  // same count: kept
  EXPECT_TRUE(decoder.Opened());
  // The cast picks which SetParams overload receives the null pointer; a null must leave the open
  // context alone.
  decoder.SetParams(static_cast<AUDIO_DECODER_PARAMS*>(nullptr));
  EXPECT_TRUE(decoder.Opened());
  extra.channels = 2;
  decoder.SetParams(&extra);
  EXPECT_FALSE(decoder.Opened());
  EXPECT_EQ(decode(), 320);  // reopened for two channels: 80 samples each
  EXPECT_TRUE(decoder.Opened());
  const unsigned char config[1] = {1};
  // New configuration bytes count as a change even on a G.711 decoder, and the next decode reopens
  // the context with them.
  decoder.SetDecoderConfiguration(config, 1);
  EXPECT_FALSE(decoder.Opened());
  EXPECT_EQ(decode(), 320);
  decoder.SetDecoderConfiguration(config, 1);  // same bytes: kept
  EXPECT_TRUE(decoder.Opened());
}

// 32768 bytes is the largest input accepted, and one byte more returns -1. At the limit, 32768
// G.711 bytes become 65536 PCM bytes, which fit in the 70000-byte buffer.
TEST(AudioDecoders, InputLimitAndCapacity) {
  const Bytes clip = ReadFixture("audio/tone.ulaw");
  Bytes big(32769, 0xFF);
  Inspect<CG711uDecoder> decoder;
  std::vector<unsigned char> out(70000);
  int outSize = static_cast<int>(out.size());
  EXPECT_EQ(decoder.Decode(big.data(), 32769, out.data(), outSize), -1);
  EXPECT_TRUE(decoder.Opened());  // opened before the size was looked at
  outSize = static_cast<int>(out.size());
  EXPECT_EQ(decoder.Decode(big.data(), 32768, out.data(), outSize), 0);
  EXPECT_EQ(outSize, 65536);
  outSize = 0;  // no room: nothing written, still success
  EXPECT_EQ(decoder.Decode(big.data(), 100, out.data(), outSize), 0);
  EXPECT_EQ(outSize, 0);
}

// When one input holds several frames and the output has room for only some of them, only the
// whole steps that fit are written. Here 3000 bytes hold one 2048-byte frame but not two.
TEST(AudioDecoders, StepsThatDoNotFitAreDropped) {
  const Bytes clip = ReadFixture("audio/mono48k.aac");
  AudioPackets packets;
  ASSERT_TRUE(SplitAdtsFrames(clip.data(), clip.size(), packets));
  ASSERT_GE(packets.packets.size(), 3u);
  // Reference: the first three frames decoded one by one.
  CAACDecoder reference;
  Bytes expected;
  std::vector<unsigned char> out(1 << 16);
  for (int i = 0; i < 3; ++i) {
    int outSize = static_cast<int>(out.size());
    ASSERT_EQ(reference.Decode(const_cast<unsigned char*>(clip.data() + packets.packets[i].offset),
                               static_cast<long>(packets.packets[i].size), out.data(), outSize),
              0);
    ASSERT_EQ(outSize, 2048);  // 1024 samples, one channel
    expected.insert(expected.end(), out.begin(), out.begin() + outSize);
  }
  // Frame 0 alone, then frames 1 and 2 in one input with room for one step.
  CAACDecoder decoder;
  int outSize = static_cast<int>(out.size());
  // Frame 0 is decoded first so the call with frames 1 and 2 starts from the same decoder state
  // the reference had. Its output is not checked.
  ASSERT_EQ(decoder.Decode(const_cast<unsigned char*>(clip.data()), static_cast<long>(packets.packets[0].size),
                           out.data(), outSize),
            0);
  // Filled with 0xEE so a byte written for the second step would show up at index 2048.
  std::vector<unsigned char> small(3000, 0xEE);
  outSize = static_cast<int>(small.size());
  const std::size_t twoFrames = packets.packets[1].size + packets.packets[2].size;
  ASSERT_EQ(decoder.Decode(const_cast<unsigned char*>(clip.data() + packets.packets[1].offset),
                           static_cast<long>(twoFrames), small.data(), outSize),
            0);
  ASSERT_EQ(outSize, 2048);
  // Compares against the reference's second frame, bytes 2048 to 4095 of expected.
  EXPECT_TRUE(std::equal(small.begin(), small.begin() + 2048, expected.begin() + 2048));
  EXPECT_EQ(small[2048], 0xEE);  // the second step was not written
}

// Given an AUDIO_DECODER_PARAMS record, this decoder throws a C string. It still reports
// DECODER_AUDIO as its type afterwards.
TEST(AudioDecoders, AdpcmRejectsTheRecordForm) {
  CADPCMDecoder decoder;
  AVAUDIO_DECODER_EXTRA extra;
  extra.channels = 1;
  try {
    decoder.SetParams(static_cast<AUDIO_DECODER_PARAMS*>(&extra));
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "Unsupported function call.");
  }
  EXPECT_EQ(decoder.GetDecoderType(), DECODER_AUDIO);
}

// Four decoders get pseudo-random bytes with no SetParams. Each must return only 0 or -1, report
// no more than the 300000-byte capacity, and leave the guard byte just past it untouched.
TEST(AudioDecoders, DamagedInputNeverOverruns) {
  Bytes noise(4000);
  unsigned seed = 12345;
  // A linear congruential generator with a fixed seed, so every run feeds the same bytes. The
  // shift takes bits from the high half of the state.
  for (auto& b : noise) b = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
  noise[0] = 0xFF;
  noise[1] = 0xF1;  // looks like an ADTS or MPEG header
  std::vector<std::unique_ptr<IAudioDecoder>> decoders;
  decoders.emplace_back(new CAACDecoder);
  decoders.emplace_back(new CMP3Decoder);
  decoders.emplace_back(new CADPCMDecoder2);
  decoders.emplace_back(new CG726Decoder);
  for (auto& decoder : decoders) {
    // 64 spare bytes past the declared capacity, all 0xEE, catch any write beyond outSize.
    std::vector<unsigned char> out(300000 + 64, 0xEE);
    int outSize = 300000;
    const int result = decoder->Decode(noise.data(), static_cast<long>(noise.size()), out.data(), outSize);
    EXPECT_TRUE(result == 0 || result == -1);
    EXPECT_LE(outSize, 300000);
    EXPECT_EQ(out[300000], 0xEE);
  }
}

}  // namespace
}  // namespace brantel
