// Timing of a job beside its yardstick on a shared machine: the two run in
// alternating batches and each keeps its best per-call CPU time, so that a
// period of interference from elsewhere slows both alike and their ratio
// holds where medians of separate runs would drift apart.
#pragma once

#include <algorithm>
#include <ctime>

namespace bench {

inline double ThreadCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Best per-call CPU time of fn, in seconds, over batches of calls.
template <typename Fn>
double BestPerCall(Fn&& fn, int batches = 7, int calls = 10) {
  double best = 1e30;
  for (int b = 0; b < batches; ++b) {
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < calls; ++i) fn();
    best = std::min(best, (ThreadCpuSeconds() - start) / calls);
  }
  return best;
}

struct PairTimes {
  double job = 1e30, yardstick = 1e30;  // best seconds per call
};

// Rounds of a batch series of each, in turns.
template <typename Job, typename Yardstick>
PairTimes BestInterleaved(Job&& job, Yardstick&& yardstick, int rounds = 3) {
  PairTimes t;
  for (int r = 0; r < rounds; ++r) {
    t.job = std::min(t.job, BestPerCall(job));
    t.yardstick = std::min(t.yardstick, BestPerCall(yardstick));
  }
  return t;
}

}  // namespace bench
