// brantel resample IN.wav OUT.wav --rate HZ: converts a 16-bit PCM WAV file
// to another sample rate with the library's audio resampler, in blocks of
// 20 ms as a client would feed decoded audio.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command.h"
#include "panvex/audio/audio_resampler.h"
#include "panvex/audio/pcm_wav.h"

namespace {

using brantel::tool::Fail;

constexpr std::size_t kMaxInputBytes = std::size_t{1} << 30;

int RunResample(int argc, char** argv) {
  std::string in, out;
  long rate = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rate" && i + 1 < argc) {
      char* end = nullptr;
      rate = std::strtol(argv[++i], &end, 10);
      if (!end || *end || rate < 1000 || rate > 384000) return Fail("--rate takes 1000 to 384000 Hz");
    } else if (!arg.empty() && arg[0] != '-' && in.empty()) {
      in = arg;
    } else if (!arg.empty() && arg[0] != '-' && out.empty()) {
      out = arg;
    } else {
      return brantel::tool::UsageError("resample");
    }
  }
  if (in.empty() || out.empty() || rate == 0) return brantel::tool::UsageError("resample");

  std::ifstream file(in, std::ios::binary);
  if (!file) return Fail("cannot open " + in);
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kMaxInputBytes) return Fail(in + ": too large");
  }
  brantel::PcmWav wav;
  if (!brantel::ParsePcmWav(bytes.data(), bytes.size(), wav)) return Fail(in + ": not a WAV file of 16-bit PCM");
  if (wav.channels > 8) return Fail(in + ": more than 8 channels");

  const int block = wav.sampleRate / 50 > 0 ? wav.sampleRate / 50 : 1;  // samples per channel
  std::vector<std::uint8_t> pcm;
  try {
    brantel::AudioResamplerPVInternal resampler(wav.sampleRate, static_cast<int>(rate), wav.channels, block);
    const std::size_t frames = wav.dataBytes / 2 / static_cast<std::size_t>(wav.channels);
    std::vector<short> samples(static_cast<std::size_t>(block) * wav.channels);
    for (std::size_t done = 0; done < frames;) {
      const std::size_t n = frames - done < static_cast<std::size_t>(block) ? frames - done : block;
      const std::uint8_t* src = bytes.data() + wav.dataOffset + done * wav.channels * 2;
      for (std::size_t i = 0; i < n * wav.channels; ++i)
        samples[i] = static_cast<short>(src[2 * i] | src[2 * i + 1] << 8);
      short* result = nullptr;
      unsigned count = 0;
      if (resampler.Resample(samples.data(), static_cast<unsigned>(n), result, count) == 0) {
        for (std::size_t i = 0; i < count * static_cast<std::size_t>(wav.channels); ++i) {
          pcm.push_back(static_cast<std::uint8_t>(result[i]));
          pcm.push_back(static_cast<std::uint8_t>(static_cast<unsigned short>(result[i]) >> 8));
        }
      }
      done += n;
    }
  } catch (const char* message) {
    return Fail(std::string(message).substr(0, std::string(message).find('\n')));
  }
  const auto header = brantel::MakePcmWavHeader(static_cast<int>(rate), wav.channels, static_cast<std::uint32_t>(pcm.size()));
  std::ofstream output(out, std::ios::binary);
  output.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  output.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size()));
  if (!output) return Fail("cannot write " + out);
  std::printf("resample: %d Hz -> %ld Hz, %d channel%s, %zu -> %zu samples -> %s\n", wav.sampleRate, rate,
              wav.channels, wav.channels == 1 ? "" : "s", wav.dataBytes / 2 / wav.channels,
              pcm.size() / 2 / wav.channels, out.c_str());
  return 0;
}

}  // namespace

BRANTEL_COMMAND("resample", "resample IN.wav OUT.wav --rate HZ",
                "converts a 16-bit PCM WAV file to another sample rate", RunResample);
