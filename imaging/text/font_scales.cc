// The process-wide font scales read by the text functions without explicit
// scales; the flat display interface changes them. Relaxed atomics: a reader
// sees one whole value, and callers order text drawing themselves.
#include <atomic>

#include "vidora/text.h"

namespace {
std::atomic<int> horizontalScale{1};
std::atomic<int> verticalScale{1};
}  // namespace

void SetFontScales(int horizontal, int vertical) {
  horizontalScale.store(horizontal, std::memory_order_relaxed);
  verticalScale.store(vertical, std::memory_order_relaxed);
}

int FontScaleHorizontal() { return horizontalScale.load(std::memory_order_relaxed); }
int FontScaleVertical() { return verticalScale.load(std::memory_order_relaxed); }
