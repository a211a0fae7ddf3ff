#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/core/analysis/samples.h"

namespace analysis {

// The change over one window of time, in degrees per minute.
struct RateWindow {
  double perMinute = 0.0;
  int64_t fromMs = 0;
  int64_t toMs = 0;

  friend bool operator==(const RateWindow&, const RateWindow&) = default;
};

struct MaxRates {
  std::optional<RateWindow> heating;  // the steepest rise, when the log rises anywhere
  std::optional<RateWindow> cooling;  // the steepest fall (a negative rate), when it falls

  friend bool operator==(const MaxRates&, const MaxRates&) = default;
};

// The steepest rise and fall over any window of windowMs within the log,
// along the straight lines between readings. A window lies between two gaps
// (IsBreak); it starts or ends at a reading, since on straight lines the
// steepest windows do. At a moment with several readings the curve's value
// is the last of them, at either end of a window. The first of equal
// windows is given.
MaxRates SteepestRates(const std::vector<Sample>& samples, int64_t windowMs, int64_t interval);
MaxRates SteepestRates(const PlacedReadings& samples, int64_t windowMs, int64_t interval);

}  // namespace analysis
