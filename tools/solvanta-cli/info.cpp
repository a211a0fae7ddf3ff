// solvanta-cli info FOLDER [--from T] [--to T] [--above T]: what the folder
// holds, in a few lines, and the figures of a span of it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>

#include "platform/calendar_time.h"
#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"
#include "tools/solvanta-cli/text_out.h"
#include "viewer/core/analysis/span_figures.h"
#include "viewer/core/analysis/span_time.h"
#include "viewer/core/analysis/samples.h"
#include "viewer/core/export/iso_time.h"

namespace solvanta_cli {
namespace {

constexpr const char* kUsage = "usage: solvanta-cli info FOLDER [--from T] [--to T] [--above T]\n";

struct InfoOptions {
  std::string folder;
  std::optional<std::string> from, to;
  std::optional<double> above;
};

// Takes exactly one folder. A second word that is not an option fails as unexpected. A repeated
// option keeps its last value, so "--to 14:00 --to 15:00" keeps 15:00.
bool Parse(const Args& args, InfoOptions& o) {
  bool haveFolder = false;
  auto fail = [](const std::string& what) {
    std::fprintf(stderr, "solvanta-cli info: %s\n%s", what.c_str(), kUsage);
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--from" || a == "--to" || a == "--above") {
      // Checked before advancing i, so a trailing option without a value is reported rather than
      // read past the end.
      if (i + 1 >= args.size()) return fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--above") {
        double t = 0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), t);
        // The whole value must parse: "12x" stops before the end and fails, an empty value fails,
        // and "nan" or "inf", which from_chars accepts, fail the isfinite test.
        if (ec != std::errc() || ptr != v.data() + v.size() || v.empty() || !std::isfinite(t)) {
          return fail("--above takes a temperature in °C, not \"" + v + "\"");
        }
        o.above = t;
      } else {
        (a == "--from" ? o.from : o.to) = v;
      }
    } else if (!haveFolder && !a.empty() && a[0] != '-') {
      o.folder = a;
      haveFolder = true;
    } else {
      return fail("unexpected argument \"" + a + "\"");
    }
  }
  if (!haveFolder) return fail("no log folder given");
  return true;
}

// "2006-03-05 14:01:00.000", or the seconds when the breakdown fails.
void AppendMoment(std::string& text, int64_t ms) {
  platform::SystemTime t{};
  // Negative milliseconds go to the seconds fallback. There, ms % 1000 would be negative, for
  // example -1500 gives -500, which cannot be a millisecond count.
  if (ms >= 0 && platform::BreakDownLocal(ms / 1000, t)) {
    // For ms 1234567, the breakdown gets 1234 seconds and the milliseconds are 567.
    t.wMilliseconds = static_cast<uint16_t>(ms % 1000);
    AppendDateTime(text, t);
  } else {
    viewer_export::AppendSeconds(text, ms);
  }
}

}  // namespace

int RunInfo(const Args& args) {
  InfoOptions o;
  if (!Parse(args, o)) return kExitUsage;
  const FolderLoad load = LoadFolder(o.folder);
  // Only a missing log stops here. After any other load error, what was loaded is still reported,
  // with load.exitCode passed on at the end.
  if (load.exitCode == kExitNoLog) return load.exitCode;

  const CSolvantaDoc& doc = load.doc;
  std::string text;
  text += "header: " + load.doc.m_headerText + "\n";
  text += "start: ";
  // The start is printed only when at least one file was loaded; otherwise a dash.
  if (load.result.filesLoaded > 0) {
    AppendDateTime(text, load.doc.m_startTime, false);
  } else {
    text += "-";
  }
  text += "\nend: ";
  if (doc.Empty()) {
    text += "-";
  } else {
    // The end is the local time of the last reading, by index ReadingCount() - 1, so it needs at
    // least one reading.
    AppendDateTime(text, doc.LocalTimeAt(doc.ReadingCount() - 1));
  }
  text += "\nfiles: " + std::to_string(load.result.filesLoaded);
  text += "\nreadings: " + std::to_string(doc.ReadingCount());

  // Temperatures that are not finite numbers ("nan" or "inf" in a data line)
  // do not count, as in events.
  double minimum = INFINITY;
  double maximum = -INFINITY;
  double sum = 0.0;
  size_t counted = 0;
  // counted stays 0 when no temperature is finite. min and max then remain at their infinities and
  // are printed as dashes.
  for (const viewer::StoredReading& r : doc.Series()) {
    if (!std::isfinite(r.temperature)) continue;
    minimum = std::fmin(minimum, r.temperature);
    maximum = std::fmax(maximum, r.temperature);
    sum += r.temperature;
    ++counted;
  }
  // Appends the label, then the number, or a dash when have is false. Every optional figure below
  // goes through it.
  const auto line = [&text](const char* label, double value, bool have) {
    text += label;
    if (have) {
      AppendNumber(text, value);
    } else {
      text += "-";
    }
  };
  line("\nmin: ", minimum, counted > 0);
  line("\nmax: ", maximum, counted > 0);
  // The 0.0 for an empty series is never printed, because have is false then.
  line("\nmean: ", counted > 0 ? sum / static_cast<double>(counted) : 0.0, counted > 0);

  // Over the readings placed in the calendar with a temperature.
  const analysis::LogSummary summary = analysis::Summarise(analysis::PlacedReadings(doc));
  text += "\nduration: ";
  // With no placed reading there is no duration, and a dash stands in.
  if (summary.samples == 0) {
    text += "-";
  } else {
    viewer_export::AppendSeconds(text, summary.durationMs);
    text += " s";
  }
  line("\nmean rate: ", summary.meanRatePerMin, summary.haveRate);
  if (summary.haveRate) text += " °C/min";
  text += "\ngaps: " + std::to_string(summary.gaps);
  // The explanation of gaps is added only when a median step exists, that is, when the interval is
  // above 0.
  if (summary.interval > 0) {
    text += " (steps back in time or longer than " + std::to_string(analysis::kGapIntervals) + " × ";
    viewer_export::AppendSeconds(text, summary.interval);
    text += " s, the median step)";
  }
  text += "\n";

  // Only for a folder that holds them: an older folder's report stays as it was.
  const viewer::RunFiles& run = doc.m_runFiles;
  // A notes file with only unreadable lines still prints "notes: 0".
  if (!run.notes.empty() || run.unreadNoteLines > 0)
    text += "notes: " + std::to_string(run.notes.size()) + "\n";
  if (run.limits.Any()) {
    text += "limits:";
    // A missing limit prints a dash, so a folder with only a high limit shows its number for high
    // and a dash for low.
    line(" high ", run.limits.high.value_or(0), run.limits.high.has_value());
    line(", low ", run.limits.low.value_or(0), run.limits.low.has_value());
    text += " °C\n";
  }

  if (o.from || o.to || o.above) {
    // With no placed reading, the report ends at "span: -" before --from and --to are parsed, so a
    // bad time given then is not reported.
    if (summary.samples == 0) {
      text += "span: -\n";
      return WriteReport(text, load.exitCode);
    }
    // The log's first day is that of its start.
    std::optional<int64_t> from = summary.firstMs, to = summary.lastMs;
    // Each bound defaults to the first or last placed reading. A given value replaces it, parsed
    // against m_startTime so that a clock time falls on the log's first day.
    for (auto [given, bound, name] : {std::tuple{&o.from, &from, "--from"}, std::tuple{&o.to, &to, "--to"}}) {
      if (!*given) continue;
      *bound = analysis::ParseSpanTime(**given, doc.m_startTime);
      if (!*bound) {
        std::fprintf(stderr,
                     "solvanta-cli info: %s takes a local date-time such as 2006-03-05T14:01:00 or a clock "
                     "time such as 14:01:00, not \"%s\"\n",
                     name, (*given)->c_str());
        // Nothing has been written yet, so a bad time yields only the stderr message and the usage
        // exit code.
        return kExitUsage;
      }
    }
    const analysis::PlacedReadings placed(doc);
    const analysis::SpanFigures f =
        analysis::FiguresOfSpan(placed, *from, *to, o.above, analysis::ReadingInterval(placed));
    text += "span: ";
    AppendMoment(text, f.fromMs);
    text += " to ";
    AppendMoment(text, f.toMs);
    text += " (";
    viewer_export::AppendSeconds(text, f.toMs - f.fromMs);
    text += " s)\nspan readings: " + std::to_string(f.readings);
    line("\nspan min: ", f.minimum, f.readings > 0);
    line("\nspan max: ", f.maximum, f.readings > 0);
    line("\nspan mean: ", f.mean, f.readings > 0);
    if (f.threshold) {
      text += "\nspan above ";
      AppendNumber(text, *f.threshold);
      text += " °C: ";
      // millisAbove is rounded to the nearest whole millisecond before being printed as seconds.
      viewer_export::AppendSeconds(text, std::llround(f.millisAbove));
      text += " s";
    }
    text += "\n";
  }
  return WriteReport(text, load.exitCode);
}

}  // namespace solvanta_cli
