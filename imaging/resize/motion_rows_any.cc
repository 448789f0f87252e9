// Motion-picture row tables (the rows have a fixed length: no tails).
#include "resize/motion_rows.h"

namespace brantel::vidora {

namespace {
const MotionRowKernels kPlain{Motion176Row_C, Motion352Row_C, Motion720Row_C};
const MotionRowKernels kSse2{Motion176Row_SSE2, Motion352Row_SSE2, Motion720Row_SSE2};
}  // namespace

const MotionRowKernels& MotionRowsFor(KernelIsa isa) { return isa == KernelIsa::kPlain ? kPlain : kSse2; }

const MotionRowKernels& MotionRows() {
  static const MotionRowKernels& chosen = MotionRowsFor(ChosenKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
