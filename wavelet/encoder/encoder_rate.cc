/*
 * Precomputes bit costs from a code table's lengths so that most value and zero-run costs are
 * lookups. The constructor fills arrays for magnitudes up to kDirectMagnitude and runs below
 * kDirectRuns, and escape formulas cover the rest. bandBits charges each nonzero value plus the
 * zero run before it. KeyItemRate shares three instances, one per alphabet and table.
 */
#include "encoder_rate.h"

#include "ondrel_core/item_decoder.h"

namespace brantel::ondrel {

ItemRate::ItemRate(const BandCoding& coding) : alphabet_(coding.alphabet) {
  const CodeTable& t = GetCodeTable(coding.table);
  for (int s = 0; s < 256; ++s) symbolBits_[s] = t.length[s];
  for (int v = -kDirectMagnitude; v <= kDirectMagnitude; ++v) {
    const int m = v < 0 ? -v : v;
    int bits = 0;
    if (v != 0) {
      // Zero keeps 0 bits here because zeros are charged only as runs.
      if (alphabet_ == Alphabet::kCoarse)
        bits = symbolBits_[v + 128];
      else
        bits = m <= 32 ? symbolBits_[v + 32] : escapedValueBits(m);
    }
    valueBits_[v + kDirectMagnitude] = static_cast<uint8_t>(bits);
  }
  // runBits_[0] stays 0, so an empty run costs nothing.
  for (size_t r = 1; r < kDirectRuns; ++r) runBits_[r] = static_cast<uint8_t>(runChunkBits(static_cast<uint32_t>(r)));
}

// A magnitude past the direct values (coarse above 123, fine above 32).
int ItemRate::escapedValueBits(int m) const {
  if (alphabet_ == Alphabet::kCoarse) {
    // Each escape tier costs its escape symbol's length plus a fixed-width field, and larger
    // magnitudes take a wider field.
    if (m <= 251) return symbolBits_[0] + 8;
    if (m <= 2299) return symbolBits_[1] + 12;
    return symbolBits_[128] + 16;
  }
  if (m <= 544) return symbolBits_[255] + 10;
  return symbolBits_[254] + 14;
}

// One run item of 1 .. 4372 (coarse) or 1 .. 65535 (fine) zeros.
int ItemRate::runChunkBits(uint32_t run) const {
  if (alphabet_ == Alphabet::kCoarse) {
    if (run <= 4) return symbolBits_[251 + run];
    if (run <= 20) return symbolBits_[2] + 4;
    if (run <= 276) return symbolBits_[3] + 8;
    return symbolBits_[4] + 12;
  }
  if (run <= 59) return symbolBits_[64 + run];
  // Scans the fine escape table downward from its last entry for the first base not above run.
  int i = 11;
  while (run < detail::kFineRunEscapes[i].base) --i;
  return symbolBits_[250 - i] + detail::kFineRunEscapes[i].bits;
}

int ItemRate::longRunBits(uint64_t run) const {
  // Long runs are charged as whole chunks plus one shorter chunk for any remainder.
  const uint64_t chunk = alphabet_ == Alphabet::kCoarse ? kCoarseMaxRun : kRunFlushLength;
  const uint64_t whole = run / chunk;
  const uint64_t rest = run % chunk;
  uint64_t bits = whole * static_cast<uint64_t>(runChunkBits(static_cast<uint32_t>(chunk)));
  if (rest > 0) bits += static_cast<uint64_t>(runChunkBits(static_cast<uint32_t>(rest)));
  return static_cast<int>(bits);
}

uint64_t ItemRate::bandBits(const int16_t* values, size_t count) const {
  uint64_t bits = 0;
  uint64_t run = 0;
  for (size_t i = 0; i < count; ++i) {
    const int v = values[i];
    if (v == 0) {
      ++run;
      continue;
    }
    bits += static_cast<uint64_t>(runBits(run)) + static_cast<uint64_t>(valueBits(v));
    run = 0;
  }
  // The trailing run is charged too. For example, 0, 0, 5, 0 costs runBits(2) + valueBits(5) +
  // runBits(1).
  return bits + static_cast<uint64_t>(runBits(run));
}

const ItemRate& KeyItemRate(int band) {
  // These are built once, on the first call.
  static const ItemRate coarse(KeyBandCoding(30));
  static const ItemRate fineLuma(KeyBandCoding(0));
  static const ItemRate fineChroma(KeyBandCoding(1));
  // Every coarse band shares one table, while fine bands choose the luma or chroma table by
  // component.
  if (KeyBandAlphabet(band) == Alphabet::kCoarse) return coarse;
  return BandComponent(band) == 0 ? fineLuma : fineChroma;
}

}  // namespace brantel::ondrel
