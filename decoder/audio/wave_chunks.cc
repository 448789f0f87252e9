#include "wave_chunks.h"

#include <algorithm>
#include <cstring>

namespace brantel::pv_internals::wave {

bool Chunk::Is(const char* fourCC) const { return std::memcmp(id, fourCC, 4) == 0; }

Chunks::Chunks(const std::uint8_t* data, std::size_t size) : reader_(data, size) {
  walking_ = reader_.ReadTag("RIFF", 4) && reader_.Skip(4) && reader_.ReadTag("WAVE", 4);
}

bool Chunks::Next(Chunk& chunk) {
  if (!walking_ || !reader_.Has(8)) return false;
  chunk.id = reader_.Current();
  reader_.Skip(4);
  chunk.length = reader_.Le32();
  chunk.offset = reader_.Position();
  chunk.body = reader_.Current();
  chunk.present = std::min<std::size_t>(chunk.length, reader_.Remaining());
  walking_ = reader_.Skip(std::size_t{chunk.length} + (chunk.length & 1));
  return true;
}

bool ReadFormat(const Chunk& chunk, Format& format) {
  if (chunk.length < 16) return false;
  ByteReader fields(chunk.body, chunk.present);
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
