/*
 * Reads a file into a byte vector under a caller's bound. The unnamed Read does the reading,
 * ReadWholeFile empties the vector before and after a failure so callers get all bytes or none,
 * and the second overload turns the result into a message.
 */
#include "whole_file.h"

#include <filesystem>
#include <fstream>

namespace brantel::tool {

namespace {

FileRead Read(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileRead::kCannotOpen;
  // A regular file states its size: a large one is refused unread. Pipes and
  // other files are read up to the bound.
  std::error_code ec;
  // A failed query leaves ec set, so neither the size check nor the reserve trusts the 0; a
  // non-regular file gives 0 with ec clear.
  const std::uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
  if (!ec && size > maxBytes) return FileRead::kTooLarge;
  if (!ec) out->reserve(static_cast<std::size_t>(size));
  char chunk[1 << 16];
  // The loop also runs for the last short read, where read fails but gcount is positive: a
  // 70000-byte file arrives as 65536 then 4464 bytes.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    const auto n = static_cast<std::size_t>(in.gcount());
    // Compared against the room left instead of a sum, so it cannot overflow; with maxBytes 100,
    // 90 held and 20 read, 20 > 10 refuses.
    if (n > maxBytes - out->size()) return FileRead::kTooLarge;
    out->insert(out->end(), chunk, chunk + n);
  }
  // Ending at end of file sets eof and fail, which is normal; only bad marks an I/O error.
  return in.bad() ? FileRead::kCannotRead : FileRead::kDone;
}

}  // namespace

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out) {
  out->clear();
  const FileRead result = Read(path, maxBytes, out);
  if (result != FileRead::kDone) out->clear();
  return result;
}

bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out,
                   std::string* error) {
  switch (ReadWholeFile(path, maxBytes, out)) {
    case FileRead::kDone: return true;
    case FileRead::kCannotOpen: *error = "cannot open " + path; break;
    case FileRead::kTooLarge: *error = path + ": file too large"; break;
    case FileRead::kCannotRead: *error = "cannot read " + path; break;
  }
  return false;
}

}  // namespace brantel::tool
