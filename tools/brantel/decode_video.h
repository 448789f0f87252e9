// brantel decode for the standard video types: the input's frames are
// demuxed with libavformat, fed to CPanvex one by one, and the pictures
// written as a YUV4MPEG2 (Y4M) stream.
#pragma once

#include <string>

namespace brantel::tool {

// Decodes up to maxFrames frames (0: all) of input as type (h264, mpeg4,
// mjpeg, wm9 or h263). output: a .y4m file, "-" for stdout, or empty to
// decode and describe only. One line says what was decoded (on stderr when
// the stream goes to stdout). Returns the exit code.
int DecodeVideo(const std::string& type, const std::string& input, const std::string& output, int maxFrames);

}  // namespace brantel::tool
