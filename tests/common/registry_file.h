// A registry file of a test's own, named by BRANTEL_REGISTRY for the life of
// the object.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

// Creates a uniquely named temporary file holding `content` and points `BRANTEL_REGISTRY` at it;
// the destructor restores the earlier value (or unsets it) and removes the file.
class ScopedRegistryFile {
 public:
  explicit ScopedRegistryFile(const std::string& content) {
    char name[] = "/tmp/brantel-registry-XXXXXX";
    // `mkstemp` only reserves a unique name; the descriptor is closed and the content written
    // through `ofstream`.
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_) << content;
    const char* old = getenv("BRANTEL_REGISTRY");
    hadOld_ = old != nullptr;
    // The old value is copied because `setenv` may invalidate the pointer `getenv` returned.
    if (old) old_ = old;
    setenv("BRANTEL_REGISTRY", path_.c_str(), 1);
  }
  ~ScopedRegistryFile() {
    if (hadOld_) setenv("BRANTEL_REGISTRY", old_.c_str(), 1);
    else unsetenv("BRANTEL_REGISTRY");
    std::remove(path_.c_str());
  }
  const std::string& path() const { return path_; }
  // Rereads the whole file, so writes made by the code under test are visible.
  std::string Content() const {
    std::ifstream in(path_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
  std::string old_;
  bool hadOld_ = false;
};
