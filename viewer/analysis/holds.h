#pragma once
#include <cstdint>
#include <vector>

#include "viewer/analysis/samples.h"

namespace analysis {

// A time the temperature stayed within a band: from the first to the last of
// a run of neighbouring readings all within it.
struct Hold {
  int64_t fromMs = 0;
  int64_t toMs = 0;

  friend bool operator==(const Hold&, const Hold&) = default;
};

// The runs of readings within target ± band (bounds included) lasting at
// least minMs. A reading outside the band or a gap (IsBreak) ends a run.
std::vector<Hold> Holds(const std::vector<Sample>& samples, double target, double band,
                        int64_t minMs, int64_t interval);

}  // namespace analysis
