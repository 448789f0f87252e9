// brantel decode FILE --type TYPE [-o OUT] [--planar] [options]: decodes a
// compressed picture or audio clip with the library's decoders.
//
// Types and how the input file is read:
//   jpeg2000  one JP2 picture (three components, 4:2:2) -> OUT.png (RGB) or
//             OUT.yuv (packed U Y V Y, or planar I420 with --planar)
//   g711u, g711a  raw G.711 bytes, cut into packets of --packet bytes
//             (default 320), --rate (8000) and --channels (1) -> OUT.wav
//   g726      raw G.726 (big-endian packing) at --bitrate (32000) bit/s,
//             8000 Hz, cut into 20 ms packets -> OUT.wav
//   adpcm     a WAV file of IMA ADPCM, one packet per block -> OUT.wav
//   aac       ADTS frames, one packet each -> OUT.wav
//   mp3       MPEG audio layer III frames, one packet each -> OUT.wav
//   wavelet   one wavelet image; strata: a Strata stream file (--frames N,
//             --ntsc, --width 720|360|176|88) -> OUT.png (first picture),
//             OUT.y4m or - (Y4M on standard output); see decode_wavelet.h
//   h264, mpeg4, mjpeg, wm9, h263  a container or elementary stream,
//             demuxed with libavformat frame by frame (--frames N) -> OUT.y4m
//             or - (Y4M on standard output); see decode_video.h
// Without -o the input is decoded and described only. One line on stdout
// says what was decoded.
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "decode_video.h"
#include "decode_wavelet.h"
#include "panvex/audio/adpcm_decoder.h"
#include "panvex/audio/audio_packets.h"
#include "panvex/audio/av_audio_decoders.h"
#include "panvex/audio/pcm_wav.h"
#include "panvex/jpeg2000_decoder.h"
#include "picture_io.h"
#include "whole_file.h"

namespace {

using brantel::tool::EndsWith;
using brantel::tool::Fail;
using brantel::tool::FileRead;
using brantel::tool::ParseInt;
using brantel::tool::ReadWholeFile;
using Bytes = std::vector<unsigned char>;

// Inputs larger than this are refused rather than read into memory.
constexpr std::size_t kMaxInputBytes = std::size_t{256} << 20;

// Defaults apply when the flag is absent. frames and width stay 0 unless given, since RunDecode
// only stores parsed values from 1 upward.
struct Options {
  std::string input;
  std::string output;
  bool planar = false;
  int packetBytes = 320;
  int rate = 8000;
  int channels = 1;
  int bitRate = 32000;
  int frames = 0;
  bool ntsc = false;
  int width = 0;
};

// Maps each ReadWholeFile outcome to a one-line message for Fail. Only kDone returns true.
bool ReadInput(const std::string& path, Bytes& bytes, std::string& error) {
  switch (ReadWholeFile(path, kMaxInputBytes, &bytes)) {
    case FileRead::kDone: return true;
    case FileRead::kCannotOpen: error = "cannot open " + path; break;
    case FileRead::kTooLarge: error = path + ": too large or unreadable"; break;
    case FileRead::kCannotRead: error = "cannot read " + path; break;
  }
  return false;
}

// Writes the parts back to back into one file. The stream state after the last write reflects a
// failure in any earlier part or in opening the file.
bool WriteOutput(const std::string& path, const std::vector<const Bytes*>& parts) {
  std::ofstream out(path, std::ios::binary);
  for (const Bytes* part : parts) out.write(reinterpret_cast<const char*>(part->data()), static_cast<std::streamsize>(part->size()));
  return static_cast<bool>(out);
}

// ---- JPEG 2000 -------------------------------------------------------------

int DecodeJpeg2000(const Options& o, Bytes& input) {
  // The suffix check applies only when -o is given and is case-sensitive. Without -o the picture
  // is decoded and only described.
  if (!o.output.empty() && !EndsWith(o.output, ".png") && !EndsWith(o.output, ".yuv"))
    return Fail("jpeg2000 output must be a .png or .yuv file");
  brantel::CJpeg2000Decoder decoder;
  std::uint32_t width = 0, height = 0;
  // The decoder fills width and height through these pointers, so they are valid only after a
  // decode call.
  brantel::JPEG2000_DECODER_EXTRA extra{&width, &height};
  decoder.SetParams(false, &extra);
  const long size = static_cast<long>(input.size());

  Bytes picture;
  const char* layout;
  if (o.planar) {
    unsigned char* planes[6];
    int sizes[6];
    unsigned long strides[6];
    // Failure is either a nonzero return or a null first plane. Only planes 0 to 2 and strides 0
    // and 1 are used afterwards.
    if (decoder.DecodePlanar(input.data(), size, nullptr, 0, planes, sizes, strides) != 0 || !planes[0])
      return Fail(o.input + ": not a decodable JPEG 2000 picture of three components");
    layout = "planar 4:2:0";
    if (EndsWith(o.output, ".png")) {
      // Back to U Y V Y for the picture file, each chroma row used twice.
      picture.resize(static_cast<std::size_t>(width) * height * 2);
      for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
          unsigned char* px = &picture[(static_cast<std::size_t>(y) * width + x) * 2];
          const std::size_t c = static_cast<std::size_t>(y / 2) * strides[1] + x / 2;
          if (x % 2 == 0) px[0] = planes[1][c];
          else px[0] = planes[2][c];
          px[1] = planes[0][static_cast<std::size_t>(y) * strides[0] + x];
        }
    } else {
      // For .yuv the three planes are appended in order 0, 1, 2, each with the byte count the
      // decoder reported.
      for (int p = 0; p < 3; ++p) picture.insert(picture.end(), planes[p], planes[p] + sizes[p]);
    }
  } else {
    // Decode receives the buffer's capacity in outSize and gives back the bytes it wrote. The
    // buffer is then trimmed to that count.
    picture.resize(std::size_t{brantel::CImgAutoBuffer::DIM_MAX_SINGLEPLANE});
    int outSize = static_cast<int>(picture.size());
    unsigned long secondField = 0;
    if (decoder.Decode(input.data(), size, picture.data(), outSize, secondField) != 0 || outSize == 0)
      return Fail(o.input + ": not a decodable JPEG 2000 picture of three 4:2:2 components");
    picture.resize(static_cast<std::size_t>(outSize));
    layout = "packed 4:2:2";
  }
  // The line is printed before the output is written, so it appears even when the write then
  // fails.
  std::printf("jpeg2000: %u x %u, %s, %zu bytes%s%s\n", width, height, layout, picture.size(),
              o.output.empty() ? "" : " -> ", o.output.c_str());
  if (o.output.empty()) return 0;
  // Both the planar and packed branches leave U Y V Y bytes in picture, which is what the PNG
  // writer takes.
  if (EndsWith(o.output, ".png")) {
    std::string error;
    if (!brantel::tool::WriteUyvyAsPng(o.output, picture.data(), static_cast<int>(width), static_cast<int>(height),
                                       &error))
      return Fail(error);
    return 0;
  }
  return WriteOutput(o.output, {&picture}) ? 0 : Fail("cannot write " + o.output);
}

// ---- Audio -----------------------------------------------------------------

struct AudioSetup {
  // The packets give offsets and sizes into the input bytes along with the clip's rate, channel
  // count and, for ADPCM, block alignment. The decoder is built to match them.
  brantel::AudioPackets packets;
  std::unique_ptr<brantel::IAudioDecoder> decoder;
};

// Only the channel count is set in the parameters handed to the decoder.
template <class Decoder>
std::unique_ptr<brantel::IAudioDecoder> WithChannels(int channels) {
  auto decoder = std::make_unique<Decoder>();
  brantel::AVAUDIO_DECODER_EXTRA extra;
  extra.channels = channels;
  decoder->SetParams(&extra);
  return decoder;
}

// The packet size, rate and channel count all come from the command line, since raw G.711 carries
// none of them.
bool SetUpG711u(const Options& o, const Bytes& in, AudioSetup& s) {
  s.packets = brantel::SplitFixedPackets(in.size(), static_cast<std::size_t>(o.packetBytes));
  s.packets.sampleRate = o.rate;
  s.packets.channels = o.channels;
  s.decoder = WithChannels<brantel::CG711uDecoder>(o.channels);
  return true;
}

// Reuses the G.711 mu-law setup for packets, rate and channels, then replaces its decoder with the
// A-law one.
bool SetUpG711a(const Options& o, const Bytes& in, AudioSetup& s) {
  SetUpG711u(o, in, s);
  s.decoder = WithChannels<brantel::CG711ADecoder>(o.channels);
  return true;
}

bool SetUpG726(const Options& o, const Bytes& in, AudioSetup& s) {
  constexpr int kRate = 8000;
  // 20 ms of samples; whole bytes for every code size (2 to 5 bits).
  s.packets = brantel::SplitFixedPackets(in.size(), static_cast<std::size_t>(o.bitRate / kRate * 160 / 8));
  s.packets.sampleRate = kRate;
  s.packets.channels = 1;
  auto decoder = std::make_unique<brantel::CG726Decoder>();
  brantel::G726_DECODER_EXTRA extra;
  extra.channels = 1;
  extra.bitRate = o.bitRate;
  decoder->SetParams(&extra);
  s.decoder = std::move(decoder);
  return true;
}

// Packets, rate, channel count and block alignment all come from the WAV file. The setup fails if
// SplitAdpcmWav rejects the input.
bool SetUpAdpcm(const Options&, const Bytes& in, AudioSetup& s) {
  if (!brantel::SplitAdpcmWav(in.data(), in.size(), s.packets)) return false;
  auto decoder = std::make_unique<brantel::CADPCMDecoder2>();
  brantel::ADPCM_DECODER_EXTRA extra;
  extra.channels = s.packets.channels;
  extra.blockAlign = s.packets.blockAlign;
  decoder->SetParams(&extra);
  s.decoder = std::move(decoder);
  return true;
}

bool SetUpAac(const Options&, const Bytes& in, AudioSetup& s) {
  if (!brantel::SplitAdtsFrames(in.data(), in.size(), s.packets)) return false;
  // The decoder is given 1 channel when the parsed count is not positive, though such a clip is
  // still refused by DecodeAudio's rate and channel check.
  s.decoder = WithChannels<brantel::CAACDecoder>(s.packets.channels > 0 ? s.packets.channels : 1);
  return true;
}

bool SetUpMp3(const Options&, const Bytes& in, AudioSetup& s) {
  if (!brantel::SplitMpegAudioFrames(in.data(), in.size(), s.packets)) return false;
  s.decoder = WithChannels<brantel::CMP3Decoder>(s.packets.channels);
  return true;
}

// Runs the setUp function, checks that packets and a rate and channel count exist, then decodes
// each packet and concatenates the PCM. A WAV is written only with -o.
int DecodeAudio(const char* type, bool (*setUp)(const Options&, const Bytes&, AudioSetup&), const Options& o,
                Bytes& input) {
  if (!o.output.empty() && !EndsWith(o.output, ".wav")) return Fail("audio output must be a .wav file");
  AudioSetup s;
  if (!setUp(o, input, s) || s.packets.packets.empty())
    return Fail(o.input + ": no " + type + " packets found");
  if (s.packets.sampleRate <= 0 || s.packets.channels <= 0) return Fail(o.input + ": unknown rate or channel count");
  Bytes pcm;
  // A 1 MiB scratch buffer is reused for every packet. outSize passes its capacity in and the
  // decoded byte count out.
  Bytes out(1 << 20);
  std::size_t failed = 0;
  for (const auto& p : s.packets.packets) {
    int outSize = static_cast<int>(out.size());
    // A packet that fails is counted and skipped, so its audio is simply missing from the joined
    // output.
    if (s.decoder->Decode(input.data() + p.offset, static_cast<long>(p.size), out.data(), outSize) != 0) {
      ++failed;
      continue;
    }
    pcm.insert(pcm.end(), out.begin(), out.begin() + outSize);
  }
  // The run fails only when every packet failed; partial failures are reported in the summary
  // line.
  if (failed == s.packets.packets.size()) return Fail(o.input + ": no packet could be decoded as " + type);
  // Counts 2 bytes per sample per channel: 32,000 PCM bytes in stereo give 8,000 samples.
  const std::size_t samples = pcm.size() / 2 / static_cast<std::size_t>(s.packets.channels);
  std::printf("%s: %zu packets (%zu failed), %d Hz, %d channel%s, %zu samples%s%s\n", type,
              s.packets.packets.size(), failed, s.packets.sampleRate, s.packets.channels,
              s.packets.channels == 1 ? "" : "s", samples, o.output.empty() ? "" : " -> ", o.output.c_str());
  if (o.output.empty()) return 0;
  // The header gives the PCM byte count as 32-bit, and the PCM follows it in the same file.
  const Bytes header = brantel::MakePcmWavHeader(s.packets.sampleRate, s.packets.channels,
                                                 static_cast<std::uint32_t>(pcm.size()));
  return WriteOutput(o.output, {&header, &pcm}) ? 0 : Fail("cannot write " + o.output);
}

// ---- Dispatch --------------------------------------------------------------

using Decode = std::function<int(const Options&, Bytes&)>;

struct DecodeType {
  const char* name;
  Decode run;
};

// The table is built once, on the first call. Its order is also the order of the names in the
// unknown-type message.
const std::vector<DecodeType>& DecodeTypes() {
  static const std::vector<DecodeType> types = {
      {"jpeg2000", DecodeJpeg2000},
      {"g711u", [](const Options& o, Bytes& in) { return DecodeAudio("g711u", SetUpG711u, o, in); }},
      {"g711a", [](const Options& o, Bytes& in) { return DecodeAudio("g711a", SetUpG711a, o, in); }},
      {"g726", [](const Options& o, Bytes& in) { return DecodeAudio("g726", SetUpG726, o, in); }},
      {"adpcm", [](const Options& o, Bytes& in) { return DecodeAudio("adpcm", SetUpAdpcm, o, in); }},
      {"aac", [](const Options& o, Bytes& in) { return DecodeAudio("aac", SetUpAac, o, in); }},
      {"mp3", [](const Options& o, Bytes& in) { return DecodeAudio("mp3", SetUpMp3, o, in); }},
      {"wavelet",
       [](const Options& o, Bytes& in) {
         // Wavelet decoding uses the bytes RunDecode already read. The strata and video entries
         // get only the path and ignore those bytes.
         return brantel::tool::DecodeWaveletImage({o.input, o.output, o.frames, o.ntsc, o.width}, in);
       }},
      {"strata",
       [](const Options& o, Bytes&) {
         return brantel::tool::DecodeStrataStream({o.input, o.output, o.frames, o.ntsc, o.width});
       }},
      {"h264", [](const Options& o, Bytes&) { return brantel::tool::DecodeVideo("h264", o.input, o.output, o.frames); }},
      {"mpeg4", [](const Options& o, Bytes&) { return brantel::tool::DecodeVideo("mpeg4", o.input, o.output, o.frames); }},
      {"mjpeg", [](const Options& o, Bytes&) { return brantel::tool::DecodeVideo("mjpeg", o.input, o.output, o.frames); }},
      {"wm9", [](const Options& o, Bytes&) { return brantel::tool::DecodeVideo("wm9", o.input, o.output, o.frames); }},
      {"h263", [](const Options& o, Bytes&) { return brantel::tool::DecodeVideo("h263", o.input, o.output, o.frames); }},
  };
  return types;
}

// A flag that takes a value matches only when a following argument exists; otherwise it falls
// through to the usage error. The first argument not starting with '-' is the input, a second such
// argument is a usage error, and "-" cannot be the input.
int RunDecode(int argc, char** argv) {
  Options o;
  std::string type;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--type" && hasValue) type = argv[++i];
    else if (arg == "-o" && hasValue) o.output = argv[++i];
    else if (arg == "--planar") o.planar = true;
    else if (arg == "--frames" && hasValue) {
      if (!ParseInt(argv[++i], 1, 1 << 30, &o.frames)) return Fail("--frames takes a count of pictures");
    } else if (arg == "--width" && hasValue) {
      if (!ParseInt(argv[++i], 1, 720, &o.width)) return Fail("--width takes 720, 360, 176 or 88");
    } else if (arg == "--ntsc") o.ntsc = true;
    else if (arg == "--packet" && hasValue) {
      if (!ParseInt(argv[++i], 1, 32768, &o.packetBytes)) return Fail("--packet takes 1 to 32768 bytes");
    } else if (arg == "--rate" && hasValue) {
      if (!ParseInt(argv[++i], 1, 384000, &o.rate)) return Fail("--rate takes a sample rate in Hz");
    } else if (arg == "--channels" && hasValue) {
      if (!ParseInt(argv[++i], 1, 8, &o.channels)) return Fail("--channels takes 1 to 8");
    } else if (arg == "--bitrate" && hasValue) {
      // The range plus the multiple-of-8000 test leaves exactly 16000, 24000, 32000 and 40000.
      if (!ParseInt(argv[++i], 16000, 40000, &o.bitRate) || o.bitRate % 8000 != 0)
        return Fail("--bitrate takes 16000, 24000, 32000 or 40000");
    } else if (!arg.empty() && arg[0] != '-' && o.input.empty()) o.input = arg;
    else return brantel::tool::UsageError("decode");
  }
  // Both the input and --type are required, whatever else was given.
  if (o.input.empty() || type.empty()) return brantel::tool::UsageError("decode");
  // The input is read only once the type matches, so an unknown type is reported without touching
  // the file.
  for (const DecodeType& t : DecodeTypes()) {
    if (type != t.name) continue;
    Bytes input;
    std::string error;
    if (!ReadInput(o.input, input, error)) return Fail(error);
    return t.run(o, input);
  }
  std::string known;
  for (const DecodeType& t : DecodeTypes()) known += std::string(known.empty() ? "" : ", ") + t.name;
  return Fail("unknown type '" + type + "' (known: " + known + ")");
}

}  // namespace

BRANTEL_COMMAND("decode", "decode FILE --type TYPE [-o OUT] [--planar] [--packet N] [--rate HZ] [--channels N] [--bitrate BPS] [--frames N] [--ntsc] [--width W]",
                "decodes a JPEG 2000 picture (.png/.yuv) or an audio clip (.wav); types: jpeg2000, g711u, g711a, "
                "g726, adpcm, aac, mp3, wavelet, strata (.png/.y4m/-), h264, mpeg4, mjpeg, wm9, h263 (.y4m/-)",
                RunDecode);
