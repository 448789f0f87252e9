// The part the tool's stream files share: after their magic and header,
// every frame as a 32-bit little-endian length followed by its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace brantel::tool {

using FrameList = std::vector<std::vector<std::uint8_t>>;

// The frames of data from offset `at` to its end. False with a one-line
// message (naming path and the frame) on a cut length field or a length
// below minLength, above maxLength or past the end of the data.
bool ReadFrameList(const std::vector<std::uint8_t>& data, std::size_t at, std::uint32_t minLength,
                   std::uint32_t maxLength, const std::string& path, FrameList* frames, std::string* error);

// Appends the frames; the caller checks the stream when it closes it.
void WriteFrameList(std::ofstream& out, const FrameList& frames);

// Stores the `bytes` low bytes of v, least significant first.
void WriteLittleEndian(std::ofstream& out, std::uint32_t v, int bytes);

}  // namespace brantel::tool
