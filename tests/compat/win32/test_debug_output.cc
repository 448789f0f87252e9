/*
 * Checks that CapturedDebugOutput sinks nest. The inner sink receives strings while it exists, the
 * outer one collects again after that, and a null string adds nothing.
 */
#include <gtest/gtest.h>

#include "winapi/debug_output.h"

namespace {

TEST(DebugOutput, CapturingSinkCollectsInOrderAndRestoresThePrevious) {
  winapi::CapturedDebugOutput outer;
  OutputDebugStringA("one\n");
  {
    winapi::CapturedDebugOutput inner;
    OutputDebugStringA("two\n");
    EXPECT_EQ(inner.Text(), "two\n");
  }
  OutputDebugStringA("three\n");
  OutputDebugStringA(nullptr);  // ignored
  EXPECT_EQ(outer.Text(), "one\nthree\n");
}

}  // namespace
