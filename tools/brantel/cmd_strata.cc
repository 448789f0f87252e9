// brantel strata encode|decode|merge|info ...: Strata streams (key and delta
// frames of wavelet coefficients) in the tool's stream file.
#include "cmd_strata.h"

#include <cstdio>
#include <cstring>

#include "command.h"

namespace brantel::tool {

// Printed for any missing, unknown or malformed strata command line; the 2 is returned as the exit
// status by RunStrata and the subcommands.
int StrataUsage() {
  std::fprintf(stderr,
               "usage: brantel strata encode INPUT... -o OUT.strata [--width 360|176] [--key-interval N]\n"
               "                            [--quality 1..6] [--luma-only] [--noise-filter] [--ntsc]\n"
               "                            [--image-quality 1..100]\n"
               "         INPUT: a Y4M clip, wavelet image files, or a text file listing wavelet images\n"
               "       brantel strata decode FILE [--reverse] [--ntsc] -o OUT.y4m|-|DIR/\n"
               "       brantel strata merge FILE -o OUT.strata [--group N] [--remove-key-frames] [--ntsc]\n"
               "       brantel strata info FILE\n");
  return 2;
}

namespace {

// argv is shifted by one for the subcommand, so the handler's option loop, starting at index 1,
// sees only the subcommand's own arguments. A missing or unknown subcommand prints the usage and
// gives status 2.
int RunStrata(int argc, char** argv) {
  if (argc < 2) return StrataUsage();
  const char* sub = argv[1];
  if (!std::strcmp(sub, "encode")) return StrataEncode(argc - 1, argv + 1);
  if (!std::strcmp(sub, "decode")) return StrataDecode(argc - 1, argv + 1);
  if (!std::strcmp(sub, "merge")) return StrataMerge(argc - 1, argv + 1);
  if (!std::strcmp(sub, "info")) return StrataInfo(argc - 1, argv + 1);
  std::fprintf(stderr, "brantel: unknown strata command '%s'\n", sub);
  return StrataUsage();
}

BRANTEL_COMMAND("strata", "strata encode|decode|merge|info ...",
                "encode pictures as Strata streams, decode (also backwards), merge frames, list frames", RunStrata);

}  // namespace

}  // namespace brantel::tool
