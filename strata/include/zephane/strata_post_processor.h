// Zephane::CStrataPostProcessor: a temporal noise filter for decoded packed
// 4:2:2 pictures (U Y V Y). Each group of bytes is replaced by the mean of
// its last seven versions, weighted by how close each version is to the
// current one. The first call only fills the history. Process filters all
// bytes in two-pixel groups, ProcessLuma only the luma bytes in four-pixel
// groups; they share the history, so an object uses one of them throughout.
// Without SSE2 (BRANTEL_CPU=plain) pictures pass unchanged, and so they do
// when the history could not be allocated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zephane/coefficient_buffer.h"

namespace Zephane {

class CStrataPostProcessor {
 public:
  CStrataPostProcessor(int Width, int Height);
  virtual ~CStrataPostProcessor();
  CStrataPostProcessor(const CStrataPostProcessor&) = delete;
  CStrataPostProcessor& operator=(const CStrataPostProcessor&) = delete;

  // picture: Width * Height * 2 bytes, filtered in place. Always 0.
  virtual int Process(unsigned char* picture);
  virtual int ProcessLuma(unsigned char* picture);

 private:
  int Run(unsigned char* picture, bool lumaOnly);

  std::size_t frameBytes_;
  CoefficientBuffer history_;  // 7 slots of 16 bytes per 16 picture bytes
  int ring_ = 0;
  bool firstFrame_ = true;
};

}  // namespace Zephane
