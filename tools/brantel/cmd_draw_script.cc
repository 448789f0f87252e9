// Reading and running the shape script of `brantel draw`.
#include "cmd_draw_script.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "brantel/imaging/graphics.h"

namespace brantel::tool {

namespace {

using imaging::Color;
using imaging::PointT;
using imaging::Status;

// Gives readable names to the imaging status codes in the stderr messages about refused shapes;
// any other code prints as "failure".
const char* StatusName(Status s) {
  switch (s) {
    case imaging::Ok: return "Ok";
    case imaging::InvalidParameter: return "InvalidParameter";
    case imaging::NotSupported: return "NotSupported";
    case imaging::FormatMismatch: return "FormatMismatch";
    case imaging::OutOfBounds: return "OutOfBounds";
    case imaging::OutOfArea: return "OutOfArea";
    default: return "failure";
  }
}

// Whole numbers of a line after the command word; false on anything else.
bool ReadNumbers(std::istringstream& in, std::vector<double>* out) {
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // Each word must parse in full as a finite number no larger than 1e9 in magnitude, so "12px"
    // and "1e10" fail. Fractions are accepted here and truncated toward zero when Run reads them
    // through i.
    if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
    out->push_back(v);
  }
  return true;
}

// Keeps the drawing state that lines change (colour, pen width, alignment) along with a Graphics
// over the bitmap. That state carries from one line to the next until changed.
class ScriptRunner {
 public:
  explicit ScriptRunner(imaging::Bitmap& bitmap) : graphics_(bitmap) {}

  // Runs one command; returns an error text, or empty.
  std::string Run(const std::string& command, const std::vector<double>& n, const std::string& where,
                  DrawReport* report) {
    // count(lo, hi) checks how many values the line gave, i(k) truncates value k toward zero, and
    // byte(k) checks that value k lies from 0 to 255.
    auto count = [&](std::size_t lo, std::size_t hi) { return n.size() >= lo && n.size() <= hi; };
    auto i = [&](std::size_t k) { return static_cast<int>(n[k]); };
    auto byte = [&](std::size_t k) { return n[k] >= 0 && n[k] <= 255; };
    if (command == "color" || command == "yuv") {
      if (!count(3, 4)) return command + " takes 3 or 4 numbers";
      for (std::size_t k = 0; k < n.size(); ++k)
        if (!byte(k)) return "colour components go from 0 to 255";
      // Without a fourth value the alpha is 255. With four values, the fourth is the alpha, and it
      // is passed before the three components.
      const auto a = static_cast<std::uint8_t>(n.size() == 4 ? i(3) : 255);
      // "color" reads the three values in the ARGB model and "yuv" in the AYUV model. The setting
      // lasts for every later shape.
      color_ = Color(command == "color" ? imaging::ARGB : imaging::AYUV, a, i(0), i(1), i(2));
      return {};
    }
    if (command == "width") {
      if (!count(1, 1) || n[0] < 0 || n[0] > 1000) return "width takes one number from 0 to 1000";
      width_ = static_cast<float>(n[0]);
      return {};
    }
    // A new pen and brush are built for each shape from the current colour, width and alignment.
    Status status;
    imaging::Pen pen(color_, width_);
    pen.SetAlignment(alignment_);
    const imaging::SolidBrush brush(color_);
    if (command == "pixel" && count(2, 2)) {
      status = graphics_.SetPixel(pen, i(0), i(1));
    } else if (command == "line" && count(4, 4)) {
      status = graphics_.DrawLine(pen, i(0), i(1), i(2), i(3));
    } else if (command == "lines" && n.size() >= 4 && n.size() % 2 == 0) {
      std::vector<PointT<int>> points;
      for (std::size_t k = 0; k < n.size(); k += 2) points.emplace_back(i(k), i(k + 1));
      status = graphics_.DrawLines(pen, points.data(), static_cast<unsigned>(points.size()));
    } else if ((command == "rect" || command == "fillrect" || command == "ellipse" || command == "fillellipse") &&
               count(4, 4)) {
      const imaging::RectT<int> r(i(0), i(1), i(2), i(3));
      if (command == "rect") status = graphics_.DrawRectangle(pen, r);
      else if (command == "fillrect") status = graphics_.FillRectangle(brush, r);
      else if (command == "ellipse") status = graphics_.DrawEllipse(pen, r);
      else status = graphics_.FillEllipse(brush, r);
    } else if (command == "bezier" && count(8, 9)) {
      const PointT<int> points[] = {{i(0), i(1)}, {i(2), i(3)}, {i(4), i(5)}, {i(6), i(7)}};
      // The steps are checked only when a ninth value is given; without it the curve uses 20.
      if (n.size() == 9 && (n[8] < 1 || n[8] > 10000)) return "bezier steps go from 1 to 10000";
      status = graphics_.DrawBezier(pen, points, n.size() == 9 ? static_cast<unsigned>(n[8]) : 20u);
    } else if (command == "pixel" || command == "line" || command == "lines" || command == "rect" ||
               command == "fillrect" || command == "ellipse" || command == "fillellipse" || command == "bezier") {
      return "wrong number of values for " + command;
    } else {
      return "unknown command '" + command + "'";
    }
    // Every shape that reaches Graphics is counted, including refused ones. A refusal is only
    // reported on stderr and the script goes on, whereas the error texts returned above stop it.
    ++report->shapes;
    if (status != imaging::Ok) {
      ++report->refused;
      std::fprintf(stderr, "brantel: %s: %s: %s\n", where.c_str(), command.c_str(), StatusName(status));
    }
    return {};
  }

  std::string SetAlignment(const std::string& value) {
    if (value == "center") alignment_ = imaging::PenAlignmentCenter;
    else if (value == "forward") alignment_ = imaging::PenAlignmentForward;
    else return "align is center or forward";
    return {};
  }

 private:
  imaging::Graphics graphics_;
  // Until a color or yuv line appears, shapes use the ARGB value 0xFFFFFFFF, a pen 1 pixel wide
  // and centred alignment.
  Color color_{imaging::ARGB, 0xFFFFFFFFu};
  float width_ = 1.0f;
  imaging::PenAlignment alignment_ = imaging::PenAlignmentCenter;
};

}  // namespace

bool RunDrawScript(const std::string& path, imaging::Bitmap& bitmap, DrawReport* report, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read script " + path;
    return false;
  }
  ScriptRunner runner(bitmap);
  std::string text;
  for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
    const std::string where = path + ":" + std::to_string(lineNumber);
    // Everything from the first '#' on is dropped, and a line with no words left is skipped
    // without counting.
    if (const auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::string command;
    if (!(words >> command)) continue;
    std::string problem;
    if (command == "align") {
      std::string value, extra;
      words >> value;
      // align needs exactly one word. A missing word leaves value empty, which SetAlignment
      // refuses.
      problem = (words >> extra) ? "align takes one word" : runner.SetAlignment(value);
    } else {
      std::vector<double> numbers;
      // The first failing line ends the run with a path:line prefix on the error. Shapes drawn
      // before that line stay on the bitmap.
      problem = ReadNumbers(words, &numbers) ? runner.Run(command, numbers, where, report) : "malformed number";
    }
    if (!problem.empty()) {
      *error = where + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace brantel::tool
