// The in-memory compressed source and the message sinks the decoder relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg2000/kd_input_buffer.h"
#include "kakadu/kdu_messaging.h"

namespace {

using brantel::pv_internals::kd_input_buffer;

// One source is walked through its whole life. Reads return at most what is left, and the position
// stops at the size of 10. close() rewinds the position to 0, and all three scope setters answer
// false.
TEST(KdInputBuffer, ReadsWhatIsLeftAndNeverMore) {
  const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  kd_input_buffer source(bytes, sizeof bytes);
  EXPECT_EQ(source.get_capabilities(), KDU_SOURCE_CAP_SEQUENTIAL | KDU_SOURCE_CAP_SEEKABLE);
  unsigned char out[16] = {};
  // A negative count reads nothing and leaves the position at 0. The next read proves this: it
  // starts at byte 0, so out[3] is 3.
  EXPECT_EQ(source.read(out, -5), 0);
  EXPECT_EQ(source.read(out, 4), 4);
  EXPECT_EQ(out[3], 3);
  EXPECT_EQ(source.get_pos(), 4);
  // From position 4, a request for 16 bytes gets 10 - 4 = 6, so out[5] receives byte 9.
  EXPECT_EQ(source.read(out, 16), 6);  // only the 6 bytes left
  EXPECT_EQ(out[5], 9);
  EXPECT_EQ(source.read(out, 16), 0);
  EXPECT_EQ(source.get_pos(), 10);
  EXPECT_TRUE(source.close());
  EXPECT_EQ(source.get_pos(), 0);
  EXPECT_FALSE(source.set_tileheader_scope(0, 1));
  EXPECT_FALSE(source.set_precinct_scope(0));
  EXPECT_FALSE(source.set_main_header_scope());
}

// Each case starts a fresh source that has already read 3 bytes, so a refused seek shows as the
// position staying at 3. An offset equal to the size (10) is refused just like 11 and -1.
TEST(KdInputBuffer, SeeksOnlyBelowTheSize) {
  const unsigned char bytes[10] = {};
  struct Case {
    kdu_long offset;
    bool accepted;
  };
  const Case cases[] = {{0, true}, {9, true}, {10, false}, {11, false}, {-1, false}};
  for (const Case& c : cases) {
    kd_input_buffer source(bytes, sizeof bytes);
    unsigned char out[4];
    source.read(out, 3);
    EXPECT_EQ(source.seek(c.offset), c.accepted) << c.offset;
    EXPECT_EQ(source.get_pos(), c.accepted ? c.offset : 3) << c.offset;
  }
}

TEST(KdInputBuffer, EmptySourceReadsNothing) {
  // A null pointer with a nonzero size acts as an empty source: reads return 0. Seeking to 0 is
  // refused here, although the 10-byte source accepts it.
  kd_input_buffer source(nullptr, 100);
  unsigned char out[4];
  EXPECT_EQ(source.read(out, 4), 0);
  EXPECT_FALSE(source.seek(0));
}

// Concatenates every piece of text and counts only the flushes that pass end = true. A test can
// then check both the wrapped text and that the message was ended once.
class CapturingSink : public kdu_message {
 public:
  void put_text(const char* text) override { text_ += text; }
  void flush(bool end) override { ends_ += end ? 1 : 0; }
  std::string text_;
  int ends_ = 0;
};

TEST(KduMessages, ErrorsReachTheSinkAndEndTheOperation) {
  CapturingSink sink;
  kdu_message_formatter formatter(&sink, 20);
  kdu_customize_errors(&formatter);
  bool thrown = false;
  try {
    kdu_raise_error("a fairly long message that needs wrapping over lines");
  } catch (kdu_exception) {
    thrown = true;
  }
  // The sink is local to this test, so the handler is cleared before it goes out of scope and
  // before any later test raises an error.
  kdu_customize_errors(nullptr);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(sink.ends_, 1);
  std::size_t start = 0;
  // Measures each line between newlines; with the formatter built for 20 columns, no line may
  // exceed 20 characters.
  for (std::size_t nl; (nl = sink.text_.find('\n', start)) != std::string::npos; start = nl + 1)
    EXPECT_LE(nl - start, 20u) << sink.text_;
  // After the loop, start points just past the last newline. Equality with the size means no
  // unterminated tail was left.
  EXPECT_EQ(start, sink.text_.size());  // ends with a complete line
}

TEST(KduMessages, WithoutSinksErrorsStillThrow) {
  // With both handlers cleared, the warning is dropped without an exception, while the error still
  // throws kdu_exception.
  kdu_customize_errors(nullptr);
  kdu_customize_warnings(nullptr);
  kdu_issue_warning("dropped");
  EXPECT_THROW(kdu_raise_error("dropped"), kdu_exception);
}

}  // namespace
