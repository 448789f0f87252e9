// Subcommands of the brantel tool. Each subcommand lives in a file of its own
// (cmd_<name>.cc) and registers itself with BRANTEL_COMMAND.
#pragma once

#include <string>
#include <vector>

namespace brantel::tool {

// A subcommand gets its own arguments (argv[0] is the subcommand's name) and
// returns the process exit code: 0 success, 1 failure, 2 bad usage.
using CommandFunction = int (*)(int argc, char** argv);

struct Command {
  const char* name;
  const char* usage;    // one line: "info FILE"
  const char* summary;  // one line: what it does
  CommandFunction run;
};

const std::vector<Command>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(const Command& command);
};

// Prints "brantel: <message>" on stderr and returns 1 (for `return Fail(...)`).
int Fail(const std::string& message);
// Prints the usage line of the named command on stderr and returns 2.
int UsageError(const char* commandName);

}  // namespace brantel::tool

#define BRANTEL_COMMAND(name, usage, summary, fn) \
  static const ::brantel::tool::CommandRegistrar registrar_##fn({name, usage, summary, fn})
