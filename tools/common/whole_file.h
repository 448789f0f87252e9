// Reading a whole file into memory, never more than a bound the caller
// gives (files too large are refused before they are read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brantel::tool {

// The bound of the tool's inputs unless a reader has a tighter one.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

enum class FileRead { kDone, kCannotOpen, kTooLarge, kCannotRead };

// The file's bytes in *out (at most maxBytes; a longer file is kTooLarge).
// On failure *out is empty.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out);

// The same, with a one-line message in *error on failure: "cannot open
// PATH", "PATH: file too large" or "cannot read PATH".
bool ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out,
                   std::string* error);

}  // namespace brantel::tool
