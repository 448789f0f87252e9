// Reading the tool's command-line arguments: file name endings, whole
// numbers and picture sizes.
#pragma once

#include <string>
#include <string_view>

namespace brantel::tool {

// Whether s ends with tail (any s ends with an empty tail).
bool EndsWith(const std::string& s, std::string_view tail);

// A decimal whole number (leading blanks and a sign allowed, nothing after
// it) in lo .. hi; false for anything else, null included, and then *out is
// left as it was.
bool ParseInt(const char* text, int lo, int hi, int* out);

// "WxH" (two such whole numbers joined by 'x'), both sides in minSide ..
// maxSide; false otherwise, leaving *width and *height as they were.
bool ParseSize(const char* text, int minSide, int maxSide, int* width, int* height);

}  // namespace brantel::tool
