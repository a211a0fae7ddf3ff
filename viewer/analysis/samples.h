#pragma once
#include <cstdint>
#include <vector>

#include "viewer/data/solvanta_doc.h"

namespace analysis {

// One reading for the arithmetic: calendar time in milliseconds and the
// temperature in degrees Celsius.
struct Sample {
  int64_t ms = 0;
  double temperature = 0.0;

  friend bool operator==(const Sample&, const Sample&) = default;
};

// The document's readings in load order, without those the calendar could
// not place and those whose temperature is not a finite number.
std::vector<Sample> PlacedSamples(const CSolvantaDoc& doc);

// The reading interval: the median of the steps forward in time between
// neighbouring samples (the lower of the middle two of an even count); 0
// when there is none.
int64_t ReadingInterval(const std::vector<Sample>& samples);

// Neighbours are not joined by a straight line (no interpolation, no time
// counted) across a gap longer than three reading intervals or a step back in
// time.
inline constexpr int64_t kGapIntervals = 3;
bool IsGap(int64_t step, int64_t interval);
inline bool IsBreak(int64_t step, int64_t interval) { return step < 0 || IsGap(step, interval); }

// What info shows of a log beyond its counts.
struct LogSummary {
  int64_t durationMs = 0;       // first to last sample
  bool haveRate = false;        // false with fewer than two samples or no time between them
  double meanRatePerMin = 0.0;  // first to last, degrees per minute
  int64_t interval = 0;         // ReadingInterval
  size_t gaps = 0;  // breaks (IsBreak): steps back, and forward longer than kGapIntervals intervals
};
LogSummary Summarise(const std::vector<Sample>& samples);

}  // namespace analysis
