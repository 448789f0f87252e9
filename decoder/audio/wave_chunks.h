// The chunks of a RIFF WAVE file, walked in file order within the bytes the
// caller gave, and the fields of its format chunk. Both WAV readers (16-bit
// PCM, IMA ADPCM) walk files through this.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"

namespace brantel::pv_internals::wave {

struct Chunk {
  const std::uint8_t* id = nullptr;  // four bytes
  std::uint32_t length = 0;          // as the chunk header declares it
  std::size_t offset = 0;            // of the body within the file
  const std::uint8_t* body = nullptr;
  std::size_t present = 0;           // body bytes inside the file: length, cut at its end

  bool Is(const char* fourCC) const;
};

class Chunks {
 public:
  // Nothing is walked unless data starts with "RIFF", a length and "WAVE".
  Chunks(const std::uint8_t* data, std::size_t size);

  // The next chunk whose 8-byte header lies inside the file. False at the
  // end of the file, and after a chunk whose body (with its pad byte to an
  // even length) runs past the end.
  bool Next(Chunk& chunk);

 private:
  ByteReader m_reader;
  bool m_walking;
};

// The fields of a "fmt " chunk.
struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// False when the chunk declares fewer than the 16 bytes of those fields or
// the file holds fewer.
bool ReadFormat(const Chunk& chunk, Format& format);

}  // namespace brantel::pv_internals::wave
