// The Strata stream file of the brantel tool: the 8-byte magic "BRSTRATA",
// then for every frame a 32-bit little-endian length and the frame's bytes.
// Frames are stored as the Strata encoder made them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame_list.h"

namespace brantel::tool {

inline constexpr char kStrataMagic[8] = {'B', 'R', 'S', 'T', 'R', 'A', 'T', 'A'};
// Frames longer than this are taken as damage (the largest 720-wide frame
// is well below it).
inline constexpr std::uint32_t kStrataMaxFrameBytes = 8u << 20;

using StrataFrames = FrameList;

// Reads a stream file; false with a one-line message on a missing file, a
// wrong magic, or a frame that is cut off, too long or shorter than a header.
bool ReadStrataFile(const std::string& path, StrataFrames* frames, std::string* error);
// ReadStrataFile, then the stream's width from its first frame: false with
// a one-line message also when there is no frame or the first frame has no
// 360 or 176 width code.
bool ReadStrataStream(const std::string& path, StrataFrames* frames, int* width, std::string* error);
bool WriteStrataFile(const std::string& path, const StrataFrames& frames, std::string* error);

}  // namespace brantel::tool
