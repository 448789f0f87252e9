// brantel info FILE: the size of a file, its first bytes in hex, and which
// known format they suggest.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command.h"
#include "panvex/stream_format.h"

namespace {

constexpr std::size_t kShownBytes = 32;
constexpr std::size_t kProbedBytes = 4096;
// A pipe or device is counted up to this many bytes (a device such as
// /dev/zero never ends).
constexpr unsigned long long kCountLimit = 64ull << 20;

// Reads up to size bytes; false with errno set on a read error.
bool ReadUpTo(int fd, unsigned char* data, std::size_t size, std::size_t* got) {
  *got = 0;
  while (*got < size) {
    const ssize_t n = read(fd, data + *got, size - *got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    *got += static_cast<std::size_t>(n);
  }
  return true;
}

int RunInfo(int argc, char** argv) {
  if (argc != 2) return brantel::tool::UsageError("info");
  const char* path = argv[1];

  const int fd = open(path, O_RDONLY);
  if (fd < 0) return brantel::tool::Fail(std::string("cannot open ") + path + ": " + std::strerror(errno));
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    return brantel::tool::Fail(std::string("cannot read ") + path + ": " + std::strerror(error));
  }

  unsigned char head[kProbedBytes];
  std::size_t got = 0;
  bool ok = ReadUpTo(fd, head, sizeof head, &got);
  unsigned long long size = got;
  bool sizeLimited = false;
  if (ok && S_ISREG(st.st_mode)) {
    size = static_cast<unsigned long long>(st.st_size);
  } else if (ok) {
    // A pipe or device: count the rest.
    unsigned char rest[65536];
    std::size_t more = 0;
    while (!sizeLimited && (ok = ReadUpTo(fd, rest, sizeof rest, &more)) && more > 0) {
      size += more;
      sizeLimited = size >= kCountLimit;
    }
  }
  const int readError = errno;
  close(fd);
  if (!ok) return brantel::tool::Fail(std::string("cannot read ") + path + ": " + std::strerror(readError));

  std::printf("file:   %s\n", path);
  if (sizeLimited)
    std::printf("size:   at least %llu bytes (not a regular file; counting stopped)\n", size);
  else
    std::printf("size:   %llu bytes\n", size);
  std::printf("bytes: ");
  for (std::size_t i = 0; i < got && i < kShownBytes; ++i) std::printf(" %02x", head[i]);
  std::printf("%s\n", got == 0 ? " (none)" : got > kShownBytes ? " ..." : "");
  std::printf("format: %s\n", brantel::ProbeStreamFormat(head, got).description.c_str());
  return 0;
}

}  // namespace

BRANTEL_COMMAND("info", "info FILE", "print a file's size, first bytes and the format they suggest", RunInfo);
