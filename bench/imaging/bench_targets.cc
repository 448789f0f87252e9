// The main() of the imaging benchmark program. Besides the usual console
// output it collects each benchmark's CPU time per frame (the median when the
// run is repeated, e.g. --benchmark_repetitions=5) and closes with the target
// table of the per-frame kernels at 720 x 576 and 1920 x 1080:
//  - each conversion set against libyuv's equivalent (target ratio <= 1.0);
//  - the filters, the deinterlacer and the privacy mosaic against a memory
//    copy that touches as many bytes (target ratio <= 2.0): one UYVY frame
//    read and written for the filters and the mosaic, one and a half for
//    the deinterlacer.
// Rows whose benchmarks were filtered out or skipped print "-".
// Other output formats (--benchmark_format=json, csv) are left as they are.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "winapi/cpu.h"

namespace {

// CPU nanoseconds per frame by benchmark name (without the aggregate
// suffix); medians replace the single runs they summarise.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own console output.
  TargetReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.time_unit != benchmark::kNanosecond) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "median") continue;
        medians_[name] = run.GetAdjustedCPUTime();
      } else if (!medians_.count(name)) {
        single_[name] = run.GetAdjustedCPUTime();
      }
    }
  }

  // The time of a benchmark, or a negative value when it did not run.
  double Time(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    if (auto s = single_.find(name); s != single_.end()) return s->second;
    return -1.0;
  }

 private:
  std::map<std::string, double> medians_, single_;
};

// The instruction set the library chooses at start-up.
const char* ChosenIsa() {
  const winapi::CpuFeatures& cpu = winapi::GetCpuFeatures();
  if (cpu.avx2) return "avx2";
  if (cpu.ssse3) return "ssse3";
  if (cpu.sse2) return "sse2";
  return "plain";
}

void PrintRow(const char* job, const std::string& size, double ours, const char* yardstickName, double yardstick,
              double target) {
  if (ours < 0 || yardstick <= 0) {
    std::printf("%-18s %-10s %10s %10s %-7s %7s %7.1f\n", job, size.c_str(), "-", "-", yardstickName, "-", target);
    return;
  }
  const double ratio = ours / yardstick;
  std::printf("%-18s %-10s %10.1f %10.1f %-7s %7.2f %7.1f%s\n", job, size.c_str(), ours / 1000.0, yardstick / 1000.0,
              yardstickName, ratio, target, ratio > target ? "  above target" : "");
}

void PrintTargets(const TargetReporter& r) {
  struct Size {
    int w, h, filterIndex;
  };
  const Size sizes[] = {{720, 576, 0}, {1920, 1080, 1}};
  const std::string isa = ChosenIsa();
  std::printf("\nTargets (CPU time per frame, microseconds; kernels chosen at start-up: %s)\n", isa.c_str());
  std::printf("%-18s %-10s %10s %10s %-7s %7s %7s\n", "job", "size", "ours", "yardstick", "(what)", "ratio", "target");
  for (const Size& s : sizes) {
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    for (const char* job : {"UyvyToI420", "I420ToUyvy", "UyvyToRgb32", "I420ToRgb32"}) {
      const std::string base = std::string(job) + "/" + size + "/";
      PrintRow(job, size, r.Time(base + isa), "libyuv", r.Time(base + "libyuv"), 1.0);
    }
    // A frame copy reads and writes 2wh bytes; the in-place filters and the
    // sharpening into a second picture touch as many; the deinterlacer reads
    // four fields (a frame's worth twice) and writes one frame, as many bytes
    // as a copy of one and a half frames.
    const std::string index = std::to_string(s.filterIndex);
    const std::string frameCopy = "BM_CopyUyvyFrame/" + index + "/0";
    const struct {
      const char* job;
      std::string name;
      std::string copy;  // the copy that touches as many bytes
    } filters[] = {
        {"BrightnessFilter", "BM_PublicFilters/" + index + "/0", frameCopy},
        {"ContrastFilter", "BM_PublicFilters/" + index + "/1", frameCopy},
        {"SharpenFilter", "BM_PublicFilters/" + index + "/2", frameCopy},
        {"DeinterlaceFrame", "Deinterlace/" + size + "/" + isa, "BM_CopyDeinterlaceBytes/" + index + "/0"},
        {"DLL_PrivacyMask", "BM_PublicFilters/" + index + "/3", frameCopy},
    };
    for (const auto& f : filters) PrintRow(f.job, size, r.Time(f.name), "copy", r.Time(f.copy), 2.0);
  }
}

bool ConsoleFormat(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool console = ConsoleFormat(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (console) {
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTargets(reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
