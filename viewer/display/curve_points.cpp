/*
 * Turns a time-ordered span of readings into plot points: every reading when there are few, else
 * at most four points per pixel column, so that a long series draws in time bounded by the plot's
 * width. Positions k index the time order, and times.Index maps each one to its reading.
 */
#include "viewer/display/curve_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace display {
namespace {

inline int ColumnOf(const Viewport& v, const SeriesTimes& times, size_t k) {
  return TimeToX(v, times.TimeAt(k) - v.viewStart, times.MillisecondsAt(k));
}

}  // namespace

std::vector<QPoint> CurvePoints(const Viewport& v, const SeriesTimes& times,
                                const std::vector<Reading>& readings, size_t first, size_t last) {
  std::vector<QPoint> points;
  // An empty span (last <= first) gives no points.
  if (last <= first) return points;
  const size_t n = last - first;
  const size_t threshold = 2 * static_cast<size_t>(std::max(v.height, 0));

  // Below twice the plot's height in readings, each reading gets its own point; NaN readings are
  // skipped in both paths.
  if (n < threshold) {
    points.reserve(n);
    for (size_t k = first; k < last; ++k) {
      const double t = readings[times.Index(k)].temperature;
      if (std::isnan(t)) continue;
      points.emplace_back(ColumnOf(v, times, k), TempToY(v, t));
    }
    return points;
  }

  // One run of readings in the same column at a time; its four extremes
  // (first, lowest, highest, last) go out in time order, each once. The
  // picks are positions of the time order.
  points.reserve(4 * static_cast<size_t>(std::max(v.PlotWidth(), 0) + 2));
  constexpr size_t kNone = SIZE_MAX;
  int column = 0;
  size_t firstI = kNone, lowI = kNone, highI = kNone, lastI = kNone;
  auto flush = [&] {
    if (firstI == kNone) return;
    std::array<size_t, 4> picks = {firstI, lowI, highI, lastI};
    std::sort(picks.begin(), picks.end());
    const auto end = std::unique(picks.begin(), picks.end());
    for (auto p = picks.begin(); p != end; ++p) {
      points.emplace_back(column, TempToY(v, readings[times.Index(*p)].temperature));
    }
    firstI = lowI = highI = lastI = kNone;
  };
  auto temperature = [&](size_t k) { return readings[times.Index(k)].temperature; };
  for (size_t k = first; k < last; ++k) {
    const int x = ColumnOf(v, times, k);
    // The check on k == first opens the first run even when its column is 0, the starting value of
    // column.
    if (k == first || x != column) {
      flush();
      column = x;
    }
    const double t = temperature(k);
    if (std::isnan(t)) continue;
    // Example: temperatures 5, 1, 9 at k 0, 1, 2 in one column give picks 0, 1, 2, 2, which sort
    // and unique into three points.
    if (firstI == kNone) firstI = lowI = highI = k;
    if (t < temperature(lowI)) lowI = k;
    if (t > temperature(highI)) highI = k;
    lastI = k;
  }
  flush();
  return points;
}

}  // namespace display
