// Per-frame cost of the conversion and deinterlace kernels at 720 x 576 and
// 1920 x 1080, for each instruction-set path of our kernel tables (plain =
// the reference loops) and, where the same job exists there, libyuv and
// libswscale (both bound at run time, so the benchmark does not depend on
// them at link time; a missing one skips its rows). The internal loops that
// no exported function runs yet (planar to RGB32 with strides, planar to
// RGB24, RGB24 to RGB32) are timed at 720 x 576 against libyuv only.
// Deinterlace and weave are set beside a memcpy of the frame they write.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "convert/convert_pictures.h"
#include "deinterlace/deinterlace_kernels.h"
#include "timed_jobs.h"
#include "vidora/deinterlace.h"

namespace {

using brantel::KernelIsa;
using brantel::vidora::ConvertKernels;
using brantel::vidora::DeinterlaceKernels;

// Frame buffers with non-trivial content.
struct Frame {
  // uyvy holds 2 bytes per pixel, y one, u and v a quarter of the pixels each (4:2:0 chroma), rgb
  // 4 bytes per pixel and rgb24 3; rgb is the output of both the 32-bit and the 24-bit jobs.
  int w, h;
  std::vector<std::uint8_t> uyvy, y, u, v, rgb, rgb24;
  Frame(int w_, int h_)
      : w(w_), h(h_), uyvy(2 * w * h), y(w * h), u(w * h / 4), v(w * h / 4), rgb(4 * w * h), rgb24(3 * w * h) {
    // Index-based fill patterns give every buffer varied content rather than zeros.
    for (std::size_t i = 0; i < uyvy.size(); ++i) uyvy[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
    for (std::size_t i = 0; i < rgb24.size(); ++i) rgb24[i] = static_cast<std::uint8_t>(i * 13 + (i >> 8));
    for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<std::uint8_t>(i * 3 + (i >> 7));
    for (std::size_t i = 0; i < u.size(); ++i) u[i] = static_cast<std::uint8_t>(i * 5), v[i] = static_cast<std::uint8_t>(i * 11);
  }
};

// libswscale, opened by name at first use.
struct Swscale {
  decltype(&sws_getContext) getContext = nullptr;
  decltype(&sws_scale) scale = nullptr;
  decltype(&sws_freeContext) freeContext = nullptr;
  Swscale() {
    // If the library cannot be opened, all three pointers stay null and ok() reports false.
    void* lib = dlopen("libswscale.so.6", RTLD_NOW);
    if (!lib) return;
    getContext = reinterpret_cast<decltype(getContext)>(dlsym(lib, "sws_getContext"));
    scale = reinterpret_cast<decltype(scale)>(dlsym(lib, "sws_scale"));
    freeContext = reinterpret_cast<decltype(freeContext)>(dlsym(lib, "sws_freeContext"));
  }
  // All three symbols are required; one missing one disables every swscale row.
  bool ok() const { return getContext && scale && freeContext; }
};
// A function-local static: the library is opened once, on first use, with initialisation that
// C++11 makes thread-safe.
const Swscale& Sws() {
  static const Swscale sws;
  return sws;
}

// libyuv's C entry points used here (their documented signatures).
struct Libyuv {
  using UyvyToI420Fn = int (*)(const std::uint8_t*, int, std::uint8_t*, int, std::uint8_t*, int, std::uint8_t*, int,
                               int, int);
  using I420ToPackedFn = int (*)(const std::uint8_t*, int, const std::uint8_t*, int, const std::uint8_t*, int,
                                 std::uint8_t*, int, int, int);
  using PackedToPackedFn = int (*)(const std::uint8_t*, int, std::uint8_t*, int, int, int);
  // Each pointer stays null if the library or that one symbol is missing; LibyuvHas checks them
  // per job.
  UyvyToI420Fn uyvyToI420 = nullptr;
  I420ToPackedFn i420ToUyvy = nullptr, i420ToArgb = nullptr, i420ToRgb24 = nullptr;
  PackedToPackedFn uyvyToArgb = nullptr, rgb24ToArgb = nullptr;
  Libyuv() {
    void* lib = dlopen("libyuv.so.0", RTLD_NOW);
    if (!lib) return;
    uyvyToI420 = reinterpret_cast<UyvyToI420Fn>(dlsym(lib, "UYVYToI420"));
    i420ToUyvy = reinterpret_cast<I420ToPackedFn>(dlsym(lib, "I420ToUYVY"));
    i420ToArgb = reinterpret_cast<I420ToPackedFn>(dlsym(lib, "I420ToARGB"));
    i420ToRgb24 = reinterpret_cast<I420ToPackedFn>(dlsym(lib, "I420ToRGB24"));
    uyvyToArgb = reinterpret_cast<PackedToPackedFn>(dlsym(lib, "UYVYToARGB"));
    rgb24ToArgb = reinterpret_cast<PackedToPackedFn>(dlsym(lib, "RGB24ToARGB"));
  }
};
const Libyuv& Yuv() {
  static const Libyuv yuv;
  return yuv;
}

// The first five are public jobs (kJobs); the last three are the internal loops (kInternalJobs).
enum class Job {
  UyvyToI420,
  I420ToUyvy,
  UyvyToRgb32,
  I420ToRgb32,
  UyvyToRgb24,
  I420ToRgb32Strided,
  I420ToRgb24,
  Rgb24ToRgb32
};

// The public function of a job, with a given kernel table.
void RunOurs(Job job, Frame& f, const ConvertKernels& k) {
  using namespace brantel::vidora;
  const unsigned w = f.w, h = f.h;
  switch (job) {
    case Job::UyvyToI420:
      // UYVY rows are 2 * w bytes; the planar buffers come from the same Frame that every job
      // shares.
      UyvyToI420Picture(k, f.uyvy.data(), 2 * w, w, h, f.y.data(), f.u.data(), f.v.data(), w);
      break;
    case Job::I420ToUyvy:
      I420ToUyvyPicture(k, f.y.data(), f.u.data(), f.v.data(), w, w, h, f.uyvy.data(), 2 * w);
      break;
    case Job::UyvyToRgb32:
      UyvyToRgb32Picture(k, f.rgb.data(), w, f.uyvy.data(), w, w, h);
      break;
    case Job::I420ToRgb32:
      // The output is passed as 16-bit words, as this function takes it.
      I420ToRgb32Picture(k, f.y.data(), f.u.data(), f.v.data(), w, h, reinterpret_cast<std::uint16_t*>(f.rgb.data()),
                         2 * w);
      break;
    case Job::UyvyToRgb24:
      UyvyToRgb24Picture(k, f.rgb.data(), 3 * w, f.uyvy.data(), w, w, h);
      break;
    case Job::I420ToRgb32Strided:
      // Chroma rows are w / 2 bytes, half the luma width.
      I420ToRgb32StridedPicture(k, f.y.data(), w, f.u.data(), f.v.data(), w / 2, f.rgb.data(), 4 * w, w, h);
      break;
    case Job::I420ToRgb24:
      I420ToRgb24Picture(k, f.y.data(), w, f.u.data(), f.v.data(), w / 2, f.rgb.data(), 3 * w, w, h);
      break;
    case Job::Rgb24ToRgb32: Rgb24ToRgb32Picture(k, f.rgb24.data(), 3 * w, f.rgb.data(), 4 * w, w, h); break;
  }
}

// Bytes read plus bytes written per frame, at 2 per pixel for UYVY, 1.5 for I420, 4 for RGB32 and
// 3 for RGB24; for example, UyvyToI420 at 720 x 576 (414,720 pixels) gives 829,440 + 622,080 =
// 1,451,520.
std::size_t BytesTouched(Job job, const Frame& f) {
  const std::size_t px = static_cast<std::size_t>(f.w) * f.h;
  switch (job) {
    case Job::UyvyToI420:
    case Job::I420ToUyvy: return 2 * px + px * 3 / 2;
    case Job::UyvyToRgb32:
    case Job::I420ToRgb32: return (job == Job::UyvyToRgb32 ? 2 * px : px * 3 / 2) + 4 * px;
    case Job::UyvyToRgb24: return 2 * px + 3 * px;
    case Job::I420ToRgb32Strided: return px * 3 / 2 + 4 * px;
    case Job::I420ToRgb24: return px * 3 / 2 + 3 * px;
    case Job::Rgb24ToRgb32: return 3 * px + 4 * px;
  }
  // Reached only for a value outside the enumerators.
  return 0;
}

void BM_Ours(benchmark::State& state, Job job, int w, int h, KernelIsa isa) {
  // Every ISA is registered; rows for ones this processor lacks are skipped at run time.
  if (!brantel::KernelIsaSupported(isa)) {
    state.SkipWithError("instruction set not available");
    return;
  }
  const ConvertKernels& k = brantel::vidora::ConvertKernelsFor(isa);
  Frame f(w, h);
  for (auto _ : state) {
    RunOurs(job, f, k);
    // ClobberMemory keeps the kernel's writes from being treated as unused.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BytesTouched(job, f)));
}

void BM_Swscale(benchmark::State& state, Job job, int w, int h) {
  const Swscale& sws = Sws();
  if (!sws.ok()) {
    state.SkipWithError("libswscale not found");
    return;
  }
  // The job is mapped to swscale formats, starting from UYVY to YUV420P (UyvyToI420); RGB32 output
  // is BGRA and RGB24 output BGR24.
  AVPixelFormat from = AV_PIX_FMT_UYVY422, to = AV_PIX_FMT_YUV420P;
  if (job == Job::I420ToUyvy) from = AV_PIX_FMT_YUV420P, to = AV_PIX_FMT_UYVY422;
  if (job == Job::UyvyToRgb32) to = AV_PIX_FMT_BGRA;
  if (job == Job::I420ToRgb32) from = AV_PIX_FMT_YUV420P, to = AV_PIX_FMT_BGRA;
  if (job == Job::UyvyToRgb24) to = AV_PIX_FMT_BGR24;
  // Source and destination sizes are equal, so SWS_POINT converts the format without resampling.
  SwsContext* ctx = sws.getContext(w, h, from, w, h, to, SWS_POINT, nullptr, nullptr, nullptr);
  Frame f(w, h);
  // Plane and stride arrays of four, with unused entries null or zero; the planar output writes
  // back into the Frame's own y, u and v.
  const std::uint8_t* planarIn[4] = {f.y.data(), f.u.data(), f.v.data(), nullptr};
  const int planarStride[4] = {w, w / 2, w / 2, 0};
  const std::uint8_t* packedIn[4] = {f.uyvy.data(), nullptr, nullptr, nullptr};
  const int packedStride[4] = {2 * w, 0, 0, 0};
  std::uint8_t* planarOut[4] = {f.y.data(), f.u.data(), f.v.data(), nullptr};
  std::uint8_t* packedOut[4] = {job == Job::I420ToUyvy ? f.uyvy.data() : f.rgb.data(), nullptr, nullptr, nullptr};
  // Output stride: 2 * w for UYVY, 3 * w for BGR24, 4 * w for BGRA.
  const int rgbStride[4] = {job == Job::I420ToUyvy ? 2 * w : job == Job::UyvyToRgb24 ? 3 * w : 4 * w, 0, 0, 0};
  const bool planarSource = from == AV_PIX_FMT_YUV420P;
  for (auto _ : state) {
    // A YUV420P target means packed UYVY in; otherwise the source is planar or packed according to
    // planarSource.
    if (to == AV_PIX_FMT_YUV420P)
      sws.scale(ctx, packedIn, packedStride, 0, h, planarOut, planarStride);
    else
      sws.scale(ctx, planarSource ? planarIn : packedIn, planarSource ? planarStride : packedStride, 0, h, packedOut,
                rgbStride);
    benchmark::ClobberMemory();
  }
  // The context is freed only after the timed loop.
  sws.freeContext(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BytesTouched(job, f)));
}

// Tells whether the loaded library offers this job's entry point.
bool LibyuvHas(Job job) {
  const Libyuv& yuv = Yuv();
  switch (job) {
    case Job::UyvyToI420: return yuv.uyvyToI420;
    case Job::I420ToUyvy: return yuv.i420ToUyvy;
    case Job::UyvyToRgb32: return yuv.uyvyToArgb;
    case Job::I420ToRgb32:
    // The strided job maps to the same I420ToARGB, whose signature already takes strides.
    case Job::I420ToRgb32Strided: return yuv.i420ToArgb;
    case Job::I420ToRgb24: return yuv.i420ToRgb24;
    case Job::Rgb24ToRgb32: return yuv.rgb24ToArgb;
    // No UYVY to RGB24 entry is loaded, so this job has no libyuv row.
    case Job::UyvyToRgb24: return false;
  }
  return false;
}

// libyuv's equivalent of RunOurs (LibyuvHas(job) must hold).
void RunLibyuv(Job job, Frame& f) {
  const Libyuv& yuv = Yuv();
  const int w = f.w, h = f.h;
  switch (job) {
    case Job::UyvyToI420:
      yuv.uyvyToI420(f.uyvy.data(), 2 * w, f.y.data(), w, f.u.data(), w / 2, f.v.data(), w / 2, w, h);
      break;
    case Job::I420ToUyvy:
      yuv.i420ToUyvy(f.y.data(), w, f.u.data(), w / 2, f.v.data(), w / 2, f.uyvy.data(), 2 * w, w, h);
      break;
    case Job::UyvyToRgb32: yuv.uyvyToArgb(f.uyvy.data(), 2 * w, f.rgb.data(), 4 * w, w, h); break;
    case Job::I420ToRgb32:
    case Job::I420ToRgb32Strided:
      yuv.i420ToArgb(f.y.data(), w, f.u.data(), w / 2, f.v.data(), w / 2, f.rgb.data(), 4 * w, w, h);
      break;
    case Job::I420ToRgb24:
      yuv.i420ToRgb24(f.y.data(), w, f.u.data(), w / 2, f.v.data(), w / 2, f.rgb.data(), 3 * w, w, h);
      break;
    case Job::Rgb24ToRgb32: yuv.rgb24ToArgb(f.rgb24.data(), 3 * w, f.rgb.data(), 4 * w, w, h); break;
    // Never timed: LibyuvHas rules this job out first.
    case Job::UyvyToRgb24: break;
  }
}

void BM_Libyuv(benchmark::State& state, Job job, int w, int h) {
  if (!LibyuvHas(job)) {
    state.SkipWithError("libyuv has no such conversion here");
    return;
  }
  Frame f(w, h);
  for (auto _ : state) {
    RunLibyuv(job, f);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * BytesTouched(job, f)));
}

// Fields of w x h/2 into a w x h frame.
struct Fields {
  // fh is the field height; the four fields hold 2 * w * fh bytes each, and frame holds 2 * w * h.
  int w, fh;
  std::vector<std::uint8_t> f[4], frame;
  Fields(int w_, int h) : w(w_), fh(h / 2), frame(2 * w_ * h) {
    for (int k = 0; k < 4; ++k) {
      f[k].resize(2 * w * fh);
      for (std::size_t i = 0; i < f[k].size(); ++i)
        f[k][i] = static_cast<std::uint8_t>((i * 7 + k * ((i >> 10) & 15)) & 255);
    }
  }
};

// DeinterlaceFrame with a given kernel table.
void Deinterlace(Fields& fs, const DeinterlaceKernels& k) {
  // Rows are 2 * w bytes, and fh rows are passed.
  brantel::vidora::DeinterlacePlane(k, fs.frame.data(), fs.f[0].data(), fs.f[1].data(), fs.f[2].data(),
                                    fs.f[3].data(), false, 2 * static_cast<std::size_t>(fs.w), fs.fh);
}

void BM_Deinterlace(benchmark::State& state, int w, int h, KernelIsa isa) {
  if (!brantel::KernelIsaSupported(isa)) {
    state.SkipWithError("instruction set not available");
    return;
  }
  const DeinterlaceKernels& k = brantel::vidora::DeinterlaceKernelsFor(isa);
  Fields fs(w, h);
  for (auto _ : state) {
    Deinterlace(fs, k);
    benchmark::ClobberMemory();
  }
  // Reads four fields (two frames' worth), writes one frame.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs.frame.size() * 3));
}

void BM_Weave(benchmark::State& state, int w, int h) {
  Fields fs(w, h);
  for (auto _ : state) {
    // Two fields are read (one frame's worth) and one frame is written, hence the factor of 2
    // below.
    WeaveFrame(fs.frame.data(), fs.f[0].data(), fs.f[1].data(), w, fs.fh);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs.frame.size() * 2));
}

// The memory-copy yardstick: one frame of UYVY copied.
void BM_Memcpy(benchmark::State& state, int w, int h) {
  std::vector<std::uint8_t> a(2 * w * h, 1), b(2 * w * h);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  // The copy reads and writes a.size() bytes each, so twice that is counted.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.size() * 2));
}

// Names used both for benchmark rows and for timed-job names.
const struct {
  const char* name;
  Job job;
} kJobs[] = {{"UyvyToI420", Job::UyvyToI420},
             {"I420ToUyvy", Job::I420ToUyvy},
             {"UyvyToRgb32", Job::UyvyToRgb32},
             {"I420ToRgb32", Job::I420ToRgb32},
             {"UyvyToRgb24", Job::UyvyToRgb24}};

// The internal loops, at 720 x 576 only.
const struct {
  const char* name;
  Job job;
} kInternalJobs[] = {{"I420ToRgb32Strided", Job::I420ToRgb32Strided},
                     {"I420ToRgb24", Job::I420ToRgb24},
                     {"Rgb24ToRgb32", Job::Rgb24ToRgb32}};

const struct {
  int w, h;
} kSizes[] = {{720, 576}, {1920, 1080}};

// The target table's jobs: the public functions with the kernels chosen at
// start-up, and libyuv's equivalents.
void RegisterTimedConversion(Job job, const std::string& name, int w, int h) {
  // The factory builds the frame when it runs; the shared_ptr captured by the job keeps that frame
  // alive for as long as the TimedJob exists.
  bench::RegisterTimedJob(name, [job, w, h] {
    auto f = std::make_shared<Frame>(w, h);
    return bench::TimedJob([job, f] { RunOurs(job, *f, brantel::vidora::Convert()); });
  });
  bench::RegisterTimedJob(name + "/libyuv", [job, w, h] {
    // An empty TimedJob stands for a job libyuv lacks, so no null function pointer is ever called.
    if (!LibyuvHas(job)) return bench::TimedJob();
    auto f = std::make_shared<Frame>(w, h);
    return bench::TimedJob([job, f] { RunLibyuv(job, *f); });
  });
}

void RegisterTimedJobs(int w, int h, const std::string& size) {
  for (const auto& j : kJobs)
    if (j.job != Job::UyvyToRgb24) RegisterTimedConversion(j.job, std::string(j.name) + "/" + size, w, h);
  // The internal loops are registered at 720 x 576 only.
  if (w == 720)
    for (const auto& j : kInternalJobs) RegisterTimedConversion(j.job, std::string(j.name) + "/" + size, w, h);
  bench::RegisterTimedJob("DeinterlaceFrame/" + size, [w, h] {
    auto fs = std::make_shared<Fields>(w, h);
    return bench::TimedJob([fs] { Deinterlace(*fs, brantel::vidora::Deinterlace()); });
  });
}

// Row names take the form job/size/ISA, for example "UyvyToI420/720x576/" followed by the ISA
// name; the libyuv and swscale rows end in "/libyuv" and "/swscale".
int Register() {
  for (const auto& s : kSizes) {
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    for (const auto& j : kJobs) {
      for (KernelIsa isa : brantel::kAllKernelIsas)
        benchmark::RegisterBenchmark((std::string(j.name) + "/" + size + "/" + brantel::KernelIsaName(isa)).c_str(),
                                     BM_Ours, j.job, s.w, s.h, isa);
      // The swscale row is registered for all five public jobs, the libyuv row for all but
      // UyvyToRgb24.
      if (j.job != Job::UyvyToRgb24)
        benchmark::RegisterBenchmark((std::string(j.name) + "/" + size + "/libyuv").c_str(), BM_Libyuv, j.job, s.w,
                                     s.h);
      benchmark::RegisterBenchmark((std::string(j.name) + "/" + size + "/swscale").c_str(), BM_Swscale, j.job, s.w,
                                   s.h);
    }
    for (KernelIsa isa : brantel::kAllKernelIsas)
      benchmark::RegisterBenchmark(("Deinterlace/" + size + "/" + brantel::KernelIsaName(isa)).c_str(),
                                   BM_Deinterlace, s.w, s.h, isa);
    if (s.w == 720)
      for (const auto& j : kInternalJobs) {
        for (KernelIsa isa : brantel::kAllKernelIsas)
          benchmark::RegisterBenchmark((std::string(j.name) + "/" + size + "/" + brantel::KernelIsaName(isa)).c_str(),
                                       BM_Ours, j.job, s.w, s.h, isa);
        benchmark::RegisterBenchmark((std::string(j.name) + "/" + size + "/libyuv").c_str(), BM_Libyuv, j.job, s.w,
                                     s.h);
      }
    benchmark::RegisterBenchmark(("Weave/" + size).c_str(), BM_Weave, s.w, s.h);
    benchmark::RegisterBenchmark(("MemcpyFrame/" + size).c_str(), BM_Memcpy, s.w, s.h);
    RegisterTimedJobs(s.w, s.h, size);
  }
  return 0;
}
// Initialising this constant runs Register during static initialisation, before main runs the
// benchmarks.
const int registered = Register();

}  // namespace

// The imaging benchmark program's main() and its target table are in
// bench_targets.cc (all bench_*.cc files of this folder form one program).
