#pragma once
#include <cstdint>
#include <optional>

#include "viewer/core/analysis/samples.h"
#include "viewer/core/data/solvanta_doc.h"

// A reference run laid over the log shown: where its time axis goes.
namespace analysis {

struct Alignment {
  // false: the runs' starts meet; true: their first crossings of temperature.
  bool atCrossing = false;
  double temperature = 0.0;
};

// The first moment the run's curve passes through temperature, in either
// direction (from at or below it to above, or back), on the straight line
// between the readings either side; at the first reading after a gap when it
// passes there. Nothing when it never does.
std::optional<int64_t> FirstCrossingMs(const PlacedReadings& samples, double temperature);

struct AlignmentResult {
  enum class Failure { None, LogNeverCrosses, ReferenceNeverCrosses };
  Failure failure = Failure::None;
  // Added to each of the reference's times to put it on the log's time axis.
  int64_t shiftMs = 0;
};

// Both documents hold readings. At the start: the reference's start time
// goes to the log's; at a crossing: its first crossing to the log's first.
AlignmentResult AlignReference(const CSolvantaDoc& log, const CSolvantaDoc& reference, const Alignment& how);

// The reference with every placed reading moved by shiftMs (a reading moved
// outside the calendar's range is no longer placed); its header text kept,
// its start the moved start. Its notes and limits are not part of it.
CSolvantaDoc ShiftedCopy(const CSolvantaDoc& reference, int64_t shiftMs);

}  // namespace analysis
