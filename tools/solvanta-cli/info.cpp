// solvanta-cli info FOLDER: what the folder holds, in a few lines.
#include <cmath>
#include <cstdio>

#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"
#include "tools/solvanta-cli/text_out.h"
#include "viewer/core/analysis/samples.h"
#include "viewer/core/export/iso_time.h"

namespace solvanta_cli {

int RunInfo(const Args& args) {
  if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-')) {
    std::fprintf(stderr, "usage: solvanta-cli info FOLDER\n");
    return kExitUsage;
  }
  const FolderLoad load = LoadFolder(args[0]);
  if (load.exitCode == kExitNoLog) return load.exitCode;

  const CSolvantaDoc& doc = load.doc;
  std::string text;
  text += "header: " + load.doc.m_headerText + "\n";
  text += "start: ";
  if (load.result.filesLoaded > 0) {
    AppendDateTime(text, load.doc.m_startTime, false);
  } else {
    text += "-";
  }
  text += "\nend: ";
  if (doc.Empty()) {
    text += "-";
  } else {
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
  for (const viewer::StoredReading& r : doc.Series()) {
    if (!std::isfinite(r.temperature)) continue;
    minimum = std::fmin(minimum, r.temperature);
    maximum = std::fmax(maximum, r.temperature);
    sum += r.temperature;
    ++counted;
  }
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
  line("\nmean: ", counted > 0 ? sum / static_cast<double>(counted) : 0.0, counted > 0);

  // Over the readings placed in the calendar with a temperature.
  const analysis::LogSummary summary = analysis::Summarise(analysis::PlacedReadings(doc));
  text += "\nduration: ";
  if (summary.samples == 0) {
    text += "-";
  } else {
    viewer_export::AppendSeconds(text, summary.durationMs);
    text += " s";
  }
  line("\nmean rate: ", summary.meanRatePerMin, summary.haveRate);
  if (summary.haveRate) text += " °C/min";
  text += "\ngaps: " + std::to_string(summary.gaps);
  if (summary.interval > 0) {
    text += " (steps back in time or longer than " + std::to_string(analysis::kGapIntervals) + " × ";
    viewer_export::AppendSeconds(text, summary.interval);
    text += " s, the median step)";
  }
  text += "\n";
  return WriteReport(text, load.exitCode);
}

}  // namespace solvanta_cli
