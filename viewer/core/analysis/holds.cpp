#include "viewer/core/analysis/holds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace analysis {

bool WithinBand(double temperature, double target, double band) {
  // The log's numbers are decimals: 1450.4 is within 1450 ± 0.4, though the
  // difference of the two doubles is a little more than the double 0.4. A
  // few units in the last place of the numbers compared are no temperature.
  const double slack = 8 * std::numeric_limits<double>::epsilon() *
                       std::max({std::fabs(temperature), std::fabs(target), std::fabs(band)});
  return std::fabs(temperature - target) <= band + slack;
}

namespace {

template <class Range>
std::vector<Hold> HoldsOf(const Range& samples, double target, double band, int64_t minMs, int64_t interval) {
  std::vector<Hold> holds;
  bool inRun = false;
  Hold run;
  std::optional<int64_t> firstOut;  // of the readings outside the band since the last inside
  const auto close = [&] {
    if (inRun && run.toMs - run.fromMs >= minMs) holds.push_back(run);
    inRun = false;
    firstOut.reset();
  };
  int64_t previousMs = 0;
  for (const Sample s : samples) {
    if (inRun && IsBreak(s.ms - previousMs, interval)) close();
    previousMs = s.ms;
    if (!WithinBand(s.temperature, target, band)) {
      if (!inRun) continue;
      if (!firstOut) firstOut = s.ms;
      if (IsGap(s.ms - *firstOut, interval)) close();
      continue;
    }
    firstOut.reset();
    if (!inRun) {
      run.fromMs = s.ms;
      inRun = true;
    }
    run.toMs = s.ms;
  }
  close();
  return holds;
}

}  // namespace

std::vector<Hold> Holds(const std::vector<Sample>& samples, double target, double band, int64_t minMs,
                        int64_t interval) {
  return HoldsOf(samples, target, band, minMs, interval);
}
std::vector<Hold> Holds(const PlacedReadings& samples, double target, double band, int64_t minMs,
                        int64_t interval) {
  return HoldsOf(samples, target, band, minMs, interval);
}

}  // namespace analysis
