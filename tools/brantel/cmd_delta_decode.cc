// brantel delta decode FILE -o OUT.y4m|-|DIR/: the pictures of a Delta
// stream file as a 4:2:2 Y4M clip (a file, or standard output for "-") or as
// PNG files frame_00000.png ... in a folder.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cmd_delta.h"
#include "cmd_strata_y4m.h"
#include "command.h"
#include "picture_io.h"
#include "quillet/delta_codec.h"

namespace brantel::tool {

namespace {

class DeltaPictureSink {
 public:
  bool Open(const std::string& target, std::string* error) {
    struct stat st {};
    if (!target.empty() && (target.back() == '/' || (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))) {
      folder_ = target.back() == '/' ? target : target + '/';
      mkdir(folder_.c_str(), 0777);
      if (stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "cannot create the folder " + folder_;
        return false;
      }
      return true;
    }
    file_ = target == "-" ? stdout : std::fopen(target.c_str(), "wb");
    if (!file_) {
      *error = "cannot create " + target;
      return false;
    }
    y4m_ = std::make_unique<Y4mWriter>(file_);
    return true;
  }
  bool Write(const std::uint8_t* uyvy, int width, int height, std::string* error) {
    if (y4m_) {
      if (!y4m_->Write(uyvy, width, height)) *error = "cannot write the Y4M output";
      return error->empty();
    }
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05zu.png", count_++);
    return WriteUyvyAsPng(folder_ + name, uyvy, width, height, error);
  }
  bool Close() {
    if (!file_) return true;
    const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
    if (file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    return ok;
  }

 private:
  std::string folder_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<Y4mWriter> y4m_;
  std::size_t count_ = 0;
};

}  // namespace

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
  DeltaPictureSink sink;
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
