/*
 * Guesses the format of a byte buffer from its first bytes and returns a kind with a readable
 * description. ProbeStreamFormat tries, in order, container and image signatures, the wavelet
 * image header, start-code streams (H.263, H.264 Annex B, MPEG-4 visual) and the Strata frame
 * header. The first probe that matches fills the result, and the loose Strata test comes last.
 * Every read goes through Bytes, which treats positions past the end as absent.
 */
#include "panvex/stream_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/byte_reader.h"

namespace brantel {

namespace {

// A bounded view of the probed bytes: every read is checked against the
// length the caller gave.
class Bytes {
 public:
  Bytes(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
  std::size_t size() const { return m_size; }
  // callers pass offset plus length as count, so a field is present only when its last byte lies
  // inside the buffer.
  bool Has(std::size_t count) const { return m_size >= count; }
  // Out-of-range positions read as 0, so a test for a zero byte needs a Has guard first, as
  // ProbeWavelet's version check has through Has(8).
  unsigned At(std::size_t i) const { return i < m_size ? m_data[i] : 0; }
  bool StartsWith(const char* magic, std::size_t length, std::size_t offset = 0) const {
    return Has(offset + length) && std::memcmp(m_data + offset, magic, length) == 0;
  }
  // Little-endian fields; 0 when they do not lie inside the bytes.
  std::uint32_t Le16(std::size_t i) const { return Has(i + 2) ? LoadLe16(m_data + i) : 0; }
  std::uint32_t Le32(std::size_t i) const { return Has(i + 4) ? LoadLe32(m_data + i) : 0; }
  // Missing bytes read as 0 instead of failing, so callers check Has first; the bytes 00 00 02 D0
  // give 720.
  std::uint32_t Be32(std::size_t i) const { return At(i) << 24 | At(i + 1) << 16 | At(i + 2) << 8 | At(i + 3); }

 private:
  const unsigned char* m_data;
  std::size_t m_size;
};

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[256];
  // A description longer than 255 characters is cut short by snprintf.
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

bool IsEngineFieldFlag(unsigned flag) { return flag == 0x40 || flag == 0x41; }

// Wavelet image: marker word 0xFFFFFFFF, then the header words whose bytes
// are stored reversed: byte 7 the field flag (0x40 or 0x41), byte 6 the
// version (0).
bool ProbeWavelet(const Bytes& b, StreamFormat& out) {
  // Needs the 0xFFFFFFFF marker word followed by a word that is not itself a marker.
  if (!b.Has(8) || b.Le32(0) != 0xFFFFFFFFu || b.Le32(4) == 0xFFFFFFFFu) return false;
  if (!IsEngineFieldFlag(b.At(7)) || b.At(6) != 0) return false;
  out.kind = StreamKind::WaveletImage;
  out.description = Format("wavelet image (field flag 0x%02X, version 0)", b.At(7));
  // A short or oddly sized buffer is still reported as a wavelet image; only the description notes
  // the problem.
  if (!b.Has(20)) out.description += ", truncated: the header is 20 bytes";
  else if (b.size() % 4 != 0) out.description += ", length not a multiple of 4";
  return true;
}

// Strata frame: u16 quality 1 to 6, u16 flags, bytes 4 to 15 copied from the
// wavelet header (so byte 7 is the field flag and byte 6 the version), u32
// frames since the key frame.
bool ProbeStrata(const Bytes& b, StreamFormat& out) {
  if (!b.Has(20)) return false;
  const unsigned quality = b.Le16(0), flags = b.Le16(2);
  if (quality < 1 || quality > 6 || !IsEngineFieldFlag(b.At(7)) || b.At(6) != 0) return false;
  const char* width = "no valid width";
  // Bits 2 to 4 (mask 0x1C) select the width, and any other combination, including more than one
  // bit set, is "no valid width". For example, flags 0x0A gives 0x08, width 176, and bit 0x02
  // marks it as a key frame.
  switch (flags & 0x1C) {
    case 0x04: width = "width 360"; break;
    case 0x08: width = "width 176"; break;
    case 0x10: width = "width 720"; break;
  }
  out.kind = StreamKind::StrataFrame;
  // Bit 0x02 selects key or delta, 0x40 luma only, and 0x01 quantisers present; the little-endian
  // count at byte 16 ends the text.
  out.description = Format("Strata %s frame (quality %u, %s%s%s, %u frames since the key frame)",
                           (flags & 0x02) ? "key" : "delta", quality, width, (flags & 0x40) ? ", luma only" : "",
                           (flags & 0x01) ? ", with quantisers" : "", b.Le32(16));
  return true;
}

const char* H264UnitName(unsigned type) {
  switch (type) {
    case 1: return "coded slice";
    case 5: return "IDR slice";
    case 6: return "SEI";
    case 7: return "sequence parameter set";
    case 8: return "picture parameter set";
    case 9: return "access unit delimiter";
    default: return "NAL unit";
  }
}

const char* Mpeg4StartCodeName(unsigned code) {
  // Codes 0x00 to 0x1F are video objects and 0x20 to 0x2F video object layers; the named codes
  // 0xB0 to 0xB6 follow.
  if (code <= 0x1F) return "video object";
  if (code <= 0x2F) return "video object layer";
  switch (code) {
    case 0xB0: return "visual object sequence";
    case 0xB2: return "user data";
    case 0xB3: return "group of VOP";
    case 0xB5: return "visual object";
    case 0xB6: return "VOP";
    default: return "start code";
  }
}

bool IsMpeg4StartCode(unsigned code) { return code <= 0x2F || (code >= 0xB0 && code <= 0xB6); }
// forbidden_zero_bit clear and a NAL unit type that H.264 defines (1 to 23).
bool IsH264NalHeader(unsigned header) { return !(header & 0x80) && (header & 0x1F) >= 1 && (header & 0x1F) <= 23; }

bool ProbeStartCodes(const Bytes& b, StreamFormat& out) {
  // Every start code begins with two zero bytes. Byte 2 then chooses: 1 starts a three-byte code,
  // 0 followed by 1 starts a four-byte code, and 100000 in the top six bits marks H.263.
  if (!b.Has(4) || b.At(0) != 0 || b.At(1) != 0) return false;
  unsigned code;
  bool longCode;
  if (b.At(2) == 1) {
    code = b.At(3);
    longCode = false;
  } else if (b.At(2) == 0 && b.At(3) == 1 && b.Has(5)) {
    code = b.At(4);
    longCode = true;
  } else if ((b.At(2) & 0xFC) == 0x80) {
    // 22-bit picture start code 0000 0000 0000 0000 1000 00.
    out.kind = StreamKind::H263;
    out.description = "H.263 stream (picture start code)";
    return true;
  } else {
    return false;
  }
  // Some codes are valid in both: four-byte start codes are the H.264
  // habit, three-byte ones MPEG-4's.
  const bool mpeg4 = IsMpeg4StartCode(code), h264 = IsH264NalHeader(code);
  // Code 0x09 is both an H.264 access unit delimiter and an MPEG-4 video object. After 00 00 00 01
  // it is taken as H.264, after 00 00 01 as MPEG-4. Code 0x67 (type 7, SPS) is H.264 either way.
  if (h264 && (longCode || !mpeg4)) {
    out.kind = StreamKind::H264AnnexB;
    out.description =
        Format("H.264 Annex B stream (first NAL unit type %u: %s)", code & 0x1F, H264UnitName(code & 0x1F));
    return true;
  }
  if (mpeg4) {
    out.kind = StreamKind::Mpeg4Visual;
    out.description = Format("MPEG-4 visual stream (first start code 0x%02X: %s)", code, Mpeg4StartCodeName(code));
    return true;
  }
  // A code neither accepts, such as 0x80 (forbidden bit set, above the MPEG-4 ranges), lets the
  // Strata probe try.
  return false;
}

bool ProbeContainers(const Bytes& b, StreamFormat& out) {
  if (b.StartsWith("\x89PNG\r\n\x1A\n", 8)) {
    out.kind = StreamKind::Png;
    // IHDR must be the first chunk; its width and height are big-endian at bytes 16 and 20.
    out.description = b.Has(24) && b.StartsWith("IHDR", 4, 12)
                          ? Format("PNG image %u x %u", b.Be32(16), b.Be32(20))
                          : std::string("PNG image");
    return true;
  }
  if (b.StartsWith("\xFF\xD8\xFF", 3)) {
    out.kind = StreamKind::Jpeg;
    out.description = "JPEG image";
    return true;
  }
  if (b.StartsWith("\xFF\x4F\xFF\x51", 4)) {
    out.kind = StreamKind::Jpeg2000Codestream;
    // SOC followed by the SIZ marker; Xsiz and Ysiz, the reference grid size, are big-endian at
    // bytes 8 and 12.
    out.description = b.Has(16) ? Format("JPEG 2000 codestream %u x %u", b.Be32(8), b.Be32(12))
                                : std::string("JPEG 2000 codestream");
    return true;
  }
  if (b.StartsWith("\x00\x00\x00\x0CjP  \r\n\x87\n", 12)) {
    out.kind = StreamKind::Jp2;
    out.description = "JPEG 2000 file (JP2)";
    return true;
  }
  if (b.StartsWith("BM", 2)) {
    out.kind = StreamKind::Bmp;
    // Width and height are signed (a negative height marks a top-down bitmap), and bits per pixel
    // is at byte 28.
    out.description = b.Has(30) ? Format("BMP image %d x %d, %u bits per pixel", static_cast<std::int32_t>(b.Le32(18)),
                                         static_cast<std::int32_t>(b.Le32(22)), b.Le16(28))
                                : std::string("BMP image");
    return true;
  }
  if (b.StartsWith("RIFF", 4)) {
    // The RIFF form type at byte 8 picks AVI or WAV; any other form type is reported as plain
    // RIFF.
    if (b.StartsWith("AVI ", 4, 8)) {
      out.kind = StreamKind::Avi;
      out.description = "AVI file (RIFF)";
    } else if (b.StartsWith("WAVE", 4, 8)) {
      out.kind = StreamKind::Wav;
      out.description = "WAV audio (RIFF)";
    } else {
      out.kind = StreamKind::Riff;
      out.description = "RIFF file";
    }
    return true;
  }
  if (b.StartsWith("YUV4MPEG2", 9)) {
    out.kind = StreamKind::Y4m;
    out.description = "YUV4MPEG2 video";
    return true;
  }
  return false;
}

}  // namespace

StreamFormat ProbeStreamFormat(const unsigned char* data, std::size_t size) {
  StreamFormat out;
  // A null pointer or zero length is reported as Empty without running any probe.
  if (!data || size == 0) {
    out.kind = StreamKind::Empty;
    out.description = "empty";
    return out;
  }
  const Bytes bytes(data, size);
  if (ProbeContainers(bytes, out) || ProbeWavelet(bytes, out) || ProbeStartCodes(bytes, out) ||
      ProbeStrata(bytes, out))
    return out;
  out.description = "not a known format";
  return out;
}

}  // namespace brantel
