/* The wavelet engine's C interface.
 *
 * Each loaded copy of the library (libondrel.so and its copies
 * libondrelv4a.so ... libondrelv4d.so) is one engine instance with its own
 * state and lock; every call holds the instance's lock for its whole length,
 * so calls into one copy are serialised and calls into different copies run
 * in parallel. `unsigned long` parameters are 64 bits wide on this build.
 *
 * Streams are untrusted: nothing is read beyond srcLength, whatever the
 * stream holds. Output buffer sizes are the caller's responsibility.
 */
#ifndef ONDREL_ONDREL_H
#define ONDREL_ONDREL_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define ONDREL_API __attribute__((visibility("default")))

/* Decodes a wavelet image (key stream) of a width x height field (720 x 288
 * or 720 x 243) into packed 4:2:2 pixels, byte order U Y0 V Y1.
 *   *outWidth   in: 720, 360, 176 or 88 (176 and 88 give quarter and
 *               eighth size); out: the output width (a multiple of 8).
 *   *outHeight  in: the requested height; above height + 10 the field is
 *               line-doubled to a frame; out: the rows written.
 *   dst         rows of 2 * requested width bytes; may be src itself (the
 *               whole source is read before the first pixel is written).
 *   lumaOnly    decode luma only; every U and V byte is then 128.
 * Returns dst, or null: dst null, bad header, less than half of the source
 * used, picture too small, or an internal fault. */
ONDREL_API void* WaveletDecompress(void* src, unsigned long srcLength, unsigned short width, unsigned short height,
                                   void* dst, unsigned short* outWidth, unsigned short* outHeight, bool lumaOnly);

/* Decodes a key stream (deltaStream false) or a delta stream (true) into
 * quantised coefficient bands in the packed layout of workBuffer.
 *   reserved        never touched.
 *   *ioWidth, *ioHeight  target size in (176 and 88 mapped as above); out:
 *                   the output size of the scale level.
 *   quantOut        42 quantisers (required for key streams); for a delta
 *                   stream, null means the stream carries no quantisers.
 *   bandTableOut    receives the band table, 43 records of 32 bytes (see
 *                   OndrelBandRecord); may be null.
 *   *workSize       out: the work buffer size the geometry needs.
 * Returns 0 (stream damage shows only as missing band data), or -12 after
 * an internal fault or with a null workBuffer. */
ONDREL_API int WaveletPartialDecompress(void* src, unsigned long srcLength, unsigned short width,
                                        unsigned short height, void* reserved, unsigned short* ioWidth,
                                        unsigned short* ioHeight, bool lumaOnly, unsigned short* quantOut,
                                        void* bandTableOut, void* workBuffer, unsigned long* workSize,
                                        bool deltaStream);

/* Codes the coefficient bands of workBuffer (packed layout of a 720 x 243
 * field when ntsc, else 720 x 288, at the scale level of the target width)
 * as a key stream or a delta stream into dst; *dstSize receives the bytes
 * written (a multiple of 4). quant: 42 quantisers, required for key
 * streams; null writes a delta stream without quantisers. height has no
 * effect. Returns 0, or -14 after an internal fault, a null argument or a
 * coefficient the alphabet cannot hold (*dstSize is then 0). */
ONDREL_API int WaveletPartialCompress(void* workBuffer, unsigned short width, unsigned short height, void* dst,
                                      unsigned long* dstSize, bool ntsc, bool deltaStream, unsigned short* quant,
                                      bool lumaOnly);

/* One record of the band table, little-endian. Records 0 to 41 describe the
 * bands (band i is component i % 3); record 42 is all zeros. The record
 * keeps the 32 bytes it had on 32-bit builds: the field that once held the
 * address of the band's first coefficient holds its byte offset from the
 * work buffer base (the workBuffer address rounded up to a multiple of 8),
 * ONDREL_BAND_ABSENT when the band is below the scale level. */
typedef struct OndrelBandRecord {
  uint16_t x;          /* Mallat position, 0x7777 when not placed */
  uint16_t y;
  uint16_t width;
  uint16_t height;
  uint8_t unused0[4];
  uint16_t component;  /* 0 Y, 1 U, 2 V */
  uint8_t unused1[2];
  uint32_t offset;     /* packed layout: byte offset from the work base */
  int32_t stride;      /* the component's Mallat plane width */
  int16_t level;       /* 0 to 5 */
  uint8_t unused2[6];
} OndrelBandRecord;

#define ONDREL_BAND_TABLE_BYTES 1376
#define ONDREL_BAND_ABSENT 0xFFFFFFFFu
#define ONDREL_WORK_AREA_BYTES 4000000

#ifdef __cplusplus
}
static_assert(sizeof(OndrelBandRecord) == 32, "band records are 32 bytes");
#endif

#endif
