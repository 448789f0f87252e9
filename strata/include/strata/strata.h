// The older outside Strata decoder library (libstrata.so), which the decoding
// front end uses as a fallback: its decoder class in the global namespace and
// its WaveletDecompress, with the interface the callers were built against.
// This stand-in serves both from the Strata codec's own code.
//
// A caller that also includes <ondrel/ondrel.h> must not include this header
// in the same unit: both name a global WaveletDecompress.
#pragma once

namespace Zephane {
class CStrataDecoder;
}

class CStrataDecoder {
 public:
  // A decoder for pictures of width x height from fields of 243 (lineStandard)
  // or 288 lines. Throws when its buffers cannot be allocated.
  CStrataDecoder(int width, int height, bool lineStandard);
  virtual ~CStrataDecoder();
  CStrataDecoder(const CStrataDecoder&) = delete;
  CStrataDecoder& operator=(const CStrataDecoder&) = delete;

  // Decodes one Strata frame and writes the picture as a wavelet image into
  // out (room for 2 * 441640 + 1024 bytes at width 360) and its length into
  // outSize. 0 on success, a negative code otherwise.
  virtual int Decode(void* data, int size, void* out, int& outSize);

 private:
  Zephane::CStrataDecoder* decoder_;
};

// The engine's full decode of a wavelet image, through the library's own
// pool of engine instances; null when no engine can be loaded.
void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                        unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);
