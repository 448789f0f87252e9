/*
 * Sends each packed picture either to a Y4M clip or to numbered PNG files in a folder; Open makes
 * that choice once, and Write tests y4m_.isOpen() to take the same path every time. count_ numbers
 * the PNG files from zero.
 */
#include "picture_sink.h"

#include <sys/stat.h>

#include <cstdio>

#include "picture_io.h"

namespace brantel::tool {

bool PictureSink::Open(const std::string& target, std::string* error) {
  struct stat st {};
  // A trailing '/' picks a folder even when it does not exist yet, and stat is consulted only
  // otherwise; an empty target falls through to the Y4M sink.
  if (!target.empty() && (target.back() == '/' || (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))) {
    folder_ = target.back() == '/' ? target : target + '/';
    // mkdir fails on a folder that already exists, so its result is not used; the stat below
    // decides.
    mkdir(folder_.c_str(), 0777);
    if (stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      *error = "cannot create the folder " + folder_;
      return false;
    }
    return true;
  }
  return y4m_.Open(target, error);
}

bool PictureSink::Write(const std::uint8_t* uyvy, int width, int height, std::string* error) {
  if (y4m_.isOpen()) return y4m_.Write(uyvy, width, height, error);
  char name[32];
  // count_ advances even when the write fails, so the third call always names frame_00002.png.
  std::snprintf(name, sizeof name, "frame_%05zu.png", count_++);
  return WriteUyvyAsPng(folder_ + name, uyvy, width, height, error);
}

bool PictureSink::Close() { return y4m_.Close(); }

}  // namespace brantel::tool
