// A thread environment: worker threads that help decoding. The calling thread
// counts as the first thread; add_thread() adds one worker.
#pragma once

int kdu_get_num_processors();

class kdu_thread_env {
 public:
  kdu_thread_env() = default;
  kdu_thread_env(const kdu_thread_env&) = delete;
  kdu_thread_env& operator=(const kdu_thread_env&) = delete;
  ~kdu_thread_env() { destroy(); }

  void create();
  bool exists() const { return threads_ > 0; }
  // Adds a worker thread; false when no more can be added.
  bool add_thread();
  // Threads that work on a decode, the calling thread included (0 before create).
  int get_num_threads() const { return threads_; }
  void destroy() { threads_ = 0; }

 private:
  int threads_ = 0;
};
