// Word-oriented bit writer and reader of the engine's coded streams.
//
// A stream is an array of 32-bit words stored little-endian in memory; bits
// are packed most significant first (the first bit goes to bit 31 of the first
// word). The word 0xFFFFFFFF at position p is a segment marker when p + 1 is
// inside the stream and the word at p + 1 is not 0xFFFFFFFF. The writer does
// no stuffing, so data that happens to form a marker is lost on reading.
//
// The reader never touches a byte at or beyond the length it was opened with:
// it reads whole words only (size = byteLength / 4, rounded down); a trailing
// partial word is ignored. Faults are sticky: the first fault is recorded, and
// every later read returns 0 without advancing until clearFault(). No
// exceptions are thrown; callers check fault() at item or segment boundaries.
//
// Both classes are plain values: the hot decoding loops copy a BitReader into
// a local, work on it and copy it back. The band reader's fast loop instead
// takes the reader's bits as a 64-bit register (takeBulk), reads whole words
// ahead up to dataEnd() (the next marker or the end, where every fault rule
// applies) and puts the register back (putBulk) before anything else reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <ondrel/stream_layout.h>  // kMarkerWord

// For the few functions of the symbol decoding loop that the compiler would
// otherwise leave out of line.
#define ONDREL_ALWAYS_INLINE inline __attribute__((always_inline))

namespace brantel::ondrel {

// Reader faults. The numbers are the engine's fault codes.
enum class Fault : int {
  kNone = 0,
  kMarkerInData = 2,     // a marker met while fetching segment data
  kMissingMarker = 3,    // no marker where a segment must start
  kEndOfData = 4,        // the data ended
  kInvalidSymbol = 5,    // symbol 253 of the fine alphabet, unused after-run pattern
  kUnknownSegmentType = 6,  // unknown segment type byte (raised by the stream layer)
};

inline uint32_t LoadWordLE(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap32(w);
#endif
  return w;
}

inline void StoreWordLE(uint8_t* p, uint32_t w) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap32(w);
#endif
  std::memcpy(p, &w, 4);
}

// ---------------------------------------------------------------------------
// BitWriter: appends bits to caller memory, whole words at a time.
//
// The writer is bounded by the capacity it is given (in bytes, rounded down to
// whole words): a word that would not fit is dropped and overflowed() becomes
// true; the stream is then incomplete and must not be used. Callers whose
// buffer size is guaranteed by other means may pass a generous capacity.
class BitWriter {
 public:
  BitWriter(void* dst, size_t capacityBytes)
      : out_(static_cast<uint8_t*>(dst)), capacityWords_(capacityBytes / 4) {}

  // Appends the n low bits of v, most significant first; 1 <= n <= 32 and
  // v < 2^n (higher bits of v are ignored).
  void putBits(int n, uint32_t v) {
    if (n < 32) v &= (uint32_t{1} << n) - 1;
    if (used_ == 32) emitAccumulator();
    const int total = used_ + n;
    if (total <= 32) {
      acc_ |= static_cast<uint32_t>((uint64_t{v} << (32 - total)));
      used_ = total;
    } else {
      const int rest = total - 32;  // low bits of v that start the next word
      acc_ |= v >> rest;
      emitWord(acc_);
      acc_ = v << (32 - rest);
      used_ = rest;
    }
  }

  // Emits the accumulator when it holds at least one bit, its unused low
  // bits filled with 1 bits. An empty accumulator emits nothing.
  void flush() {
    if (used_ == 0) return;
    if (used_ < 32) acc_ |= (uint32_t{1} << (32 - used_)) - 1;
    emitAccumulator();
  }

  // Flush, then the marker word 0xFFFFFFFF.
  void putMarker() {
    flush();
    emitWord(kMarkerWord);
  }

  // Segment counter: set to -1 by the header writer. startSegment() flushes
  // (segment data starts on a word boundary), writes a marker unless this is
  // the first segment after the header, and increments the counter.
  void resetSegmentCounter() { segment_ = -1; }
  void startSegment() {
    flush();
    if (segment_ >= 0) emitWord(kMarkerWord);
    ++segment_;
  }
  int segmentCounter() const { return segment_; }

  size_t wordsWritten() const { return words_; }
  size_t bytesWritten() const { return words_ * 4; }
  int pendingBits() const { return used_; }
  bool overflowed() const { return overflowed_; }

 private:
  void emitAccumulator() {
    emitWord(acc_);
    acc_ = 0;
    used_ = 0;
  }
  void emitWord(uint32_t w) {
    if (words_ >= capacityWords_) {
      overflowed_ = true;
      return;
    }
    StoreWordLE(out_ + words_ * 4, w);
    ++words_;
  }

  uint8_t* out_;
  size_t capacityWords_;
  size_t words_ = 0;
  uint32_t acc_ = 0;  // pending bits, left-aligned
  int used_ = 0;      // bits used in acc_ (0 to 32)
  int segment_ = -1;
  bool overflowed_ = false;
};

// ---------------------------------------------------------------------------
// BitReader: reads bits from caller memory, one whole word per fetch.
class BitReader {
 public:
  BitReader() = default;
  BitReader(const void* src, size_t byteLength)
      : in_(static_cast<const uint8_t*>(src)), size_(byteLength / 4) {
    loadNext();
  }

  // The word at index p; p < sizeWords().
  uint32_t word(size_t p) const { return LoadWordLE(in_ + p * 4); }

  // True when the word at p is a marker: 0xFFFFFFFF, not the last word, and
  // not followed by another 0xFFFFFFFF.
  bool isMarkerAt(size_t p) const {
    return p + 1 < size_ && word(p) == kMarkerWord && word(p + 1) != kMarkerWord;
  }

  // Returns the next n bits (1 <= n <= 32). On a fault returns 0.
  ONDREL_ALWAYS_INLINE uint32_t getBits(int n) {
    if (fault_ != Fault::kNone) return 0;
    if (vbits_ >= n) {
      const uint32_t v = static_cast<uint32_t>(uint64_t{reg_} >> (32 - n));
      reg_ = static_cast<uint32_t>(uint64_t{reg_} << n);
      vbits_ -= n;
      return v;
    }
    uint32_t next;
    if (!fetch(next)) return 0;
    // vbits_ bits of the register, then the top n - vbits_ bits of next.
    const int fromNext = n - vbits_;
    const uint64_t joined = uint64_t{reg_} << 32 | uint64_t{next} << (32 - vbits_);
    reg_ = static_cast<uint32_t>(uint64_t{next} << fromNext);
    vbits_ = 32 - fromNext;
    return static_cast<uint32_t>(joined >> (64 - n));
  }

  void skipBits(int n) { (void)getBits(n); }

  // The next 32 bits without consuming them: the register followed by the
  // word at pos. Bits beyond the last word read as 1 (they have no defined
  // value; consuming any of them raises kEndOfData).
  ONDREL_ALWAYS_INLINE uint32_t peek32() const {
    const uint64_t window = uint64_t{reg_} << 32 | uint64_t{next_} << (32 - vbits_);
    return static_cast<uint32_t>(window >> 32);
  }

  // Consumes n bits (1 <= n <= 32) already looked at with peek32(), with the
  // same fetch and fault rules as getBits. Returns false on a fault.
  ONDREL_ALWAYS_INLINE bool consume(int n) {
    if (fault_ != Fault::kNone) return false;
    if (vbits_ >= n) {
      reg_ = static_cast<uint32_t>(uint64_t{reg_} << n);
      vbits_ -= n;
      return true;
    }
    uint32_t next;
    if (!fetch(next)) return false;
    const int fromNext = n - vbits_;
    reg_ = static_cast<uint32_t>(uint64_t{next} << fromNext);
    vbits_ = 32 - fromNext;
    return true;
  }

  // Segment start: discards the register; raises kEndOfData at the end of
  // the data; unless this is the first segment after the header (counter
  // -1), the word at pos must be a marker (else kMissingMarker) and is
  // skipped; then increments the counter. Returns false on a fault.
  bool startSegment() {
    if (fault_ != Fault::kNone) return false;
    reg_ = 0;
    vbits_ = 0;
    if (pos_ >= size_) return setFault(Fault::kEndOfData);
    if (segment_ != -1) {
      if (!isMarkerAt(pos_)) return setFault(Fault::kMissingMarker);
      ++pos_;
      loadNext();
    }
    ++segment_;
    return true;
  }

  // Discards the register and advances to the next marker or the end of the
  // data. Does not clear the fault.
  void resync() {
    reg_ = 0;
    vbits_ = 0;
    while (pos_ < size_ && !isMarkerAt(pos_)) ++pos_;
    loadNext();
  }

  void resetSegmentCounter() { segment_ = -1; }
  int segmentCounter() const { return segment_; }

  // ---- bulk reading -------------------------------------------------------
  // The unconsumed bits as a left-aligned 64-bit register of `count` bits
  // (bits below them 0), followed by the words from `pos`. A bulk reader may
  // append the words before dataEnd() to the register, one word at a time,
  // with no marker or length test: none of them can fault.
  struct Bulk {
    uint64_t bits;
    int count;
    size_t pos;
  };
  Bulk takeBulk() const { return {uint64_t{reg_} << 32, vbits_, pos_}; }

  // Takes the state of a bulk reader back: the words it read ahead and has
  // not consumed are returned to the stream, so the reader stands exactly
  // where word-at-a-time reading would have left it.
  void putBulk(const Bulk& b) {
    pos_ = b.pos - static_cast<size_t>(b.count / 32);
    vbits_ = b.count % 32;
    reg_ = vbits_ == 0 ? 0 : static_cast<uint32_t>(b.bits >> 32) & ~(0xFFFFFFFFu >> vbits_);
    loadNext();
  }

  // The first word at or after the current position that is a marker, or
  // sizeWords() when there is none: the words before it can be fetched as
  // data. The scan is remembered, so a stream without markers (or a segment)
  // is scanned once however many bands read it.
  size_t dataEnd() {
    if (pos_ < scanFrom_ || pos_ > scanEnd_) {
      scanFrom_ = pos_;
      scanEnd_ = findMarker(pos_);
    }
    return scanEnd_;
  }
  const uint8_t* data() const { return in_; }

  Fault fault() const { return fault_; }
  bool ok() const { return fault_ == Fault::kNone; }
  void clearFault() { fault_ = Fault::kNone; }
  // Records a fault found by a caller (kInvalidSymbol, kUnknownSegmentType)
  // unless one is already recorded. Always returns false.
  bool setFault(Fault f) {
    if (fault_ == Fault::kNone) fault_ = f;
    return false;
  }

  size_t bytesUsed() const { return pos_ * 4; }
  size_t wordPos() const { return pos_; }
  size_t sizeWords() const { return size_; }
  int bitsInRegister() const { return vbits_; }
  // True when the reader has consumed every bit of every word.
  bool atEnd() const { return vbits_ == 0 && pos_ >= size_; }

 private:
  // Fetches the word at pos into next and advances pos, or records a fault.
  bool fetch(uint32_t& next) {
    if (pos_ >= size_) return setFault(Fault::kEndOfData);
    next = next_;
    if (next == kMarkerWord && isMarkerAt(pos_)) return setFault(Fault::kMarkerInData);
    ++pos_;
    loadNext();
    return true;
  }

  // The word at pos, kept so that peek32() needs no load; all ones past the
  // last word.
  void loadNext() { next_ = pos_ < size_ ? word(pos_) : 0xFFFFFFFFu; }

  // The first marker at or after p, or size_. Four words per step while none
  // of them is all ones.
  size_t findMarker(size_t p) const {
    for (;;) {
      while (p + 4 <= size_) {
        const uint32_t a = word(p), b = word(p + 1), c = word(p + 2), d = word(p + 3);
        if ((a == kMarkerWord) | (b == kMarkerWord) | (c == kMarkerWord) | (d == kMarkerWord)) break;
        p += 4;
      }
      const size_t stop = p + 4 < size_ ? p + 4 : size_;
      for (; p < stop; ++p)
        if (isMarkerAt(p)) return p;
      if (p >= size_) return size_;
    }
  }

  const uint8_t* in_ = nullptr;
  size_t size_ = 0;    // whole words available
  size_t pos_ = 0;     // next word to fetch
  uint32_t reg_ = 0;   // unconsumed bits, left-aligned; bits below vbits_ are 0
  uint32_t next_ = 0xFFFFFFFFu;  // the word at pos_ (all ones past the end)
  int vbits_ = 0;      // valid bits in reg_ (0 to 32)
  int segment_ = -1;
  Fault fault_ = Fault::kNone;
  // dataEnd(): no marker in [scanFrom_, scanEnd_); empty until the first scan.
  size_t scanFrom_ = 1;
  size_t scanEnd_ = 0;
};

}  // namespace brantel::ondrel
