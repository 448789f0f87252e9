// The per-slice decoding object of CJpeg2000Decoder: the SDK objects of one
// JP2 picture and the planes it was decoded into. Its planes, stripe
// buffers and worker threads survive from one decode to the next, so
// steady-state decoding allocates only when the picture size changes.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "kakadu/jp2.h"
#include "kakadu/kdu_compressed.h"
#include "kakadu/kdu_stripe_decompressor.h"
#include "kakadu/kdu_threads.h"
#include "panvex/video_slice.h"

namespace brantel::pv_internals {

class Jpeg2000SliceDecoder : public jp2_family_src {
 public:
  enum class Mode { Planar, Packed };

  Jpeg2000SliceDecoder();
  ~Jpeg2000SliceDecoder() override;

  // Decodes the slice's data and fills its output fields. A slice without
  // data succeeds with no picture (null Y). False on any error; the outputs
  // are then cleared.
  bool Decode(VideoSlice& slice, Mode mode);

  // Worker threads beyond the calling thread (0 on a single processor).
  int WorkerThreads() const { return m_threads ? m_threads->get_num_threads() - 1 : 0; }

 private:
  // One component's plane: reallocated only when its size changes.
  struct Plane {
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    unsigned long written = 0;
    void Resize(int w, int h);
  };

  void Run(VideoSlice& slice, Mode mode);
  void PullPlanar(const int (&widths)[3], const int (&heights)[3]);
  void PullPacked(int width, int height);
  void CloseAll();

  jp2_source m_source;
  kdu_codestream m_codestream;
  kdu_stripe_decompressor m_decompressor;
  std::unique_ptr<kdu_thread_env> m_threads;
  std::array<Plane, 3> m_planes;
  std::array<std::vector<unsigned char>, 3> m_stripes;  // planar mode
  std::vector<unsigned char> m_packed;                  // packed mode
  unsigned long m_packedWritten = 0;
};

}  // namespace brantel::pv_internals
