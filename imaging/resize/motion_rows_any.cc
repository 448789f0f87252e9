// Motion-picture row tables (the rows have a fixed length: no tails).
#include "resize/motion_rows.h"

namespace brantel::vidora {

namespace {
const MotionRowKernels kPlain{Motion176Row_C, Motion352Row_C, Motion720Row_C};
const MotionRowKernels kSse2{Motion176Row_SSE2, Motion352Row_SSE2, Motion720Row_SSE2};
}  // namespace

const MotionRowKernels& MotionRowKernelsFor(KernelIsa isa) {
  const MotionRowKernels* k = &kPlain;
  if (isa >= KernelIsa::kSse2) k = &kSse2;
  return *k;
}

const MotionRowKernels& MotionRows() {
  static const MotionRowKernels& chosen = MotionRowKernelsFor(ProcessKernelIsa());
  return chosen;
}

}  // namespace brantel::vidora
