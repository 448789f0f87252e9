// brantel strata: the Strata codec's subcommands (encode, decode, merge,
// info), one file each; cmd_strata.cc hands each its arguments.
#pragma once

#include <string>

namespace brantel::tool {

// Each gets its arguments with argv[0] the subcommand's name.
int StrataEncode(int argc, char** argv);
int StrataDecode(int argc, char** argv);
int StrataMerge(int argc, char** argv);
int StrataInfo(int argc, char** argv);

// Picture size of a Strata stream: 360 x 288 (243) or 176 x 144 (122).
struct StrataPictureSize {
  int width = 360;
  bool ntsc = false;
  int height() const { return width == 360 ? (ntsc ? 243 : 288) : (ntsc ? 122 : 144); }
  int fieldHeight() const { return ntsc ? 243 : 288; }
};

// Prints the usage of the strata commands on stderr and returns 2.
int StrataUsage();

}  // namespace brantel::tool
