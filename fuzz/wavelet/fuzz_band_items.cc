// Band item decoder on raw bytes. The first three input bytes choose the
// coding (coarse A, fine B, fine C, delta B, delta C) and the band size; the
// rest is the stream, read from an exactly sized block so any overrun is
// caught. The decoded band must stay inside its rows (guard samples around
// it), the fast reader must match the item-by-item reference in fault, band
// and reader state, and whatever was decoded must survive a re-encode and a
// second decode unchanged (unless the new stream happens to contain a marker
// word).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ondrel_core/band_items.h"

namespace {

using namespace brantel::ondrel;

constexpr int16_t kGuard = 0x3C3C;
constexpr int kPad = 5;  // guard samples right of each row

const BandCoding kCodings[] = {
    {Alphabet::kCoarse, TableId::kA, false}, {Alphabet::kFine, TableId::kB, false},
    {Alphabet::kFine, TableId::kC, false},   {Alphabet::kFine, TableId::kB, true},
    {Alphabet::kFine, TableId::kC, true},
};

struct Band {
  int width, height;
  ptrdiff_t stride;
  std::vector<int16_t> plane;  // a guard row above and below
  Band(int w, int h) : width(w), height(h), stride(w + kPad), plane(static_cast<size_t>(stride) * (h + 2)) {
    for (size_t i = 0; i < plane.size(); ++i) {
      const ptrdiff_t row = static_cast<ptrdiff_t>(i) / stride - 1;
      const ptrdiff_t col = static_cast<ptrdiff_t>(i) % stride;
      plane[i] = (row >= 0 && row < h && col < w) ? 0 : kGuard;
    }
  }
  int16_t* data() { return plane.data() + stride; }
  void checkGuards() const {
    for (size_t i = 0; i < plane.size(); ++i) {
      const ptrdiff_t row = static_cast<ptrdiff_t>(i) / stride - 1;
      const ptrdiff_t col = static_cast<ptrdiff_t>(i) % stride;
      if (!(row >= 0 && row < height && col < width) && plane[i] != kGuard) std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const BandCoding coding = kCodings[data[0] % 5];
  const int width = 1 + data[1] % 200;
  const int height = 1 + data[2] % 160;
  const size_t length = size - 3;
  std::vector<uint8_t> stream(data + 3, data + size);  // exactly `length` bytes

  Band first(width, height);
  BitReader r(stream.data(), length);
  const Fault fault = ReadBandItems(r, coding, first.data(), width, height, first.stride);
  if (fault != r.fault() || r.bytesUsed() > length) std::abort();
  first.checkGuards();

  Band reference(width, height);
  BitReader rr(stream.data(), length);
  if (ReadBandItemsByItem(rr, coding, reference.data(), width, height, reference.stride) != fault) std::abort();
  if (reference.plane != first.plane) std::abort();
  if (rr.bytesUsed() != r.bytesUsed() || rr.bitsInRegister() != r.bitsInRegister() || rr.peek32() != r.peek32())
    std::abort();

  // Whatever was decoded is codable and decodes back to itself.
  std::vector<uint8_t> recoded(static_cast<size_t>(width) * height * 8 + 64);
  BitWriter w(recoded.data(), recoded.size());
  if (!WriteBandItems(w, coding, first.data(), width, height, first.stride)) std::abort();
  w.flush();
  if (w.overflowed()) std::abort();
  Band second(width, height);
  BitReader r2(recoded.data(), w.bytesWritten());
  const Fault refault = ReadBandItems(r2, coding, second.data(), width, height, second.stride);
  // The format has no stuffing: coded data that happens to form a marker word
  // is lost on reading. That is the format's limit, not a decoder fault.
  if (refault == Fault::kMarkerInData) return 0;
  if (refault != Fault::kNone) std::abort();
  if (second.plane != first.plane) std::abort();
  return 0;
}
