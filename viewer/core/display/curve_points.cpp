#include "viewer/core/display/curve_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace display {
namespace {

inline int ColumnOf(const Viewport& v, const SeriesTimes& times, size_t k) {
  return TimeToX(v, times.TimeAt(k) - v.viewStart, times.MillisecondsAt(k));
}

}  // namespace

std::vector<QPoint> CurvePoints(const Viewport& v, const SeriesTimes& times, size_t first, size_t last,
                                std::vector<size_t>* breaks) {
  std::vector<QPoint> points;
  if (breaks != nullptr) breaks->clear();
  if (last <= first) return points;
  const int64_t interval = breaks != nullptr ? times.IntervalMs() : 0;
  // The reading that gave the point before, to see a gap after it.
  bool havePrevious = false;
  int64_t previousMs = 0;
  const auto noteGap = [&](size_t k) {
    const int64_t ms = times.MillisAt(k);
    if (havePrevious && IsCurveGap(ms - previousMs, interval) && !points.empty())
      breaks->push_back(points.size());
  };
  const size_t n = last - first;
  const size_t threshold = 2 * static_cast<size_t>(std::max(v.height, 0));

  if (n < threshold) {
    points.reserve(n);
    for (size_t k = first; k < last; ++k) {
      const double t = times.TemperatureAt(k);
      if (std::isnan(t)) continue;
      noteGap(k);
      points.emplace_back(ColumnOf(v, times, k), TempToY(v, t));
      havePrevious = true;
      previousMs = times.MillisAt(k);
    }
    return points;
  }

  // One run of readings in the same column at a time, found by bisection;
  // its first, lowest, highest and last temperatures go out in that order.
  // They all lie on the column, so the line through them covers exactly
  // what the line through every reading of the run covers, whatever their
  // order in time. The extremes come from the series' blocks, so a column
  // costs O(log n) however many readings fall into it.
  points.reserve(4 * static_cast<size_t>(std::max(v.PlotWidth(), 0) + 2));
  auto addPoint = [&](int x, double t) {
    const QPoint p(x, TempToY(v, t));
    if (points.empty() || points.back() != p) points.push_back(p);
  };
  size_t k = first;
  while (k < last) {
    const int x = ColumnOf(v, times, k);
    // The end of the run: gallop, then bisect.
    size_t lo = k + 1;
    size_t step = 1;
    size_t hi = lo;
    while (hi < last && ColumnOf(v, times, hi) == x) {
      lo = hi + 1;
      hi = std::min(last, hi + step);
      step *= 2;
    }
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (ColumnOf(v, times, mid) == x) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    const size_t end = lo;
    const SeriesTimes::Extremes e = times.ExtremesOf(k, end);
    if (e.low <= e.high) {
      size_t a = k;
      while (std::isnan(times.TemperatureAt(a))) ++a;
      size_t b = end - 1;
      while (std::isnan(times.TemperatureAt(b))) --b;
      noteGap(a);
      addPoint(x, times.TemperatureAt(a));
      addPoint(x, e.low);
      addPoint(x, e.high);
      addPoint(x, times.TemperatureAt(b));
      havePrevious = true;
      previousMs = times.MillisAt(b);
    }
    k = end;
  }
  return points;
}

}  // namespace display
