/*
 * Turns a document's readings into timed samples and derives the reading interval as the median
 * forward step between them. The interval decides which steps are gaps, and Summarise combines the
 * interval, the count of breaks, the duration and the mean rate from first to last sample.
 */
#include "viewer/analysis/samples.h"

#include <algorithm>
#include <cmath>

#include "viewer/data/reading_millis.h"

namespace analysis {

std::vector<Sample> PlacedSamples(const CSolvantaDoc& doc) {
  std::vector<Sample> samples;
  samples.reserve(doc.ReadingCount());
  for (size_t i = 0; i < doc.ReadingCount(); ++i) {
    const std::optional<int64_t> ms = viewer::CalendarMillisAt(doc, i);
    const double t = doc.TemperatureAt(i);
    // A reading is kept only when it has a calendar time and a finite temperature.
    if (ms && std::isfinite(t)) samples.push_back({*ms, t});
  }
  return samples;
}

int64_t ReadingInterval(const std::vector<Sample>& samples) {
  std::vector<int64_t> steps;
  for (size_t i = 1; i < samples.size(); ++i) {
    const int64_t step = samples[i].ms - samples[i - 1].ms;
    // Zero and backward steps are left out so that repeated times and steps back do not pull the
    // median down.
    if (step > 0) steps.push_back(step);
  }
  if (steps.empty()) return 0;
  // Of an even count, the lower middle: two steps, one of them long, are one
  // step and a gap.
  const auto middle = steps.begin() + static_cast<std::ptrdiff_t>((steps.size() - 1) / 2);
  // nth_element only partly orders the local copy. For steps {10, 10, 500} the middle index is 1,
  // giving 10.
  std::nth_element(steps.begin(), middle, steps.end());
  return *middle;
}

// With an interval of 0 (no forward steps), every positive step is a gap.
bool IsGap(int64_t step, int64_t interval) { return step > kGapIntervals * interval; }

LogSummary Summarise(const std::vector<Sample>& samples) {
  LogSummary s;
  if (samples.empty()) return s;
  s.interval = ReadingInterval(samples);
  for (size_t i = 1; i < samples.size(); ++i) {
    // The interval is worked out first because each break is judged against it.
    if (IsBreak(samples[i].ms - samples[i - 1].ms, s.interval)) ++s.gaps;
  }
  s.durationMs = samples.back().ms - samples.front().ms;
  if (s.durationMs > 0) {
    s.haveRate = true;
    // Only the end points count: 20° to 80° over 30 minutes gives 2° per minute.
    s.meanRatePerMin = (samples.back().temperature - samples.front().temperature) /
                       (static_cast<double>(s.durationMs) / 60000.0);
  }
  return s;
}

}  // namespace analysis
