// The arithmetic coder and its frequency model.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "quillet/arith_coder.h"

namespace {

// Copies the model's per-symbol counts out through Ac_model_save into a vector of nsym entries, so
// a test can compare the whole table in one expression.
std::vector<int> Frequencies(Ac_model& m) {
  std::vector<int> f(static_cast<size_t>(m.nsym));
  Ac_model_save(&m, f.data());
  return f;
}

// cfreq is cumulative from the top end: cfreq[0] is the total and cfreq[nsym] is 0. With counts 5,
// 3, 2 (total 10), a maximum of 10 keeps them as given, since a total equal to the maximum does
// not halve.
TEST(AcModel, HalvesOnlyWhenTheTotalExceedsTheMaximum) {
  int freq[3] = {5, 3, 2};
  Ac_model m;
  Ac_model_init(&m, 3, freq, 10, 0);
  EXPECT_EQ(Frequencies(m), (std::vector<int>{5, 3, 2}));
  EXPECT_EQ(m.cfreq[0], 10);
  EXPECT_EQ(m.cfreq[3], 0);
  Ac_model_done(&m);
  // A maximum of 9 is below the total of 10, so each count is halved rounding up: 5, 3, 2 become
  // 3, 2, 1. That gives total 6, and cfreq[1] = 2 + 1 = 3.
  Ac_model_init(&m, 3, freq, 9, 0);
  EXPECT_EQ(Frequencies(m), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(m.cfreq[0], 6);
  EXPECT_EQ(m.cfreq[1], 3);
  Ac_model_done(&m);
}

TEST(AcModel, WithoutFrequenciesEverySymbolCountsOnce) {
  Ac_model m;
  // A null frequency array starts every symbol at 1. For 4 symbols the total is 4, and cfreq[2] =
  // 2 counts symbols 2 and 3.
  Ac_model_init(&m, 4, nullptr, 100, 0);
  EXPECT_EQ(m.cfreq[0], 4);
  EXPECT_EQ(m.cfreq[2], 2);
  // Adding one occurrence of symbol 2 raises only its count and the totals above it. The total
  // becomes 5, while cfreq[3] (symbol 3 alone) stays 1.
  update_model(&m, 2);
  EXPECT_EQ(Frequencies(m), (std::vector<int>{1, 1, 2, 1}));
  EXPECT_EQ(m.cfreq[0], 5);
  EXPECT_EQ(m.cfreq[3], 1);
  Ac_model_done(&m);
}

TEST(AcEncoder, SymbolOutsideTheModelWritesNothing) {
  int freq[3] = {5, 3, 2};
  Ac_model m;
  Ac_model_init(&m, 3, freq, 10, 0);
  std::vector<unsigned char> buf(64, 0);
  OutputVideoBuffer out(buf.data(), buf.size());
  Ac_encoder e;
  Ac_encoder_init(&e);
  out.OpenBitStream();
  // Symbol 3 is one past the last symbol of a 3-symbol model, and -1 lies below the range. Neither
  // may emit bytes or move the coding interval from its initial 0 to 0xFFFF.
  for (int i = 0; i < 40; ++i) Ac_encode_symbol(&e, &m, 3, &out);
  Ac_encode_symbol(&e, &m, -1, &out);
  EXPECT_EQ(out.m_bytes, 0);
  EXPECT_EQ(e.low, 0);
  EXPECT_EQ(e.high, 0xFFFF);
  Ac_model_done(&m);
}

// Round trips of random symbol sequences over models of several skews,
// framed as the Delta codec frames its status fields.
TEST(AcCoder, RoundTripsRandomSequences) {
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 60; ++trial) {
    // Lengths run from 1 to 6000, so very short sequences are covered too.
    const int n = 1 + static_cast<int>(rng() % 6000);
    std::vector<int> symbols(static_cast<size_t>(n));
    // Weights of up to 1000 : 50 : 5 give strongly skewed models. A symbol may also never be
    // drawn, which leaves its count at zero.
    std::discrete_distribution<int> pick({1.0 + rng() % 1000, 1.0 + rng() % 50, 1.0 + rng() % 5});
    int counts[3] = {0, 0, 0};
    for (int& s : symbols) ++counts[s = pick(rng)];
    Ac_model m;
    // The maximum equals the total n, so the model keeps the counts as drawn (see the first test).
    Ac_model_init(&m, 3, counts, n, 0);
    // Two bytes per symbol plus 64 bytes of headroom; the overflow assertion below checks that
    // this was enough.
    std::vector<unsigned char> buf(static_cast<size_t>(n) * 2 + 64, 0);
    OutputVideoBuffer out(buf.data(), buf.size());
    Ac_encoder e;
    Ac_encoder_init(&e);
    out.OpenBitStream();
    for (int s : symbols) Ac_encode_symbol(&e, &m, s, &out);
    // Ac_encoder_done flushes the coder's pending state before CloseBitStream pads the last word.
    Ac_encoder_done(&e, &out);
    out.CloseBitStream();
    ASSERT_FALSE(out.overflowed());

    // The reader is limited to exactly the bytes written, so any read past the end would show up
    // through exhausted().
    InputVideoBuffer in(buf.data(), static_cast<size_t>(out.m_bytes));
    Ac_decoder d;
    in.OpenBitStream();
    // The decoder is initialised after the bit stream is opened, in the same order the encoder
    // side used.
    Ac_decoder_init(&d, &in);
    for (int i = 0; i < n; ++i) ASSERT_EQ(Ac_decode_symbol(&d, &m, &in), symbols[static_cast<size_t>(i)]) << "trial " << trial << " symbol " << i;
    EXPECT_FALSE(in.exhausted());
    Ac_model_done(&m);
  }
}

// Random bytes decoded with a model whose symbol 1 has frequency 0. Every decoded value must be 0
// or 2, never the zero-frequency symbol and never one outside the model.
TEST(AcDecoder, GarbageGivesSymbolsInRange) {
  std::mt19937 rng(99);
  std::vector<unsigned char> buf(256);
  for (auto& b : buf) b = static_cast<unsigned char>(rng());
  int freq[3] = {7, 0, 3};
  Ac_model m;
  Ac_model_init(&m, 3, freq, 10, 0);
  InputVideoBuffer in(buf.data(), buf.size());
  Ac_decoder d;
  in.OpenBitStream();
  Ac_decoder_init(&d, &in);
  for (int i = 0; i < 5000; ++i) {
    const int s = Ac_decode_symbol(&d, &m, &in);
    ASSERT_TRUE(s == 0 || s == 2) << s;
  }
  Ac_model_done(&m);
}

}  // namespace
