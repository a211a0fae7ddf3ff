#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"

namespace solvanta_cli {
namespace {

constexpr Subcommand kSubcommands[] = {
    {"csv", "FOLDER [-o FILE]", "the readings as CSV: time,temperature", RunCsv},
    {"info", "FOLDER", "header, start and end time, counts, temperature range", RunInfo},
    {"render",
     "FOLDER -o FILE.png [--scale 0-6] [--start SECONDS] [--size WxH] [--cursor SECONDS]",
     "the viewer's plot as a picture, the status bar's text below it", RunRender},
};

void PrintUsage(FILE* to) {
  std::fprintf(to, "usage:\n");
  for (const Subcommand& s : kSubcommands) {
    std::fprintf(to, "  solvanta-cli %s %s\n      %s\n", s.name, s.usage, s.summary);
  }
  std::fprintf(to,
               "exit codes: 0 done, 1 output not written or out of memory, 2 invalid header\n"
               "  (\"Неверный формат\"), 3 header date-time outside the calendar, 4 not a log folder\n"
               "  or not readable, 64 usage\n");
}

}  // namespace
}  // namespace solvanta_cli

int main(int argc, char** argv) {
  using namespace solvanta_cli;
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const char* command = argv[1];
  if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
    PrintUsage(stdout);
    return kExitOk;
  }
  for (const Subcommand& s : kSubcommands) {
    if (std::strcmp(command, s.name) != 0) continue;
    try {
      return s.run(Args(argv + 2, argv + argc));
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "\nsolvanta-cli: out of memory\n");
      return kExitOutput;
    }
  }
  std::fprintf(stderr, "solvanta-cli: unknown command \"%s\"\n", command);
  PrintUsage(stderr);
  return kExitUsage;
}
