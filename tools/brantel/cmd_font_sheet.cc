// brantel font-sheet OUT.png [--scale N] [--inverted]: renders every glyph of
// the built-in bitmap font (codes 33 to 126, 16 to a row) onto a mid-grey
// picture through the text functions, so the font can be looked at.
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "picture_io.h"
#include "vidora/text.h"

namespace {

using brantel::tool::Fail;

constexpr int kPerRow = 16;
constexpr int kMargin = 8;

int RunFontSheet(int argc, char** argv) {
  std::string out;
  int scale = 4;
  int inverted = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
      if (!brantel::tool::ParseInt(argv[++i], 1, 16, &scale)) return Fail("--scale takes 1 to 16");
    } else if (!std::strcmp(argv[i], "--inverted")) {
      inverted = 1;
    } else if (argv[i][0] != '-' && out.empty()) {
      out = argv[i];
    } else {
      return brantel::tool::UsageError("font-sheet");
    }
  }
  if (out.empty()) return brantel::tool::UsageError("font-sheet");

  // Glyphs stand one cell apart so each outline can be seen whole.
  const int cell = 7 * scale;
  const int lines = (94 + kPerRow - 1) / kPerRow;
  const int width = (2 * kMargin + (2 * kPerRow) * cell + 4 + 1) & ~1;
  const int height = 2 * kMargin + lines * 11 * scale;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(2) * width * height);
  for (std::size_t i = 0; i < picture.size(); i += 2) {
    picture[i] = 128;
    picture[i + 1] = 128;
  }
  for (int line = 0; line < lines; ++line) {
    std::string text;
    for (int k = 0; k < kPerRow && line * kPerRow + k < 94; ++k) {
      text += static_cast<char>(33 + line * kPerRow + k);
      text += ' ';
    }
    const int top = kMargin + (lines - 1 - line) * 11 * scale;  // last line lowest in memory
    RECT box{kMargin - 2, top, width - kMargin + 2, top + 11 * scale};
    if (DLL_DrawTextInverted(picture.data(), width, height, 2 * width, text.c_str(), inverted, &box, scale, scale) !=
        0)
      return Fail("the bitmap font is not available");
  }
  // DLL_DrawTextInverted writes glyphs bottom-up; show the rows reversed so
  // the sheet also checks the flipped renderer.
  std::vector<std::uint8_t> upright(picture.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&upright[static_cast<std::size_t>(y) * 2 * width],
                &picture[static_cast<std::size_t>(height - 1 - y) * 2 * width], 2 * static_cast<std::size_t>(width));
  std::string error;
  if (!brantel::tool::WriteUyvyAsPng(out, upright.data(), width, height, &error)) return Fail(error);
  return 0;
}

}  // namespace

BRANTEL_COMMAND("font-sheet", "font-sheet OUT.png [--scale N] [--inverted]",
                "renders every glyph of the built-in bitmap font to a PNG", RunFontSheet);
