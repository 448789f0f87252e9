// brantel strata info FILE: one line per frame (size, key or delta, quality,
// width, flags, frames since the key frame) and a summary.
#include <cstdio>
#include <string>

#include "cmd_strata.h"
#include "cmd_strata_container.h"
#include "common/byte_reader.h"
#include "command.h"
#include "zephane/strata_frame.h"

namespace brantel::tool {

int StrataInfo(int argc, char** argv) {
  // Takes exactly one argument, the Strata file.
  if (argc != 2) return StrataUsage();
  StrataFrames frames;
  std::string error;
  if (!ReadStrataFile(argv[1], &frames, &error)) return Fail(error);
  std::size_t bytes = 0, keys = 0;
  std::printf("%s: %zu frames\n", argv[1], frames.size());
  std::printf("%6s %9s %5s %7s %5s %5s %7s\n", "frame", "bytes", "type", "quality", "width", "flags", "since");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    // The key or delta type comes from the frame's own bytes, not from its position in the file.
    const bool key = Zephane::isDeltaKeyframe(f.data());
    keys += key;
    bytes += f.size();
    // The quality column is the little-endian 16-bit value at the frame's start, and the flags
    // column is byte 2 printed raw, with the quantiser and luma-only bits also spelled out.
    std::printf("%6zu %9zu %5s %7u %5d  0x%02X %7u%s%s\n", i, f.size(), key ? "key" : "delta",
                static_cast<unsigned>(brantel::LoadLe16(f.data())), Zephane::GetDeltaFrameWidth(f.data()), f[2],
                Zephane::GetFramesSinceKeyFrame(f.data()), (f[2] & Zephane::kFlagQuantisers) ? " quantisers" : "",
                (f[2] & Zephane::kFlagLumaOnly) ? " luma-only" : "");
  }
  // The average is printed as 0 for a file with no frames instead of dividing by zero.
  std::printf("total: %zu bytes, %zu key frames, %zu delta frames, %.0f bytes per frame\n", bytes, keys,
              frames.size() - keys, frames.empty() ? 0.0 : static_cast<double>(bytes) / frames.size());
  return 0;
}

}  // namespace brantel::tool
