#pragma once
#include <string>
#include <vector>

// One entry per subcommand; main.cpp dispatches on the name. A subcommand
// gets the arguments after its name and returns the process's exit code.
namespace solvanta_cli {

using Args = std::vector<std::string>;

struct Subcommand {
  const char* name;
  const char* usage;    // the arguments, for the usage text
  const char* summary;  // one line
  const char* options;  // its options, a line each, for its --help
  int (*run)(const Args& args);
};

int RunCsv(const Args& args);
int RunEvents(const Args& args);
int RunInfo(const Args& args);
int RunRender(const Args& args);

}  // namespace solvanta_cli
