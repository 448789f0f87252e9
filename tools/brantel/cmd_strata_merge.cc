// brantel strata merge FILE -o OUT.strata [--group N] [--remove-key-frames]:
// every N consecutive frames merged into one with the Strata transcoder (for
// fast playback); with --remove-key-frames the merged frames are all delta
// frames (a key frame becomes its difference from the running picture).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_strata.h"
#include "cmd_strata_container.h"
#include "command.h"
#include "zephane/ehf_alloc_mem.h"
#include "zephane/strata_frame.h"
#include "zephane/strata_transcoder.h"

namespace brantel::tool {

int StrataMerge(int argc, char** argv) {
  std::string input, output;
  int group = 2;
  bool removeKeys = false;
  StrataPictureSize size;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--group") {
      if (!ParseInt(i + 1 < argc ? argv[i + 1] : nullptr, 1, 100000, &group)) return Fail("--group takes 1 or more");
      ++i;
    } else if (a == "--remove-key-frames") {
      removeKeys = true;
    } else if (a == "--ntsc") {
      size.ntsc = true;
    } else if (!a.empty() && a[0] == '-') {
      return StrataUsage();
    } else if (input.empty()) {
      input = a;
    } else {
      return StrataUsage();
    }
  }
  if (input.empty() || output.empty()) return StrataUsage();

  StrataFrames frames;
  std::string error;
  // Besides the frames, the stream supplies the picture width, which together with --ntsc sets the
  // size the transcoder is built for.
  if (!ReadStrataStream(input, &frames, &size.width, &error)) return Fail(error);

  std::unique_ptr<Zephane::CStrataTranscoder> transcoder;
  try {
    // The last constructor argument is the --remove-key-frames choice; a memory shortage arrives
    // as an EHFAllocMem exception.
    transcoder = std::make_unique<Zephane::CStrataTranscoder>(size.width, size.height(), size.ntsc, removeKeys);
  } catch (const Zephane::EHFAllocMem&) {
    return Fail("out of memory for the Strata transcoder");
  }
  StrataFrames merged;
  std::vector<std::uint8_t> out(Zephane::MaxFrameBytes(size.width));
  // Frames are taken in consecutive groups and the last group may be shorter: 5 frames with
  // --group 2 give groups 0-1, 2-3 and 4, so 3 merged frames.
  for (std::size_t first = 0; first < frames.size(); first += static_cast<std::size_t>(group)) {
    const std::size_t n = std::min(frames.size() - first, static_cast<std::size_t>(group));
    std::vector<void*> pointers;
    std::vector<int> sizes;
    for (std::size_t i = first; i < first + n; ++i) {
      // Each input frame must fit in the output buffer, which is sized for the largest frame of
      // this width.
      if (frames[i].size() > out.size()) return Fail("frame " + std::to_string(i) + " is too long");
      pointers.push_back(frames[i].data());
      sizes.push_back(static_cast<int>(frames[i].size()));
    }
    int outSize = 0;
    // The transcoder receives parallel arrays of frame pointers and byte sizes for the group,
    // writes one merged frame into out and reports its length in outSize.
    const int rc = transcoder->Code(static_cast<int>(n), pointers.data(), sizes.data(), out.data(), outSize);
    // Result -1 means the wavelet engine library could not be loaded; other nonzero results name
    // the frame range of the group.
    if (rc == -1) return Fail("no wavelet engine (libondrelv4a.so ... beside libzephane.so) could be loaded");
    if (rc != 0)
      return Fail("frames " + std::to_string(first) + " to " + std::to_string(first + n - 1) +
                  " could not be merged (result " + std::to_string(rc) + ")");
    merged.emplace_back(out.begin(), out.begin() + outSize);
  }
  if (!WriteStrataFile(output, merged, &error)) return Fail(error);
  std::printf("%s: %zu frames merged into %zu%s\n", output.c_str(), frames.size(), merged.size(),
              removeKeys ? ", key frames removed" : "");
  return 0;
}

}  // namespace brantel::tool
