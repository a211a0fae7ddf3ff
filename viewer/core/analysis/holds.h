#pragma once
#include <cstdint>
#include <vector>

#include "viewer/core/analysis/samples.h"

namespace analysis {

// A time the temperature stayed within a band: from the first to the last of
// a run of neighbouring readings all within it.
struct Hold {
  int64_t fromMs = 0;
  int64_t toMs = 0;

  friend bool operator==(const Hold&, const Hold&) = default;
};

// Whether a reading lies within target ± band, bounds included as the
// numbers are written (1450.4 is within 1450 ± 0.4).
bool WithinBand(double temperature, double target, double band);

// The runs of readings within target ± band (bounds included) lasting at
// least minMs. A gap (IsBreak) ends a run, so do readings outside the band
// from the first to the last of which is a gap's length (IsGap): a spike of
// a few readings out of the band does not.
std::vector<Hold> Holds(const std::vector<Sample>& samples, double target, double band, int64_t minMs,
                        int64_t interval);
std::vector<Hold> Holds(const PlacedReadings& samples, double target, double band, int64_t minMs,
                        int64_t interval);

}  // namespace analysis
