// The engine operations the Strata library offers to its callers: full
// decoding of a wavelet image through the engine pool, and blanking of
// chosen bands in a wavelet image.
#pragma once

namespace Zephane {

// Runs WaveletDecompress of a free engine instance with the same arguments
// (see <ondrel/ondrel.h>) and returns its result; null when no engine
// instance can be loaded. Waits while all four instances are busy.
void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height, void* dst,
                        unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);

// Copies the wavelet image src (a key stream of srcLength bytes) into dst,
// replacing the segment of every band b with emptyBands[b] set (42 flags,
// indexed by band) by an empty one with quantiser 0, so that the band decodes
// as zeros. dst needs room for srcLength bytes. Returns false, with
// dstLength 0 and dst untouched, when srcLength is negative or shorter than
// the 20-byte header, when the image does not hold exactly 41 segment markers
// after its header, or when its first segment is empty.
bool EmptyWaveletBlocks(const void* src, int srcLength, void* dst, int& dstLength, const bool* emptyBands);

}  // namespace Zephane
