// brantel filter IN OUT STEP...: runs the picture filters and privacy masks of
// the imaging library on one UYVY frame, step after step, and writes the
// result as PNG (or raw UYVY for a .uyvy name), so each kernel's effect can be
// looked at. IN is any picture the tool reads (PNG, PPM, Y4M, raw 720-wide
// UYVY), made a 720 x 576 frame (720 x 486 with --ntsc).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "arguments.h"
#include "cmd_picture_frame.h"
#include "command.h"
#include "picture_io.h"
#include "vidora/filters.h"
#include "vidora/mask.h"

namespace {

using brantel::tool::EndsWith;
using brantel::tool::Fail;
using brantel::tool::ParseInt;
using brantel::tool::UyvyFrame;

// The three rectangle steps (Black, Mosaic, MosaicFine) are the ones RunFilter checks with
// RectFits before any step runs.
enum class Op { Brightness, Contrast, Sharpen, Grey, Equalise, Black, Mosaic, MosaicFine };

// One parsed command-line step: value is set only for kValue steps and rect only for kRect steps,
// the other keeping its zero default.
struct Step {
  Op op;
  int value = 0;
  RECT rect{0, 0, 0, 0};
  std::string text;  // as given, for messages
};

// One row of the step table: name must equal the text before '=' exactly, and argument decides how
// ParseStep reads the text after it; min and max matter only for kValue.
struct OpName {
  const char* name;
  Op op;
  enum { kNone, kValue, kRect } argument;
  int min, max;  // the value's range
};

// Searched front to back by ParseStep; the names are all distinct, so the order of the rows does
// not change which one matches.
constexpr OpName kOps[] = {
    {"brightness", Op::Brightness, OpName::kValue, -255, 255},
    {"contrast", Op::Contrast, OpName::kValue, -100, 100},
    {"sharpen", Op::Sharpen, OpName::kValue, 1, 100},
    {"grey", Op::Grey, OpName::kNone, 0, 0},
    {"equalise", Op::Equalise, OpName::kNone, 0, 0},
    {"black", Op::Black, OpName::kRect, 0, 0},
    {"mosaic", Op::Mosaic, OpName::kRect, 0, 0},
    {"mosaic-fine", Op::MosaicFine, OpName::kRect, 0, 0},
};

// "NAME", "NAME=V" or "NAME=L,T,R,B"; false with a one-line reason.
bool ParseStep(const std::string& text, Step* step, std::string* error) {
  // Without '=' eq is npos, so name is the whole text and arg is empty; "contrast=-20" gives name
  // "contrast" and arg "-20".
  const auto eq = text.find('=');
  const std::string name = text.substr(0, eq);
  const std::string arg = eq == std::string::npos ? "" : text.substr(eq + 1);
  step->text = text;
  for (const OpName& o : kOps) {
    if (name != o.name) continue;
    step->op = o.op;
    if (o.argument == OpName::kNone) {
      // "grey=" is refused too, because the '=' alone counts as a value.
      if (eq != std::string::npos) *error = "'" + name + "' takes no value";
      return eq == std::string::npos;
    }
    if (o.argument == OpName::kValue) {
      // A value is at most six characters long ("-00255" at the most).
      if (arg.size() > 6 || !ParseInt(arg.c_str(), o.min, o.max, &step->value)) {
        *error = "'" + text + "': " + name + " takes a whole number " + std::to_string(o.min) + ".." +
                 std::to_string(o.max) + " (" + name + "=N)";
        return false;
      }
      return true;
    }
    // The rectangle must be exactly four integers: "10,20,30,40x" fills tail and sscanf returns 5,
    // and "10,20,30" returns 3, so both are refused.
    int v[4];
    char tail = 0;
    if (arg.size() > 32 ||
        std::sscanf(arg.c_str(), "%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3], &tail) != 4) {
      *error = "'" + text + "': " + name + " takes a rectangle " + name + "=LEFT,TOP,RIGHT,BOTTOM";
      return false;
    }
    // Not checked against the picture here, because the frame size is known only after the input
    // is read.
    step->rect = RECT{v[0], v[1], v[2], v[3]};
    return true;
  }
  *error = "unknown step '" + text +
           "' (brightness=N, contrast=N, sharpen=N, grey, equalise, black=L,T,R,B, mosaic=L,T,R,B, "
           "mosaic-fine=L,T,R,B)";
  return false;
}

// The privacy masks do not clip: their rectangle must lie in the picture.
bool RectFits(const RECT& r, const UyvyFrame& f) {
  // right and bottom are exclusive: on a 720 x 576 frame right = 720 is accepted and 721 is
  // refused.
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= f.width &&
         r.bottom <= f.height;
}

// Every step works in place on the frame's pixels except sharpen. Sharpen writes into work and
// then swaps buffers, so the frame holds the result and work keeps the old buffer for the next
// sharpen step. rect is a copy because DLL_PrivacyMask takes a non-const pointer.
void Apply(const Step& s, UyvyFrame& f, std::vector<unsigned char>& work) {
  unsigned char* p = f.pixels.data();
  RECT rect = s.rect;
  switch (s.op) {
    case Op::Brightness: BrightnessFilter(p, f.width, f.height, s.value); break;
    case Op::Contrast: ContrastFilter(p, f.width, f.height, s.value); break;
    case Op::Sharpen:
      // After a swap work already has the frame's size, so this only allocates on the first
      // sharpen step.
      work.resize(f.pixels.size());
      SharpenFilter(p, f.width, f.height, work.data(), s.value);
      f.pixels.swap(work);
      break;
    case Op::Grey: RemoveChromaFilter(p, f.width, f.height); break;
    case Op::Equalise: LumaHistogramFilter(p, f.width, f.height); break;
    // The two flags pick the mask: black passes (false, true), mosaic (false, false) and
    // mosaic-fine (true, false).
    case Op::Black: DLL_PrivacyMask(p, f.width, f.height, &rect, false, true); break;
    case Op::Mosaic: DLL_PrivacyMask(p, f.width, f.height, &rect, false, false); break;
    case Op::MosaicFine: DLL_PrivacyMask(p, f.width, f.height, &rect, true, false); break;
  }
}

int RunFilter(int argc, char** argv) {
  bool ntsc = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    // --ntsc is taken wherever it stands; every other argument is positional: IN, OUT, then the
    // steps.
    if (!std::strcmp(argv[i], "--ntsc")) ntsc = true;
    else args.emplace_back(argv[i]);
  }
  // IN, OUT and at least one step are needed.
  if (args.size() < 3) return brantel::tool::UsageError("filter");
  const std::string& inPath = args[0];
  const std::string& outPath = args[1];
  const bool rawOut = EndsWith(outPath, ".uyvy");
  if (!rawOut && !EndsWith(outPath, ".png")) {
    std::fprintf(stderr, "brantel: %s: the output must be a .png or .uyvy file\n", outPath.c_str());
    return 2;
  }
  // Every step is parsed before the input is opened, so a malformed step exits with status 2 and
  // no file is touched.
  std::vector<Step> steps(args.size() - 2);
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::string error;
    if (!ParseStep(args[i], &steps[i - 2], &error)) {
      std::fprintf(stderr, "brantel: %s\n", error.c_str());
      return 2;
    }
  }

  UyvyFrame frame;
  std::string error;
  if (!brantel::tool::ReadUyvyFrame(inPath, ntsc, &frame, &error)) return Fail(error);
  // Any rectangle that does not fit stops the command before a single step is applied, so no
  // output is written.
  for (const Step& s : steps)
    if ((s.op == Op::Black || s.op == Op::Mosaic || s.op == Op::MosaicFine) && !RectFits(s.rect, frame))
      return Fail("'" + s.text + "': the rectangle must lie inside the " + std::to_string(frame.width) + " x " +
                  std::to_string(frame.height) + " picture, with left < right and top < bottom");

  std::vector<unsigned char> work;
  // Steps run in the order given, each on the result of the one before.
  for (const Step& s : steps) Apply(s, frame, work);

  if (rawOut) {
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(frame.pixels.data()), static_cast<std::streamsize>(frame.pixels.size()));
    // Flushing reports a failed write that the unchecked write call alone would not show.
    if (!out.flush()) return Fail("cannot write " + outPath);
  } else if (!brantel::tool::WriteUyvyAsPng(outPath, frame.pixels.data(), frame.width, frame.height, &error)) {
    return Fail(error);
  }
  std::string applied;
  // Joins the step texts for the summary line, e.g. "grey, sharpen=20".
  for (const Step& s : steps) applied += (applied.empty() ? "" : ", ") + s.text;
  std::printf("%s: %dx%d %s after %s\n", outPath.c_str(), frame.width, frame.height, rawOut ? "UYVY" : "PNG",
              applied.c_str());
  return 0;
}

}  // namespace

BRANTEL_COMMAND("filter",
                "filter IN OUT.{png|uyvy} STEP... [--ntsc]  (STEP: brightness=N contrast=N sharpen=N grey equalise "
                "black=L,T,R,B mosaic=L,T,R,B mosaic-fine=L,T,R,B)",
                "runs picture filters and privacy masks on a 720x576 UYVY frame, in order", RunFilter);
