// Recognising formats from their first bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panvex/stream_format.h"

namespace brantel {
namespace {

// Narrows each int to a byte, then zero-pads to padTo bytes; a longer input is left as is. For
// example, Bytes({1, 2}, 4) gives 1 2 0 0.
std::vector<unsigned char> Bytes(std::initializer_list<int> values, std::size_t padTo = 0) {
  std::vector<unsigned char> out(values.begin(), values.end());
  if (out.size() < padTo) out.resize(padTo, 0);
  return out;
}

// Text with embedded zero bytes, without the terminator.
template <std::size_t N>
std::vector<unsigned char> Text(const char (&text)[N], std::size_t padTo = 0) {
  // N counts the literal's terminator, so N - 1 bytes are kept. Embedded zero bytes survive
  // because the length comes from the array type, not from a scan for zero. For example, "hello
  // world\n" has N = 13 and yields 12 bytes.
  std::vector<unsigned char> out(text, text + N - 1);
  if (out.size() < padTo) out.resize(padTo, 0);
  return out;
}

// Holds one probe expectation: a name for the trace, the input, and the kind the input must be
// reported as.
struct ProbeCase {
  const char* name;
  std::vector<unsigned char> bytes;
  StreamKind kind;
  const char* description;  // a part of the description, or null
};

TEST(StreamFormat, RecognisesKnownFormats) {
  // Near misses of recognised headers sit beside them and must come back Unknown: a wrong version,
  // two marker words, a quality out of range, an input one byte short, or a start code with
  // nothing after it.
  const ProbeCase cases[] = {
      {"wavelet image", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40}, 20), StreamKind::WaveletImage,
       "wavelet image (field flag 0x40, version 0)"},
      {"wavelet flag 0x41", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x41}, 24), StreamKind::WaveletImage, "0x41"},
      {"wavelet truncated", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40}), StreamKind::WaveletImage, "truncated"},
      {"wavelet bad version", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0x40}, 20), StreamKind::Unknown, nullptr},
      {"two marker words", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 20), StreamKind::Unknown, nullptr},
      {"Strata key frame", Bytes({3, 0, 0x13, 0, 0, 0, 0, 0x40}, 24), StreamKind::StrataFrame,
       "Strata key frame (quality 3, width 720, with quantisers, 0 frames since the key frame)"},
      {"Strata delta frame", Bytes({6, 0, 0x04, 0, 0, 0, 0, 0x41, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}),
       StreamKind::StrataFrame, "Strata delta frame (quality 6, width 360, 5 frames since the key frame)"},
      {"Strata luma only", Bytes({1, 0, 0x4A, 0, 0, 0, 0, 0x40}, 20), StreamKind::StrataFrame, "luma only"},
      {"Strata quality 7", Bytes({7, 0, 0x12, 0, 0, 0, 0, 0x40}, 20), StreamKind::Unknown, nullptr},
      {"Strata too short", Bytes({3, 0, 0x12, 0, 0, 0, 0, 0x40}, 19), StreamKind::Unknown, nullptr},
      {"PNG", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0, 0, 0, 0,
                     48}),
       StreamKind::Png, "PNG image 256 x 48"},
      {"JPEG", Bytes({0xFF, 0xD8, 0xFF, 0xE0}), StreamKind::Jpeg, "JPEG image"},
      {"J2K", Bytes({0xFF, 0x4F, 0xFF, 0x51, 0, 0x29, 0, 0, 0, 0, 0, 64, 0, 0, 0, 32}), StreamKind::Jpeg2000Codestream,
       "64 x 32"},
      {"JP2", Bytes({0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A}), StreamKind::Jp2, "JP2"},
      {"BMP", Bytes({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 64, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF,
                     1, 0, 24, 0}),
       StreamKind::Bmp, "BMP image 64 x -16, 24 bits per pixel"},
      {"AVI", Text("RIFF\x10\0\0\0AVI LIST", 16), StreamKind::Avi, "AVI"},
      {"WAV", Text("RIFF\x10\0\0\0WAVEfmt ", 16), StreamKind::Wav, "WAV"},
      {"other RIFF", Text("RIFF\x10\0\0\0WEBP", 12), StreamKind::Riff, "RIFF"},
      {"Y4M", Text("YUV4MPEG2 W352 H288\n"), StreamKind::Y4m, "YUV4MPEG2"},
      {"H.264 SPS", Bytes({0, 0, 0, 1, 0x67, 0x42}), StreamKind::H264AnnexB, "sequence parameter set"},
      {"H.264 short start code", Bytes({0, 0, 1, 0x65, 0x88}), StreamKind::H264AnnexB, "IDR slice"},
      {"H.264 delimiter", Bytes({0, 0, 0, 1, 0x09, 0xF0}), StreamKind::H264AnnexB, "access unit delimiter"},
      {"MPEG-4 VOS", Bytes({0, 0, 1, 0xB0, 0x01}), StreamKind::Mpeg4Visual, "visual object sequence"},
      {"MPEG-4 VOL", Bytes({0, 0, 1, 0x20, 0x00}), StreamKind::Mpeg4Visual, "video object layer"},
      {"MPEG-4 VOP", Bytes({0, 0, 1, 0xB6, 0x10}), StreamKind::Mpeg4Visual, "VOP"},
      {"H.263", Bytes({0, 0, 0x80, 0x02, 0x08}), StreamKind::H263, "H.263"},
      {"start code cut short", Bytes({0, 0, 0, 1}), StreamKind::Unknown, nullptr},
      {"text", Text("hello world\n"), StreamKind::Unknown, "not a known format"},
      {"one byte", Bytes({0xFF}), StreamKind::Unknown, nullptr},
  };
  // SCOPED_TRACE tags each failure with the case name, since all cases run inside one test.
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StreamFormat format = ProbeStreamFormat(c.bytes.data(), c.bytes.size());
    // On a kind mismatch, the description is printed to show what the prober took the bytes for.
    EXPECT_EQ(format.kind, c.kind) << format.description;
    // Only a substring is checked, so a description may carry more detail than the case states.
    if (c.description) {
      EXPECT_NE(format.description.find(c.description), std::string::npos) << format.description;
    }
  }
}

TEST(StreamFormat, EmptyInput) {
  // Zero length gives Empty whether the pointer is null or points at a byte, so the length alone
  // decides.
  EXPECT_EQ(ProbeStreamFormat(nullptr, 0).kind, StreamKind::Empty);
  const unsigned char byte = 0;
  EXPECT_EQ(ProbeStreamFormat(&byte, 0).kind, StreamKind::Empty);
}

// Every prefix of every recognised header is read within its length (the
// sanitizer build catches a read past it).
TEST(StreamFormat, PrefixesAreReadWithinTheirLength) {
  // Short headers are zero-padded to the length their parse reads, e.g. BMP to 30 bytes.
  const std::vector<unsigned char> headers[] = {
      Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0, 0, 0, 0, 48}),
      Bytes({'B', 'M'}, 30), Bytes({0xFF, 0x4F, 0xFF, 0x51}, 16), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40}, 20),
      Bytes({3, 0, 0x13, 0, 0, 0, 0, 0x40}, 20), Bytes({0, 0, 0, 1, 0x67})};
  // Each n from 1 to the full length gives one truncated input, so every length the parse could
  // stop at is probed.
  for (const auto& header : headers)
    for (std::size_t n = 1; n <= header.size(); ++n) {
      std::vector<unsigned char> prefix(header.begin(), header.begin() + n);
      // Asks the vector to drop spare capacity, so the allocation ends at byte n and a read past
      // it leaves the buffer where the sanitizer sees it.
      prefix.shrink_to_fit();
      (void)ProbeStreamFormat(prefix.data(), prefix.size());
    }
}

}  // namespace
}  // namespace brantel
