#pragma once
#include <optional>

#include "viewer/data/solvanta_doc.h"

namespace display {

struct TempRange {
  int low;
  int high;
  friend bool operator==(const TempRange&, const TempRange&) = default;
};

// The temperature range fitted to a series: the lowest and highest reading,
// each truncated toward zero; a spread below 0.05 degrees is widened to one
// degree upwards. Readings that are not finite numbers take no part; values
// beyond the int range are clamped to it; when both bounds truncate to the
// same integer the range is widened to one degree upwards, so the plot never
// has an empty range. No finite reading at all: no range.
std::optional<TempRange> FitTemperatureRange(const CSolvantaDoc& doc);

}  // namespace display
