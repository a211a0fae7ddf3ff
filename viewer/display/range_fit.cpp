/*
 * Fits a temperature range to a series' finite readings, with the conversion to int clamped.
 */
#include "viewer/display/range_fit.h"

#include <climits>
#include <cmath>

namespace display {
namespace {

int TruncateToInt(double value) {
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

std::optional<TempRange> FitTemperatureRange(const CSolvantaDoc& doc) {
  bool any = false;
  double hi = 0.0;
  double lo = 0.0;
  for (const viewer::StoredReading& r : doc.Series()) {
    const double t = r.temperature;
    if (!std::isfinite(t)) continue;
    if (!any) {
      hi = lo = t;
      any = true;
      continue;
    }
    if (t > hi) hi = t;
    if (t < lo) lo = t;
  }
  if (!any) return std::nullopt;
  // Example: readings 20.3 and 20.32 widen to 20.3…21.3, which truncates to 20…21; readings 20.1
  // and 20.9 truncate to 20…20 and become 20…21 below.
  if (std::fabs(hi - lo) < 0.05) hi = lo + 1.0;
  TempRange range{TruncateToInt(lo), TruncateToInt(hi)};
  if (range.high == range.low) {
    // At INT_MAX the range cannot grow upwards, so its low end moves down instead.
    if (range.high == INT_MAX)
      --range.low;
    else
      ++range.high;
  }
  return range;
}

}  // namespace display
