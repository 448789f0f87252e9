// brantel delta decode FILE -o OUT.y4m|-|DIR/: the pictures of a Delta
// stream file as a 4:2:2 Y4M clip (a file, or standard output for "-") or as
// PNG files frame_00000.png ... in a folder.
#include <cstdio>
#include <memory>
#include <string>

#include "cmd_delta.h"
#include "command.h"
#include "picture_sink.h"
#include "quillet/delta_codec.h"

namespace brantel::tool {

int DeltaDecode(int argc, char** argv) {
  std::string input, output;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (input.empty() && (a.empty() || a[0] != '-')) input = a;
    else return DeltaUsage();
  }
  if (input.empty() || output.empty()) return DeltaUsage();
  std::string error;
  DeltaFile file;
  if (!ReadDeltaFile(input, &file, &error)) return Fail(error);
  DeltaDecoder decoder(file.width, file.height, 720, 288, file.period);
  PictureSink sink;
  if (!sink.Open(output, &error)) return Fail(error);
  std::size_t damaged = 0;
  for (auto& frame : file.frames) {
    InputVideoBuffer in(frame.data(), frame.size());
    const unsigned char* picture = decoder.DecodeFrame(&in);
    damaged += decoder.lastFrameDamaged();
    if (!sink.Write(picture, file.width, file.height, &error)) return Fail(error);
  }
  if (!sink.Close()) return Fail("cannot write " + output);
  std::fprintf(stderr, "%s: %zu frames of %dx%d decoded%s\n", input.c_str(), file.frames.size(), file.width,
               file.height, damaged ? (", " + std::to_string(damaged) + " damaged").c_str() : "");
  return 0;
}

}  // namespace brantel::tool
