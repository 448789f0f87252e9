// Thread environment. The worker threads themselves belong to the decoding
// library, which runs its own pool of get_num_threads() threads per decode.
#include "kakadu/kdu_threads.h"

#include <thread>

namespace {
// More threads than processors only add switching.
constexpr int kMaxThreads = 64;
}  // namespace

int kdu_get_num_processors() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

void kdu_thread_env::create() {
  if (threads_ == 0) threads_ = 1;
}

bool kdu_thread_env::add_thread() {
  if (threads_ == 0 || threads_ >= kMaxThreads) return false;
  ++threads_;
  return true;
}
