#include "panvex/audio/pcm_wav.h"

#include <cstring>

namespace brantel {

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
unsigned Le16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

}  // namespace

std::vector<std::uint8_t> MakePcmWavHeader(int sampleRate, int channels, std::uint32_t dataBytes) {
  std::vector<std::uint8_t> h;
  const unsigned blockAlign = static_cast<unsigned>(channels) * 2;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put32(h, dataBytes > 0xFFFFFFFFu - 36 ? 0xFFFFFFFFu : 36 + dataBytes);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, static_cast<unsigned>(channels));
  Put32(h, static_cast<std::uint32_t>(sampleRate));
  Put32(h, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  Put16(h, blockAlign);
  Put16(h, 16);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put32(h, dataBytes);
  return h;
}

bool ParsePcmWav(const std::uint8_t* data, std::size_t size, PcmWav& out) {
  out = PcmWav{};
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  bool haveFormat = false;
  for (std::size_t at = 12; size - at >= 8;) {
    const std::uint32_t length = Le32(data + at + 4);
    const std::size_t body = at + 8;
    const std::size_t available = size - body;
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      if (length < 16 || available < 16) return false;
      if (Le16(data + body) != 1 || Le16(data + body + 14) != 16) return false;
      out.channels = static_cast<int>(Le16(data + body + 2));
      out.sampleRate = static_cast<int>(Le32(data + body + 4));
      haveFormat = out.channels > 0 && out.sampleRate > 0;
    } else if (std::memcmp(data + at, "data", 4) == 0) {
      if (!haveFormat) return false;
      const std::size_t bytes = length < available ? length : available;
      const std::size_t frame = static_cast<std::size_t>(out.channels) * 2;
      out.dataOffset = body;
      out.dataBytes = bytes / frame * frame;
      return true;
    }
    if (length > available) return false;
    at = body + length + (length & 1);
    if (at > size) return false;
  }
  return false;
}

}  // namespace brantel
