/*
 * Dispatches the first argument to a command in kSubcommands; the same table supplies the general
 * usage and each command's help. With no argument, the usage goes to stderr with exit 64. Help and
 * version flags count only as the first argument. For a known command, the remaining arguments are
 * split at "=" and searched for a help flag, which shows that command's help instead of running
 * it. Otherwise its run function is called, and std::bad_alloc and std::invalid_argument escaping
 * from it become exit codes. Any other first word prints usage on stderr.
 */
#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"

namespace solvanta_cli {
namespace {

// Each entry holds the command's name, usage line, summary, options text and the function main
// calls with its arguments. Continuation lines start with six spaces so they align under the
// summary.
constexpr Subcommand kSubcommands[] = {
    {"csv", "FOLDER [-o FILE] [--iso] [--elapsed] [--notes]",
     "the readings as CSV: time,temperature; --iso: times as ISO 8601 with the UTC offset;\n"
     "      --elapsed: a column of seconds since the log's start; --notes: a last column of notes",
     "  -o, --output FILE  write the lines to FILE instead of standard output\n"
     "  --iso              the time as ISO 8601 local time with the offset from UTC\n"
     "  --elapsed          a column: seconds since the log's start\n"
     "  --notes            a last column \"note\": each note of the folder's notes file on the\n"
     "                     reading at or after its moment; a note after the last reading gets a\n"
     "                     line of its own with its time and an empty temperature\n",
     RunCsv},
    {"events",
     "FOLDER [--above T[,T...]] [--below T[,T...]] [--rate-window S]\n"
     "      [--hold T --band D [--min-hold S]] [--json]",
     "threshold crossings, time above (below) each, the steepest heating and cooling\n"
     "      over S seconds (60), holds within T ± D of at least --min-hold seconds (60)",
     "  --above T[,T...]   when the temperature rose above T and fell back, and the time above\n"
     "  --below T[,T...]   the same for the time below T\n"
     "  --rate-window S    the steepest heating and cooling over S seconds (default 60)\n"
     "  --hold T --band D  the times the temperature stayed within T ± D (bounds included)\n"
     "  --min-hold S       holds shorter than S seconds are not listed (default 60)\n"
     "  --json             the same answers as one JSON object\n"
     "the folder's notes are listed in time order with their times\n",
     RunEvents},
    {"info", "FOLDER [--from T] [--to T] [--above T]",
     "header, start and end time, counts, temperature range, duration, mean rate, gaps, notes,\n"
     "      limits; with --from or --to the figures of that span",
     "  --from T           the span's start: a local date-time 2006-03-05T14:01:00 or a clock\n"
     "                     time 14:01:00 on the log's first day (default: the log's start)\n"
     "  --to T             the span's end, the same way (default: the last reading)\n"
     "  --above T          the time the curve spent above T °C within the span\n",
     RunInfo},
    {"render",
     "FOLDER -o FILE.png|FILE.svg|FILE.pdf [--scale 0-6] [--start SECONDS] [--size WxH]\n"
     "      [--cursor SECONDS] [--cursor-b SECONDS] [--compare FOLDER [--align-at T]]",
     "the viewer's plot as a picture, the status bar's text below it",
     "  -o, --output FILE.png  the picture to write; a name ending in .svg or .pdf gets\n"
     "                         the same picture as an SVG or a PDF page\n"
     "  --scale 0-6            the time scale, 10 s (0) to 20 h (6) a division (default 1)\n"
     "  --start SECONDS        the left edge, seconds after the log's start (default 0)\n"
     "  --size WxH             the plot area in pixels (default 800x500)\n"
     "  --cursor SECONDS       the measuring cursor, seconds after the log's start\n"
     "  --cursor-b SECONDS     the second cursor, with the pair's pane in the status band\n"
     "  --compare FOLDER       a reference run drawn over the log, its start at the log's start\n"
     "  --align-at T           the reference's first crossing of T °C at the log's first instead\n"
     "notes and stored alarm limits of the folder are drawn\n",
     RunRender},
};

// Shared by the general usage and each command's help. The numbers listed match the ExitCode
// values.
constexpr const char* kExitCodes =
    "exit codes: 0 done, 1 output not written or out of memory, 2 invalid header\n"
    "  (\"Неверный формат\"), 3 header date-time outside the calendar, 4 not a log folder\n"
    "  or not readable, 64 usage\n";

// The program's usage: its commands and exit codes.
std::string UsageText() {
  // Each command adds two lines: its usage, then its summary indented by six spaces.
  std::string text =
      "usage: solvanta-cli COMMAND FOLDER [options]\n"
      "Reads a pyrometer log folder with the viewer's own loader.\n\n"
      "commands:\n";
  for (const Subcommand& s : kSubcommands) {
    text += std::string("  solvanta-cli ") + s.name + " " + s.usage + "\n      " + s.summary + "\n";
  }
  // text is a std::string, so the literals and kExitCodes can be concatenated onto it.
  return text +
         "\n\"solvanta-cli COMMAND --help\" shows a command's options.\n"
         "  -h, --help     this help\n"
         "  -v, --version  the version\n"
         "options take their value as --scale 3 or --scale=3\n" +
         kExitCodes;
}

// One command's usage and options.
std::string SubcommandHelp(const Subcommand& s) {
  // The command's usage line and summary, a blank line, then its options with the help flag added
  // last.
  std::string text = std::string("usage: solvanta-cli ") + s.name + " " + s.usage + "\n" + s.summary + "\n\n";
  text += std::string("options:\n") + s.options + "  -h, --help         this help\n";
  return text + "options take their value as --scale 3 or --scale=3\n" + kExitCodes;
}

void PrintUsage(FILE* to) { std::fputs(UsageText().c_str(), to); }

// Used both for the first argument and for any argument of a command; "-?" and "--help-all" count
// as well.
bool AsksForHelp(const std::string& a) {
  return a == "-h" || a == "--help" || a == "-?" || a == "--help-all";
}

// "--name=value" as the two arguments "--name" "value".
Args SplitInlineValues(char** first, char** last) {
  Args args;
  for (char** a = first; a != last; ++a) {
    const std::string arg = *a;
    const size_t eq = arg.find('=');
    // eq > 2 needs a name after "--", so "--=x" stays whole. Only the first '=' splits:
    // "--start=a=b" gives "--start" and "a=b". A single-dash "-o=FILE" is not split.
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
  if (argc < 2) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const std::string first = argv[1];
  if (AsksForHelp(first)) {
    PrintUsage(stdout);
    return 0;
  }
  if (first == "-v" || first == "--version") {
    // QUORREL_VERSION is supplied as a macro by the build.
    std::printf("solvanta-cli %s\n", QUORREL_VERSION);
    return 0;
  }
  for (const Subcommand& s : kSubcommands) {
    if (first != s.name) continue;
    const Args args = SplitInlineValues(argv + 2, argv + argc);
    // A help flag anywhere wins, even where an option's value belongs: "csv DIR -o --help" shows
    // help rather than writing a file named "--help".
    if (std::any_of(args.begin(), args.end(), AsksForHelp)) {
      std::fputs(SubcommandHelp(s).c_str(), stdout);
      return 0;
    }
    // Out of memory maps to exit 1, and a calendar conversion failure to exit 3; any other
    // exception is not caught here.
    try {
      return s.run(args);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "\nsolvanta-cli: out of memory\n");
      return kExitOutput;
    } catch (const std::invalid_argument& e) {
      // Only the calendar conversion throws it; the load has told which file.
      std::fprintf(stderr, "solvanta-cli: a date-time outside the calendar (%s)\n", e.what());
      return kExitCalendar;
    }
  }
  // Reached only when no table entry matched the first argument.
  std::fprintf(stderr, "solvanta-cli: unknown command \"%s\"\n", argv[1]);
  PrintUsage(stderr);
  return kExitUsage;
}
