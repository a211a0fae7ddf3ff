#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "platform/qt/command_line.h"

#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"

namespace solvanta_cli {
namespace {

constexpr Subcommand kSubcommands[] = {
    {"csv", "FOLDER [-o FILE] [--iso] [--elapsed]",
     "the readings as CSV: time,temperature; --iso: times as ISO 8601 with the UTC offset;\n"
     "      --elapsed: a last column of seconds since the log's start",
     RunCsv},
    {"events",
     "FOLDER [--above T[,T...]] [--below T[,T...]] [--rate-window S]\n"
     "      [--hold T --band D [--min-hold S]] [--json]",
     "threshold crossings, time above (below) each, the steepest heating and cooling\n"
     "      over S seconds (60), holds within T ± D of at least --min-hold seconds (60)",
     RunEvents},
    {"info", "FOLDER", "header, start and end time, counts, temperature range, duration, mean rate, gaps",
     RunInfo},
    {"render",
     "FOLDER -o FILE.png [--scale 0-6] [--start SECONDS] [--size WxH] [--cursor SECONDS] [--cursor-b "
     "SECONDS]",
     "the viewer's plot as a picture, the status bar's text below it", RunRender},
};

// The commands and exit codes, under the heading given.
std::string UsageText(const char* heading = "usage:") {
  std::string text = std::string(heading) + "\n";
  for (const Subcommand& s : kSubcommands) {
    text += std::string("  solvanta-cli ") + s.name + " " + s.usage + "\n      " + s.summary + "\n";
  }
  return text +
         "options take their value as --scale 3 or --scale=3\n"
         "exit codes: 0 done, 1 output not written or out of memory, 2 invalid header\n"
         "  (\"Неверный формат\"), 3 header date-time outside the calendar, 4 not a log folder\n"
         "  or not readable, 64 usage\n";
}

void PrintUsage(FILE* to) { std::fputs(UsageText().c_str(), to); }

// "--name=value" as the two arguments "--name" "value".
Args SplitInlineValues(char** first, char** last) {
  Args args;
  for (char** a = first; a != last; ++a) {
    const std::string arg = *a;
    const size_t eq = arg.find('=');
    if (arg.starts_with("--") && eq != std::string::npos && eq > 2) {
      args.push_back(arg.substr(0, eq));
      args.push_back(arg.substr(eq + 1));
    } else {
      args.push_back(arg);
    }
  }
  return args;
}

}  // namespace
}  // namespace solvanta_cli

int main(int argc, char** argv) {
  using namespace solvanta_cli;
  const std::string usage = UsageText("commands:");
  const platform::ProgramInfo info{"solvanta-cli", QUORREL_VERSION, usage.c_str()};
  if (const auto code = platform::AnswerHelpOrVersion(argc, argv, info)) return *code;
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const char* command = argv[1];
  for (const Subcommand& s : kSubcommands) {
    if (std::strcmp(command, s.name) != 0) continue;
    try {
      return s.run(SplitInlineValues(argv + 2, argv + argc));
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "\nsolvanta-cli: out of memory\n");
      return kExitOutput;
    }
  }
  std::fprintf(stderr, "solvanta-cli: unknown command \"%s\"\n", command);
  PrintUsage(stderr);
  return kExitUsage;
}
