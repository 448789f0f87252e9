// Tests of whole conversions and deinterlacing that run once per processor
// path: PATH_TEST(Suite, Name) { body } runs the body in a child process
// started with BRANTEL_CPU set to the path's kernel set, so the library
// chooses its kernel tables, and the processor-dependent results, as it does
// on a processor with that set ("plain" also drops the MMX extensions).
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "checkasm.h"

namespace brantel::vidora {

class ProcessorPathTest : public ::testing::TestWithParam<KernelIsa> {
 protected:
  void OnPath(void (*body)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::optional<std::string> previous;
    if (const char* mask = std::getenv("BRANTEL_CPU")) previous = mask;
    setenv("BRANTEL_CPU", KernelIsaName(GetParam()), 1);
    // The child's failures go to its error output, which the parent shows.
    auto run = [body] {
      ::testing::TestPartResultArray results;
      {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
      }
      bool failed = false;
      for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& r = results.GetTestPartResult(i);
        if (!r.failed()) continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
      }
      std::exit(failed ? 1 : 0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "") << "on the " << KernelIsaName(GetParam()) << " path";
    if (previous) setenv("BRANTEL_CPU", previous->c_str(), 1);
    else unsetenv("BRANTEL_CPU");
  }
};

#define PATH_TEST(suite, name)                                      \
  void suite##_##name##_OnPath();                                   \
  TEST_P(suite, name) { OnPath(suite##_##name##_OnPath); }          \
  void suite##_##name##_OnPath()

#define INSTANTIATE_PATHS(suite) \
  INSTANTIATE_TEST_SUITE_P(Path, suite, ::testing::ValuesIn(checkasm::SupportedIsas()), checkasm::IsaName)

}  // namespace brantel::vidora
