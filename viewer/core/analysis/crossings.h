#pragma once
#include <cstdint>
#include <vector>

#include "viewer/core/analysis/samples.h"

namespace analysis {

// A pass through a threshold: from at or below it to above it (a rise), or
// back (a fall). Its time lies on the straight line between the two readings
// either side, rounded to the millisecond. Across a gap (IsBreak) the line is
// not known: the crossing is then given at the first reading after the gap,
// and afterGap says so.
struct Crossing {
  int64_t ms = 0;
  bool rising = false;
  bool afterGap = false;

  friend bool operator==(const Crossing&, const Crossing&) = default;
};

// "Above" is strictly above: a curve that touches the threshold and turns
// back does not cross it.
std::vector<Crossing> CrossingsAbove(const std::vector<Sample>& samples, double threshold, int64_t interval);
std::vector<Crossing> CrossingsAbove(const PlacedReadings& samples, double threshold, int64_t interval);
// The same for "below" (strictly below): a rising Crossing is the start of
// a time below the threshold.
std::vector<Crossing> CrossingsBelow(const std::vector<Sample>& samples, double threshold, int64_t interval);
std::vector<Crossing> CrossingsBelow(const PlacedReadings& samples, double threshold, int64_t interval);

// Milliseconds spent strictly above (below) the threshold, along the straight
// lines between neighbouring readings; nothing is counted across a gap.
double MillisAbove(const std::vector<Sample>& samples, double threshold, int64_t interval);
double MillisAbove(const PlacedReadings& samples, double threshold, int64_t interval);
double MillisBelow(const std::vector<Sample>& samples, double threshold, int64_t interval);
double MillisBelow(const PlacedReadings& samples, double threshold, int64_t interval);

}  // namespace analysis
