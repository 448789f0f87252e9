// Dequantisation and the two-dimensional inverse transform of one component
// in its Mallat plane: level by level from the low band outwards, then the
// level-0 horizontal stage, then optional line doubling (field to frame).
//
// The passes here write exactly the samples of each band. A wider
// implementation that rounds lengths up to 4 must not do so for the level-1
// vertical pass of chroma: band 0 is placed right after the current width,
// unrounded (at column 186 of a 720-wide field's U and V planes), so
// columns 186 and 187 hold band 0 while that pass runs.
//
// Horizontal passes copy each row's two bands (the high one multiplied) into
// scratch with their mirrored ends, then synthesise from there, so a row may
// be written over its own input. Vertical passes in place copy a strip of up
// to 64 columns of both bands into scratch (a strip of a field stays in the
// first level cache) and synthesise the strip's columns back into the plane;
// the mirrored rows at both ends are pointers to the copied ones. Given a
// buffer for a whole level, the rows go there and the columns need no copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ondrel_core/geometry.h"
#include "ondrel_core/synthesis_kernels.h"

namespace brantel::ondrel {

// Multiplier of a high band fed into the synthesis: (q + 2) >> 2.
inline int HighBandMultiplier(uint16_t q) { return (q + 2) >> 2; }

// The low band in place: x * q / 4 in 32 bits, rounded toward zero, stored
// back as 16 bits.
void DequantiseLowBand(int16_t* plane, ptrdiff_t stride, int width, int height, uint16_t q);

// Bytes of scratch the passes need for sequences of up to maxLength samples.
size_t SynthesisScratchBytes(int maxLength);
// The longest sequence the transform of a geometry synthesises (rows and
// columns, doubled columns included when lineDoubling).
int LongestSynthesis(const Geometry& geometry, bool lineDoubling);

// One horizontal pass over rows [0, rows): for each row r the sequence is
// low[r][0 .. nLow) * mLow interleaved with high[r][0 .. nHigh) * mHigh
// (products wrap to 16 bits; nLow = SynthesisPairs(nLow + nHigh)),
// synthesised to nLow + nHigh samples written to dst[r][0 ..). Each pointer
// is the first sample of row 0; stride is shared. dst may overlap low and
// high of the same row (each row is read first).
void SynthesizeRows(const int16_t* low, int mLow, int nLow, const int16_t* high, int mHigh, int nHigh,
                    int16_t* dst, ptrdiff_t stride, int rows, int16_t* scratch, const SynthesisKernels& kernels);

// One vertical pass over columns [0, columns): the sequence of column x is
// low rows low[0 .. nLow) interleaved with high rows high[0 .. nHigh) (a null
// high means a zero high band), synthesised to nLow + nHigh samples written
// down dst. In place is allowed. Exactly `columns` columns are written.
void SynthesizeColumns(const int16_t* low, int nLow, const int16_t* high, int nHigh, int16_t* dst,
                       ptrdiff_t stride, int columns, int16_t* scratch, const SynthesisKernels& kernels);

// Dequantises the low band of component c and synthesises the levels from 4
// down to max(scale, 1) in its Mallat plane: what remains is the low part
// of level 0 (the whole picture when scale > 0), of size width x height
// (both 0 when the low band is not decoded at this scale).
//
// With a level buffer (LevelBufferSamples() samples), each level's rows go
// there and its columns come from there back into the plane, with no
// column strips to copy; without one, the passes run in the plane.
void SynthesizeLevels(const Geometry& geometry, int component, int16_t* plane, const uint16_t* quant,
                      int16_t* scratch, const SynthesisKernels& kernels, int* width, int* height,
                      int16_t* levelBuffer = nullptr);
// Samples of the level buffer for any component of the geometry.
size_t LevelBufferSamples(const Geometry& geometry);

// Dequantises and synthesises component c of the geometry in its Mallat
// plane (stride Wp_c) from the quantisers of the 42 bands. With
// lineDoubling, the synthesised field of h rows becomes 2h rows (the plane
// must hold them). scratch holds SynthesisScratchBytes(LongestSynthesis()).
// Returns the size of the synthesised picture through outWidth/outHeight.
void InverseTransformComponent(const Geometry& geometry, int component, int16_t* plane, const uint16_t* quant,
                               bool lineDoubling, int16_t* scratch, const SynthesisKernels& kernels,
                               int* outWidth = nullptr, int* outHeight = nullptr);

}  // namespace brantel::ondrel
