// The arithmetic coder: 16-bit low and high, bits to follow for the middle
// half, a static frequency model per field.
#include "quillet/arith_coder.h"

#include <cstdlib>

namespace {

// Top bit and quarter marks of the 16-bit coding range.
constexpr unsigned kTopBit = 0x8000;
constexpr unsigned kFirstQuarter = 0x4000;
constexpr unsigned kThirdQuarter = 0xC000;

// Reverse cumulative counts: cfreq[i] sums freq[i..nsym-1], so cfreq[0] is the total and symbol s
// owns [cfreq[s+1], cfreq[s]).
void Accumulate(Ac_model* m) {
  m->cfreq[m->nsym] = 0;
  for (int i = m->nsym - 1; i >= 0; --i) m->cfreq[i] = m->cfreq[i + 1] + m->freq[i];
}

void Halve(Ac_model* m) {
  // Rounding up keeps every nonzero count nonzero, so no symbol becomes uncodable.
  for (int i = 0; i < m->nsym; ++i) m->freq[i] = (m->freq[i] + 1) / 2;
  Accumulate(m);
}

void OutputWithFollow(Ac_encoder* e, int bit, OutputVideo* out) {
  out->OutputBit(bit);
  // Pending middle-half expansions come out as the opposite bit once the next decided bit is
  // known.
  for (; e->bitsToFollow > 0; --e->bitsToFollow) out->OutputBit(!bit);
}

// Narrows [low, high] to the symbol's interval (32-bit intermediates).
void Narrow(unsigned short& low, unsigned short& high, const Ac_model* m, int s) {
  const uint32_t range = static_cast<uint32_t>(high) - low + 1;
  const uint32_t total = static_cast<uint32_t>(m->cfreq[0]);
  // Example: counts {3,1} give cfreq {4,1,0}; from [0,0xFFFF], symbol 0 narrows to [16384,65535]
  // and symbol 1 to [0,16383].
  high = static_cast<unsigned short>(low + range * static_cast<uint32_t>(m->cfreq[s]) / total - 1);
  low = static_cast<unsigned short>(low + range * static_cast<uint32_t>(m->cfreq[s + 1]) / total);
}

}  // namespace

void Ac_model_init(Ac_model* m, int symbols, int* initialFrequencies, int maxFrequency, int adaptive) {
  m->nsym = symbols > 0 ? symbols : 0;
  m->maxFrequency = maxFrequency;
  m->adaptive = adaptive;
  m->freq = static_cast<int*>(std::calloc(static_cast<size_t>(m->nsym) + 1, sizeof(int)));
  m->cfreq = static_cast<int*>(std::calloc(static_cast<size_t>(m->nsym) + 1, sizeof(int)));
  if (m->freq == nullptr || m->cfreq == nullptr) {
    Ac_model_done(m);
    return;
  }
  for (int i = 0; i < m->nsym; ++i) {
    const int f = initialFrequencies ? initialFrequencies[i] : 1;
    m->freq[i] = f > 0 ? f : 0;  // a negative count would break the intervals
  }
  Accumulate(m);
  // A single halving only, so a total far above the maximum can remain above it.
  if (initialFrequencies && m->cfreq[0] > maxFrequency) Halve(m);
}

void Ac_model_done(Ac_model* m) {
  std::free(m->freq);
  std::free(m->cfreq);
  m->freq = m->cfreq = nullptr;
  m->nsym = 0;
}

void Ac_model_save(Ac_model* m, int* out) {
  for (int i = 0; i < m->nsym; ++i) out[i] = m->freq[i];
}

void update_model(Ac_model* m, int symbol) {
  if (symbol < 0 || symbol >= m->nsym) return;
  // Halving happens before the increment once the total reaches the maximum, so the total never
  // passes it during updates.
  if (m->cfreq[0] == m->maxFrequency) Halve(m);
  ++m->freq[symbol];
  // With reverse cumulative counts, raising freq[symbol] raises cfreq[0..symbol].
  for (int i = 0; i <= symbol; ++i) ++m->cfreq[i];
}

void Ac_encoder_init(Ac_encoder* e) {
  e->low = 0;
  e->high = 0xFFFF;
  e->bitsToFollow = 0;
}

void Ac_encode_symbol(Ac_encoder* e, Ac_model* m, int symbol, OutputVideo* out) {
  // A symbol outside the model or with a zero count writes nothing and leaves the state unchanged.
  if (symbol < 0 || symbol >= m->nsym || m->cfreq[symbol] == m->cfreq[symbol + 1]) return;
  Narrow(e->low, e->high, m, symbol);
  for (;;) {
    if ((e->low & kTopBit) == (e->high & kTopBit)) {
      OutputWithFollow(e, (e->high & kTopBit) ? 1 : 0, out);
    } else if (e->low >= kFirstQuarter && e->high < kThirdQuarter) {
      ++e->bitsToFollow;
      // Middle-half case: for example low 0x4100 and high 0xBF00 become 0x0200 and 0xFE01 after
      // the shift, the same as subtracting a quarter and doubling.
      e->low &= 0x3FFF;
      e->high |= 0x4000;
    } else {
      return;
    }
    e->low = static_cast<unsigned short>(e->low << 1);
    e->high = static_cast<unsigned short>((e->high << 1) | 1);
  }
}

void Ac_encoder_done(Ac_encoder* e, OutputVideo* out) {
  // Two more bits fix the final interval; the 16 zero bits let the decoder read its full window
  // past the end.
  ++e->bitsToFollow;
  OutputWithFollow(e, (e->low >> 14) & 1, out);
  for (int i = 0; i < 16; ++i) out->OutputBit(0);
}

void Ac_decoder_init(Ac_decoder* d, InputVideo* in) {
  d->value = 0;
  // The decoder starts with the first 16 bits, matching the encoder's 16-bit registers.
  for (int i = 0; i < 16; ++i) d->value = static_cast<unsigned short>((d->value << 1) | in->InputBit());
  d->low = 0;
  d->high = 0xFFFF;
}

void Ac_decoder_open(Ac_decoder*) {}
void Ac_decoder_done(Ac_decoder*) {}

int Ac_decode_symbol(Ac_decoder* d, Ac_model* m, InputVideo* in) {
  if (m->nsym < 1 || m->cfreq[0] <= 0) return 0;
  const uint32_t range = static_cast<uint32_t>(d->high) - d->low + 1;
  // value < low only on damaged data; the target is then out of range.
  const int64_t offset = static_cast<int64_t>(d->value) - d->low + 1;
  // Scales the value into count space. Example: value 0x4000, low 0, high 0xFFFF and total 4 give
  // target 1, which falls in symbol 0's [1,4).
  const int64_t target = (offset * m->cfreq[0] - 1) / static_cast<int64_t>(range);
  int s = 0;
  while (s < m->nsym && m->cfreq[s + 1] > target) ++s;
  // Damaged input yields symbol 0 with the decoder state left as it was.
  if (s >= m->nsym || target < 0 || target >= m->cfreq[0]) return 0;
  Narrow(d->low, d->high, m, s);
  for (;;) {
    if ((d->low & kTopBit) == (d->high & kTopBit)) {
      // shift below
    } else if (d->low >= kFirstQuarter && d->high < kThirdQuarter) {
      // Mirrors the encoder's quarter subtraction on the value register.
      d->value ^= 0x4000;
      d->low &= 0x3FFF;
      d->high |= 0x4000;
    } else {
      return s;
    }
    d->low = static_cast<unsigned short>(d->low << 1);
    d->high = static_cast<unsigned short>((d->high << 1) | 1);
    d->value = static_cast<unsigned short>((d->value << 1) | in->InputBit());
  }
}
