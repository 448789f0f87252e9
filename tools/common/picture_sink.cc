#include "picture_sink.h"

#include <sys/stat.h>

#include "picture_io.h"

namespace brantel::tool {

bool PictureSink::Open(const std::string& target, std::string* error) {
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

bool PictureSink::Write(const std::uint8_t* uyvy, int width, int height, std::string* error) {
  if (y4m_) {
    if (!y4m_->Write(uyvy, width, height)) *error = "cannot write the Y4M output";
    return error->empty();
  }
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05zu.png", count_++);
  return WriteUyvyAsPng(folder_ + name, uyvy, width, height, error);
}

bool PictureSink::Close() {
  if (!file_) return true;
  const bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  if (file_ != stdout) std::fclose(file_);
  file_ = nullptr;
  return ok;
}

}  // namespace brantel::tool
