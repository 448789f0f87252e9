// brantel: the command-line tool of the video codec libraries.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "command.h"

namespace brantel::tool {

namespace {
// A function-local static is constructed on first use, so registrars running during the static
// initialization of other files never meet an unconstructed vector.
std::vector<Command>& MutableCommands() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

const std::vector<Command>& Commands() { return MutableCommands(); }

CommandRegistrar::CommandRegistrar(const Command& command) {
  auto& commands = MutableCommands();
  // Inserting at the lower bound keeps the list sorted by name for the help listing; a duplicate
  // name goes before the existing entry, so dispatch finds the later registration first.
  auto at = std::lower_bound(commands.begin(), commands.end(), command,
                             [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
  commands.insert(at, command);
}

int Fail(const std::string& message) {
  std::cerr << "brantel: " << message << '\n';
  return 1;
}

int UsageError(const char* commandName) {
  for (const Command& c : Commands())
    if (std::strcmp(c.name, commandName) == 0) std::cerr << "usage: brantel " << c.usage << '\n';
  return 2;
}

}  // namespace brantel::tool

namespace {

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: brantel COMMAND [ARGS...]\n\n"
               "Decodes, inspects and converts the streams and pictures of the Brantel video\n"
               "codec libraries.\n\ncommands:\n");
  for (const auto& c : brantel::tool::Commands()) std::fprintf(out, "  %-44s %s\n", c.usage, c.summary);
  std::fprintf(out, "\n'brantel COMMAND --help' prints a command's usage.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // No command at all prints the help and exits 2 as bad usage; an explicit request for help exits
  // 0.
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    PrintHelp(stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const auto& c : brantel::tool::Commands()) {
    if (std::strcmp(c.name, argv[1]) != 0) continue;
    if (argc >= 3 && (!std::strcmp(argv[2], "--help") || !std::strcmp(argv[2], "-h"))) {
      std::printf("usage: brantel %s\n%s\n", c.usage, c.summary);
      return 0;
    }
    // Any exception escaping a command becomes a one-line message and exit code 1.
    try {
      return c.run(argc - 1, argv + 1);
    } catch (const std::exception& e) {
      return brantel::tool::Fail(e.what());
    } catch (...) {
      return brantel::tool::Fail("unexpected failure");
    }
  }
  std::fprintf(stderr, "brantel: unknown command '%s'\n\n", argv[1]);
  PrintHelp(stderr);
  return 2;
}
