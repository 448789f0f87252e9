// The 16-bit integer arithmetic coder (Witten, Neal and Cleary) over a
// frequency model, writing and reading bit fields of the Delta streams.
#pragma once

#include "api.h"
#include "video_io.h"

struct QUILLET_API Ac_model {
  int nsym = 0;
  int *freq = nullptr;   // freq[0 .. nsym-1]
  int *cfreq = nullptr;  // cfreq[i] = freq[i] + ... + freq[nsym-1]; cfreq[nsym] = 0
  int maxFrequency = 0;
  int adaptive = 0;      // stored; the coding functions never adapt
};

struct QUILLET_API Ac_encoder {
  unsigned short low = 0;
  unsigned short high = 0;
  int bitsToFollow = 0;
};

struct QUILLET_API Ac_decoder {
  unsigned short value = 0;
  unsigned short low = 0;
  unsigned short high = 0;
};

// initialFrequencies may be null (every symbol gets frequency 1). A model
// with a symbol count below 1 is left empty (every symbol is then refused).
QUILLET_API void Ac_model_init(Ac_model* m, int symbols, int* initialFrequencies, int maxFrequency, int adaptive);
QUILLET_API void Ac_model_done(Ac_model* m);
QUILLET_API void Ac_model_save(Ac_model* m, int* out);
QUILLET_API void update_model(Ac_model* m, int symbol);

QUILLET_API void Ac_encoder_init(Ac_encoder* e);
// Symbols outside 0 .. nsym-1, and symbols of frequency 0, write nothing.
QUILLET_API void Ac_encode_symbol(Ac_encoder* e, Ac_model* m, int symbol, OutputVideo* out);
QUILLET_API void Ac_encoder_done(Ac_encoder* e, OutputVideo* out);

QUILLET_API void Ac_decoder_init(Ac_decoder* d, InputVideo* in);
QUILLET_API void Ac_decoder_open(Ac_decoder* d);
QUILLET_API void Ac_decoder_done(Ac_decoder* d);
// A target beyond the model (damaged data) returns 0 without changing the state.
QUILLET_API int Ac_decode_symbol(Ac_decoder* d, Ac_model* m, InputVideo* in);
