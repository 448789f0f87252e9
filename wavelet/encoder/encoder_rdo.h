// Rate-distortion optimised quantisation of one band: each coefficient's
// value is chosen to minimise squared error + lambda * bits with the real
// code lengths of the band's table. A value may be lowered by one step when
// the smaller value's code saves more than the error it adds, and a value is
// set to zero when the bits of the runs around it and of its own code cost
// more than the error zeroing adds (an isolated small value splitting a long
// zero run is the typical case).
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoder_quantiser.h"
#include "encoder_rate.h"

namespace brantel::ondrel {

struct BandRdoResult {
  uint64_t bits = 0;       // item bits of the band as written
  double squaredError = 0;  // sum of (coefficient - reconstruction)^2
};

// Quantises count coefficients of band `band` with the quantiser; lambda is
// in squared coefficient units per bit (0 gives plain rounding to nearest).
BandRdoResult RdoQuantiseBand(int band, const float* coefficients, size_t count, const BandQuantiser& quantiser,
                              const ItemRate& rate, double lambda, int16_t* out);

}  // namespace brantel::ondrel
