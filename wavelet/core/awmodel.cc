// Item coding of the coarse and fine alphabets and of the after-run code.
#include "ondrel_core/awmodel.h"

#include "ondrel_core/item_decoder.h"

namespace brantel::ondrel {
namespace {

void EncodeCoarseRunChunk(BitWriter& w, const CodeTable& t, uint32_t run) {
  if (run <= 4) {
    EncodeSymbol(w, t, static_cast<int>(251 + run));
  } else if (run <= 20) {
    EncodeSymbol(w, t, 2);
    w.putBits(4, run - 5);
  } else if (run <= 276) {
    EncodeSymbol(w, t, 3);
    w.putBits(8, run - 21);
  } else {
    EncodeSymbol(w, t, 4);
    w.putBits(12, run - 277);
  }
}

// The fine escape row whose range holds run (60..84025), as an index into
// detail::kFineRunEscapes (symbol 250 - index).
int FineRunEscapeIndex(uint32_t run) {
  int i = 11;
  while (run < detail::kFineRunEscapes[i].base) --i;
  return i;
}

// e for a coarse value class: positive values first (v - lo), then negative
// ones from -hi (n + v + hi).
uint32_t CoarseClassField(int v, int lo, int hi) {
  const int n = hi - lo + 1;
  return static_cast<uint32_t>(v > 0 ? v - lo : n + v + hi);
}

// The 10-bit field of symbol 255 and the 14-bit field of symbol 254.
uint32_t Field10(int v) { return static_cast<uint32_t>(v > 0 ? v - 33 : v + 32) & 0x3FF; }
uint32_t Field14(int v) { return static_cast<uint32_t>(v > 0 ? v - 545 : v + 544) & 0x3FFF; }

}  // namespace

bool EncodeRun(BitWriter& w, Alphabet alphabet, const CodeTable& t, uint32_t run) {
  if (run == 0) return false;
  if (alphabet == Alphabet::kCoarse) {
    for (; run > kCoarseMaxRun; run -= kCoarseMaxRun) EncodeCoarseRunChunk(w, t, kCoarseMaxRun);
    EncodeCoarseRunChunk(w, t, run);
    return true;
  }
  if (run > kRunFlushLength) return false;
  if (run <= 59) {
    EncodeSymbol(w, t, static_cast<int>(64 + run));
    return true;
  }
  const int i = FineRunEscapeIndex(run);
  EncodeSymbol(w, t, 250 - i);
  w.putBits(detail::kFineRunEscapes[i].bits, run - detail::kFineRunEscapes[i].base);
  return true;
}

bool EncodeValue(BitWriter& w, Alphabet alphabet, const CodeTable& t, int v) {
  if (!IsCodableValue(alphabet, v)) return false;
  const int m = v < 0 ? -v : v;
  if (alphabet == Alphabet::kCoarse) {
    if (m <= 123) {
      EncodeSymbol(w, t, v + 128);
    } else if (m <= 251) {
      EncodeSymbol(w, t, 0);
      w.putBits(8, CoarseClassField(v, 124, 251));
    } else if (m <= 2299) {
      EncodeSymbol(w, t, 1);
      w.putBits(12, CoarseClassField(v, 252, 2299));
    } else {
      EncodeSymbol(w, t, 128);
      w.putBits(16, CoarseClassField(v, 2300, 35067));
    }
    return true;
  }
  if (m <= 32) {
    EncodeSymbol(w, t, v + 32);
  } else if (m <= 544) {
    EncodeSymbol(w, t, 255);
    w.putBits(10, Field10(v));
  } else {
    EncodeSymbol(w, t, 254);
    w.putBits(14, Field14(v));
  }
  return true;
}

bool EncodeValueAfterRun(BitWriter& w, int v) {
  if (!IsCodableValue(Alphabet::kFine, v)) return false;
  const int m = v < 0 ? -v : v;
  if (v == 1) {
    w.putBits(1, 0b0);
  } else if (v == -1) {
    w.putBits(2, 0b10);
  } else if (m <= 6) {
    // m ones, a 0, then 1 for positive or 0 for negative.
    const uint32_t ones = ((uint32_t{1} << m) - 1) << 2;
    w.putBits(m + 2, ones | (v > 0 ? 1u : 0u));
  } else if (m <= 32) {
    w.putBits(13, 0x7Fu << 6 | static_cast<uint32_t>(v < 0 ? v + 38 : v + 26));
  } else if (m <= 544) {
    w.putBits(13, 0x7Fu << 6 | 0);
    w.putBits(10, Field10(v));
  } else {
    w.putBits(13, 0x7Fu << 6 | 63);
    w.putBits(14, Field14(v));
  }
  return true;
}

bool DecodeItem(BitReader& r, Alphabet alphabet, const CodeTable& t, bool afterRun, Item& out) {
  if (alphabet == Alphabet::kCoarse) return detail::DecodeCoarseItem(r, t, out);
  if (afterRun) return detail::DecodeAfterRun(r, out);
  return detail::DecodeFineItem(r, t, out);
}

}  // namespace brantel::ondrel
