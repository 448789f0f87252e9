// brantel delta encode | decode | info: the Delta codec's commands.
#include <cstdio>
#include <cstring>
#include <string>

#include "cmd_delta.h"
#include "command.h"

namespace brantel::tool {

namespace {

// The text DeltaUsage prints.
constexpr const char* kUsage =
    "usage: brantel delta encode INPUT.y4m -o OUT.delta --size 720x288|360x288|176x144|88x72 [--period N] "
    "[--quality Q]\n"
    "       brantel delta decode FILE -o OUT.y4m|-|DIR/\n"
    "       brantel delta info FILE\n";

// Dispatches on argv[1] and passes the arguments shifted by one, so each subcommand sees its own
// name as argv[0]. A missing or unknown subcommand prints the usage and gives exit status 2.
int Delta(int argc, char** argv) {
  if (argc < 2) return DeltaUsage();
  const std::string sub = argv[1];
  if (sub == "encode") return DeltaEncode(argc - 1, argv + 1);
  if (sub == "decode") return DeltaDecode(argc - 1, argv + 1);
  if (sub == "info") return DeltaInfo(argc - 1, argv + 1);
  return DeltaUsage();
}

}  // namespace

int DeltaUsage() {
  std::fputs(kUsage, stderr);
  return 2;
}

BRANTEL_COMMAND("delta",
                "delta encode INPUT.y4m -o OUT.delta --size WxH [--period N] [--quality Q] | delta decode FILE -o "
                "OUT.y4m|-|DIR/ | delta info FILE",
                "encodes, decodes or inspects a Delta stream file", Delta);

}  // namespace brantel::tool
