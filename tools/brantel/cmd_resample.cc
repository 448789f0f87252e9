// brantel resample IN.wav OUT.wav --rate HZ: converts a 16-bit PCM WAV file
// to another sample rate with the library's audio resampler, in blocks of
// 20 ms as a client would feed decoded audio.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "panvex/audio/audio_resampler.h"
#include "panvex/audio/pcm_wav.h"
#include "whole_file.h"

namespace {

using brantel::tool::Fail;

// The first two arguments without a leading '-' are IN and OUT, and a third is a usage error;
// --rate is required.
int RunResample(int argc, char** argv) {
  std::string in, out;
  int rate = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rate" && i + 1 < argc) {
      if (!brantel::tool::ParseInt(argv[++i], 1000, 384000, &rate)) return Fail("--rate takes 1000 to 384000 Hz");
    } else if (!arg.empty() && arg[0] != '-' && in.empty()) {
      in = arg;
    } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
      out = arg;
    } else {
      return brantel::tool::UsageError("resample");
    }
  }
  // rate stays 0 only when --rate is missing, since ParseInt accepts nothing below 1000.
  if (in.empty() || out.empty() || rate == 0) return brantel::tool::UsageError("resample");

  std::vector<std::uint8_t> bytes;
  switch (brantel::tool::ReadWholeFile(in, brantel::tool::kMaxFileBytes, &bytes)) {
    case brantel::tool::FileRead::kDone: break;
    case brantel::tool::FileRead::kCannotOpen: return Fail("cannot open " + in);
    case brantel::tool::FileRead::kTooLarge: return Fail(in + ": too large");
    case brantel::tool::FileRead::kCannotRead: return Fail("cannot read " + in);
  }
  brantel::PcmWav wav;
  if (!brantel::ParsePcmWav(bytes.data(), bytes.size(), wav)) return Fail(in + ": not a WAV file of 16-bit PCM");
  // Files with more than 8 channels are refused before the resampler is built.
  if (wav.channels > 8) return Fail(in + ": more than 8 channels");

  // 20 ms of input per block: 48000 Hz gives 960 samples per channel; rates below 50 Hz would give
  // 0 and are raised to 1.
  const int block = wav.sampleRate / 50 > 0 ? wav.sampleRate / 50 : 1;  // samples per channel
  std::vector<std::uint8_t> pcm;
  try {
    brantel::AudioResamplerPVInternal resampler(wav.sampleRate, rate, wav.channels, block);
    // Sample frames hold one 2-byte sample per channel; trailing bytes that do not make a whole
    // frame are ignored.
    const std::size_t frames = wav.dataBytes / 2 / static_cast<std::size_t>(wav.channels);
    std::vector<short> samples(static_cast<std::size_t>(block) * wav.channels);
    for (std::size_t done = 0; done < frames;) {
      // Full blocks except the last, which takes whatever is left.
      const std::size_t n = frames - done < static_cast<std::size_t>(block) ? frames - done : block;
      const std::uint8_t* src = bytes.data() + wav.dataOffset + done * wav.channels * 2;
      for (std::size_t i = 0; i < n * wav.channels; ++i)
        samples[i] = static_cast<short>(src[2 * i] | src[2 * i + 1] << 8);
      short* result = nullptr;
      unsigned count = 0;
      // A nonzero result drops only this block's output; the loop goes on with the next block.
      if (resampler.Resample(samples.data(), static_cast<unsigned>(n), result, count) == 0) {
        for (std::size_t i = 0; i < count * static_cast<std::size_t>(wav.channels); ++i) {
          // Written back little-endian, low byte first.
          pcm.push_back(static_cast<std::uint8_t>(result[i]));
          pcm.push_back(static_cast<std::uint8_t>(static_cast<unsigned short>(result[i]) >> 8));
        }
      }
      done += n;
    }
  } catch (const char* message) {
    // The resampler throws a C string; only its first line is reported.
    return Fail(std::string(message).substr(0, std::string(message).find('\n')));
  }
  // The header follows the resampling because it needs the output data size.
  const auto header = brantel::MakePcmWavHeader(rate, wav.channels, static_cast<std::uint32_t>(pcm.size()));
  std::ofstream output(out, std::ios::binary);
  output.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  output.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
  // The stream's state covers both writes, so a failure in either is reported here.
  if (!output) return Fail("cannot write " + out);
  std::printf("resample: %d Hz -> %d Hz, %d channel%s, %zu -> %zu samples -> %s\n", wav.sampleRate, rate,
              wav.channels, wav.channels == 1 ? "" : "s", wav.dataBytes / 2 / wav.channels,
              pcm.size() / 2 / wav.channels, out.c_str());
  return 0;
}

}  // namespace

BRANTEL_COMMAND("resample", "resample IN.wav OUT.wav --rate HZ",
                "converts a 16-bit PCM WAV file to another sample rate", RunResample);
