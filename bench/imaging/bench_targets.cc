// The main() of the imaging benchmark program. Besides the usual console
// output it collects each benchmark's CPU time per frame (the median when the
// run is repeated, e.g. --benchmark_repetitions=5) and closes with the target
// table of the per-frame kernels at 720 x 576 and 1920 x 1080:
//  - each conversion set against libyuv's equivalent (target ratio <= 1.0);
//  - the filters, the deinterlacer and the privacy mosaic against a memory
//    copy that touches as many bytes (target ratio <= 2.0): one UYVY frame
//    read and written for the filters and the mosaic, one and a half for
//    the deinterlacer.
// The table times each job and its yardstick anew, in interleaved batches
// (best per-frame CPU time of each, interleaved_timing.h), because on a
// shared machine the medians of two separate runs can be taken in different
// conditions; the ratio of the medians of the runs above, where both ran, is
// printed beside it. Other output formats (--benchmark_format=json, csv)
// print no table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/kernel_isa.h"
#include "interleaved_timing.h"
#include "timed_jobs.h"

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


// One row: the job and its yardstick timed in turns, and the ratio of the
// medians of their benchmark runs (named by `runs`) where both ran.
void PrintRow(const TargetReporter& r, const char* job, const std::string& size, const std::string& ours,
              const std::string& yardstick, const char* yardstickName, const std::string (&runs)[2], double target) {
  const bench::TimedJob a = bench::MakeTimedJob(ours), b = bench::MakeTimedJob(yardstick);
  const double medianOurs = r.Time(runs[0]), medianYardstick = r.Time(runs[1]);
  char median[16] = "-";
  if (medianOurs >= 0 && medianYardstick > 0) std::snprintf(median, sizeof median, "%.2f", medianOurs / medianYardstick);
  if (!a || !b) {
    std::printf("%-18s %-10s %10s %10s %-7s %7s %7.1f %8s\n", job, size.c_str(), "-", "-", yardstickName, "-", target,
                median);
    return;
  }
  a();  // first touch of the buffers outside the timing
  b();
  const bench::PairTimes t = bench::BestInterleaved(a, b);
  const double ratio = t.job / t.yardstick;
  std::printf("%-18s %-10s %10.1f %10.1f %-7s %7.2f %7.1f %8s%s\n", job, size.c_str(), t.job * 1e6,
              t.yardstick * 1e6, yardstickName, ratio, target, median, ratio > target ? "  above target" : "");
}

void PrintTargets(const TargetReporter& r) {
  struct Size {
    int w, h, filterIndex;
  };
  const Size sizes[] = {{720, 576, 0}, {1920, 1080, 1}};
  const std::string isa = brantel::KernelIsaName(brantel::ProcessKernelIsa());
  std::printf("\nTargets (best CPU time per frame of interleaved batches, microseconds; kernels chosen at start-up: "
              "%s)\n",
              isa.c_str());
  std::printf("%-18s %-10s %10s %10s %-7s %7s %7s %8s\n", "job", "size", "ours", "yardstick", "(what)", "ratio",
              "target", "medians");
  for (const Size& s : sizes) {
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    // The internal loops (planar to RGB with strides, RGB24 to RGB32) are
    // timed at 720 x 576 only.
    std::vector<const char*> conversions = {"UyvyToI420", "I420ToUyvy", "UyvyToRgb32", "I420ToRgb32"};
    if (s.w == 720) conversions.insert(conversions.end(), {"I420ToRgb32Strided", "I420ToRgb24", "Rgb24ToRgb32"});
    for (const char* job : conversions) {
      const std::string name = std::string(job) + "/" + size;
      const std::string runs[2] = {name + "/" + isa, name + "/libyuv"};
      PrintRow(r, job, size, name, name + "/libyuv", "libyuv", runs, 1.0);
    }
    // A frame copy reads and writes 2wh bytes; the in-place filters and the
    // sharpening into a second picture touch as many; the deinterlacer reads
    // four fields (a frame's worth twice) and writes one frame, as many bytes
    // as a copy of one and a half frames.
    const std::string index = std::to_string(s.filterIndex);
    const std::string frameCopy = "BM_CopyUyvyFrame/" + index + "/0";
    const struct {
      const char* job;
      std::string run;
      std::string copy, copyRun;  // the copy that touches as many bytes
    } filters[] = {
        {"BrightnessFilter", "BM_PublicFilters/" + index + "/0", "CopyUyvyFrame", frameCopy},
        {"ContrastFilter", "BM_PublicFilters/" + index + "/1", "CopyUyvyFrame", frameCopy},
        {"SharpenFilter", "BM_PublicFilters/" + index + "/2", "CopyUyvyFrame", frameCopy},
        {"DeinterlaceFrame", "Deinterlace/" + size + "/" + isa, "CopyDeinterlaceBytes",
         "BM_CopyDeinterlaceBytes/" + index + "/0"},
        {"DLL_PrivacyMask", "BM_PublicFilters/" + index + "/3", "CopyUyvyFrame", frameCopy},
    };
    for (const auto& f : filters) {
      const std::string runs[2] = {f.run, f.copyRun};
      PrintRow(r, f.job, size, std::string(f.job) + "/" + size, f.copy + "/" + size, "copy", runs, 2.0);
    }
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
