/*
 * Walks RIFF chunk headers with a byte reader, handing out each chunk's id, declared length and
 * the part of its body inside the file, and reads the fixed 16 bytes of a format chunk.
 */
#include "wave_chunks.h"

#include <algorithm>
#include <cstring>

namespace brantel::pv_internals::wave {

bool Chunk::Is(const char* fourCC) const { return std::memcmp(id, fourCC, 4) == 0; }

Chunks::Chunks(const std::uint8_t* data, std::size_t size) : m_reader(data, size) {
  // The RIFF length field is skipped unread; chunk bounds come from the data size alone.
  m_walking = m_reader.ReadTag("RIFF", 4) && m_reader.Skip(4) && m_reader.ReadTag("WAVE", 4);
}

bool Chunks::Next(Chunk& chunk) {
  if (!m_walking || !m_reader.Has(8)) return false;
  chunk.id = m_reader.Current();
  m_reader.Skip(4);
  chunk.length = m_reader.Le32();
  chunk.offset = m_reader.Position();
  chunk.body = m_reader.Current();
  chunk.present = std::min<std::size_t>(chunk.length, m_reader.Remaining());
  // The length is widened before the pad byte is added, so a length of 0xFFFFFFFF does not wrap. A
  // failed skip ends the walk only after this chunk is returned.
  m_walking = m_reader.Skip(std::size_t{chunk.length} + (chunk.length & 1));
  return true;
}

bool ReadFormat(const Chunk& chunk, Format& format) {
  if (chunk.length < 16) return false;
  ByteReader fields(chunk.body, chunk.present);
  // Only the first 16 bytes are read; any extension bytes after them are ignored.
  if (!fields.Has(16)) return false;
  format.tag = fields.Le16();
  format.channels = fields.Le16();
  format.sampleRate = fields.Le32();
  format.byteRate = fields.Le32();
  format.blockAlign = fields.Le16();
  format.bitsPerSample = fields.Le16();
  return true;
}

}  // namespace brantel::pv_internals::wave
