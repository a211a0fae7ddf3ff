// solvanta-cli events FOLDER [--above T[,T...]] [--below T[,T...]]
//   [--rate-window S] [--hold T --band D [--min-hold S]] [--json]: when the
// log passed some temperatures, how fast it heated and cooled, how long it
// held.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/solvanta-cli/events_report.h"
#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"
#include "tools/solvanta-cli/text_out.h"

namespace solvanta_cli {
namespace {

// Printed after each parse error message.
constexpr const char* kUsage =
    "usage: solvanta-cli events FOLDER [--above T[,T...]] [--below T[,T...]] [--rate-window S]\n"
    "       [--hold T --band D [--min-hold S]] [--json]\n";
// A window or hold longer than a thousand years is no question about a log.
constexpr double kMaxSeconds = 1000.0 * 366 * 86400;

// The hold values stay apart until parsing ends, so the rules pairing them hold whatever order
// they were given in.
struct EventsOptions {
  std::string folder;
  analysis::EventsQuery query;
  std::optional<double> holdTarget, holdBand, minHold;
  bool json = false;
};

// The whole text must be one finite number: "1e3" gives 1000, while "", "12x", "nan" and "inf"
// fail.
bool ParseReal(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

// "800,1000.5" as thresholds on one side.
bool ParseThresholds(const std::string& list, bool above, analysis::EventsQuery& query) {
  // When no comma is left, comma is npos and comma - begin takes the rest of the text.
  // "800,1000.5" adds {800, above} and {1000.5, above}; "800," fails on its empty last piece.
  // Thresholds are appended, so repeated --above or --below options add up.
  size_t begin = 0;
  while (true) {
    const size_t comma = list.find(',', begin);
    double t = 0;
    if (!ParseReal(list.substr(begin, comma - begin), t)) return false;
    query.thresholds.push_back({t, above});
    if (comma == std::string::npos) return true;
    begin = comma + 1;
  }
}

// Rounds to the nearest millisecond, halves away from zero: 0.0015 gives 2. Negative values or
// values above kMaxSeconds give nothing.
std::optional<int64_t> Millis(double seconds) {
  if (seconds < 0 || seconds > kMaxSeconds) return std::nullopt;
  return std::llround(seconds * 1000.0);
}

std::optional<EventsOptions> Parse(const Args& args) {
  EventsOptions o;
  bool haveFolder = false;
  // Prints the message and the usage text and returns nullopt, so each error path is a single
  // return.
  auto fail = [](const std::string& what) {
    std::fprintf(stderr, "solvanta-cli events: %s\n%s", what.c_str(), kUsage);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      o.json = true;
      continue;
    }
    // Any argument outside this set and --json counts as the folder, which must be the only one
    // and must not start with '-'.
    const bool takesValue = a == "--above" || a == "--below" || a == "--rate-window" || a == "--hold" ||
                            a == "--band" || a == "--min-hold";
    if (!takesValue) {
      if (haveFolder || a.empty() || a[0] == '-') return fail("unexpected argument \"" + a + "\"");
      o.folder = a;
      haveFolder = true;
      continue;
    }
    if (i + 1 >= args.size()) return fail(a + " needs a value");
    const std::string& v = args[++i];
    double number = 0;
    if (a == "--above" || a == "--below") {
      if (!ParseThresholds(v, a == "--above", o.query)) {
        return fail(a + " takes temperatures in °C separated by commas, not \"" + v + "\"");
      }
    } else if (!ParseReal(v, number)) {
      return fail(a + " takes a number, not \"" + v + "\"");
    } else if (a == "--rate-window") {
      const std::optional<int64_t> ms = Millis(number);
      // The window must round to at least 1 ms: 0.0004 rounds to 0 and is refused.
      if (!ms || *ms < 1) return fail("--rate-window takes seconds (at least 0.001), not \"" + v + "\"");
      o.query.rateWindowMs = *ms;
    } else if (a == "--hold") {
      o.holdTarget = number;
    } else if (a == "--band") {
      if (number < 0) return fail("--band takes degrees of 0 or more, not \"" + v + "\"");
      o.holdBand = number;
    } else {
      // Millis is used only to check the range here; the value is stored in seconds and converted
      // when the hold is built.
      if (!Millis(number)) return fail("--min-hold takes seconds of 0 or more, not \"" + v + "\"");
      o.minHold = number;
    }
  }
  if (!haveFolder) return fail("no log folder given");
  if (o.holdTarget.has_value() != o.holdBand.has_value()) return fail("--hold and --band go together");
  if (o.minHold && !o.holdTarget) return fail("--min-hold needs --hold and --band");
  if (o.holdTarget) {
    // Built only when target and band are both set; 60000 stays in the third field unless
    // --min-hold overwrites minMs, whose range Millis already checked.
    o.query.hold = analysis::HoldQuery{*o.holdTarget, *o.holdBand, 60000};
    if (o.minHold) o.query.hold->minMs = *Millis(*o.minHold);
  }
  return o;
}

}  // namespace

int RunEvents(const Args& args) {
  const std::optional<EventsOptions> options = Parse(args);
  if (!options) return kExitUsage;
  const FolderLoad load = LoadFolder(options->folder);
  // Only kExitNoLog stops here; any other load result still produces a report and is passed on
  // through WriteReport.
  if (load.exitCode == kExitNoLog) return load.exitCode;

  EventsReport report;
  report.query = options->query;
  report.events = analysis::FindEvents(analysis::PlacedReadings(load.doc), report.query);
  const analysis::LogSummary& summary = report.events.summary;
  report.samples = summary.samples;
  // The time span and the log's start are filled in only when there was at least one sample;
  // GetStartTime is in seconds, so it is multiplied by 1000 to match the millisecond fields.
  if (summary.samples > 0) {
    report.firstMs = summary.firstMs;
    report.lastMs = summary.lastMs;
    // The loader takes the start from a header the calendar places.
    report.logStartMs = load.doc.GetStartTime() * 1000;
  }
  report.notes = load.doc.m_runFiles.notes;
  const std::string text = options->json ? EventsJson(report) : EventsText(report);
  return WriteReport(text, load.exitCode);
}

}  // namespace solvanta_cli
