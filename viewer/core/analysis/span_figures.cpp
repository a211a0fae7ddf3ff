/*
 * Works out the figures of a span of a log: the count, extremes and mean of its readings, and the
 * time the interpolated curve lies strictly above an optional threshold. A cache remembers, per
 * series, the reading interval and whether every reading is placed and in time order. When they
 * are, only the span and one neighbour on each side are cut out by binary search.
 */
#include "viewer/core/analysis/span_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {
namespace {

// The part of the step from a to b that lies inside [from, to] and strictly
// above the threshold, in milliseconds.
double MillisAboveWithin(const Sample& a, const Sample& b, int64_t from, int64_t to, double threshold) {
  // Callers pass only steps where b is later than a, so the step is positive.
  const double step = static_cast<double>(b.ms - a.ms);
  // The step's share inside the span, as fractions of the step.
  const double s0 = std::max(0.0, static_cast<double>(from - a.ms) / step);
  const double s1 = std::min(1.0, static_cast<double>(to - a.ms) / step);
  // A step lying wholly outside the span is dropped here: for a at 0, b at 1000 and a span of 2000
  // to 3000, s0 = 2 and s1 = 1, so nothing is counted.
  if (!(s0 < s1)) return 0.0;
  const bool aAbove = a.temperature > threshold;
  const bool bAbove = b.temperature > threshold;
  if (aAbove && bAbove) return (s1 - s0) * step;
  if (!aAbove && !bAbove) return 0.0;
  // Reached only when exactly one end is above, so the two temperatures differ. Example: a at 0
  // with 90, b at 1000 with 110, threshold 100, span 250 to 2000. Then f = 0.5, s0 = 0.25 and s1 =
  // 1; the line is rising, so 0.5 to 1 counts, which is 500 ms.
  const double f = (threshold - a.temperature) / (b.temperature - a.temperature);
  // Falling: above before f; rising: above after it.
  const double lo = aAbove ? s0 : std::max(s0, f);
  const double hi = aAbove ? std::min(s1, f) : s1;
  return hi > lo ? (hi - lo) * step : 0.0;
}

template <class Range>
SpanFigures FiguresOf(const Range& samples, int64_t fromMs, int64_t toMs, std::optional<double> threshold,
                      int64_t interval) {
  SpanFigures f;
  f.fromMs = std::min(fromMs, toMs);
  f.toMs = std::max(fromMs, toMs);
  f.threshold = threshold;
  // These reach f only if a reading was counted; otherwise the three figures stay 0.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  double sum = 0.0;
  bool havePrevious = false;
  Sample previous;
  for (const Sample s : samples) {
    if (s.ms >= f.fromMs && s.ms <= f.toMs) {
      ++f.readings;
      low = std::min(low, s.temperature);
      high = std::max(high, s.temperature);
      sum += s.temperature;
    }
    // Steps with readings outside the span still run, since a line from outside can cross an edge
    // and MillisAboveWithin clips it. Steps between equal times are skipped, as well as breaks.
    if (threshold && havePrevious) {
      const int64_t step = s.ms - previous.ms;
      if (step > 0 && !IsBreak(step, interval)) {
        f.millisAbove += MillisAboveWithin(previous, s, f.fromMs, f.toMs, *threshold);
      }
    }
    previous = s;
    havePrevious = true;
  }
  if (f.readings > 0) {
    f.minimum = low;
    f.maximum = high;
    f.mean = sum / static_cast<double>(f.readings);
  }
  return f;
}

}  // namespace

SpanFigures FiguresOfSpan(const std::vector<Sample>& samples, int64_t fromMs, int64_t toMs,
                          std::optional<double> threshold, int64_t interval) {
  return FiguresOf(samples, fromMs, toMs, threshold, interval);
}

SpanFigures FiguresOfSpan(const PlacedReadings& samples, int64_t fromMs, int64_t toMs,
                          std::optional<double> threshold, int64_t interval) {
  return FiguresOf(samples, fromMs, toMs, threshold, interval);
}

void SpanFiguresCache::Update(const CSolvantaDoc& doc) {
  const std::vector<viewer::StoredReading>& series = doc.Series();
  const int64_t lastMs = series.empty() ? 0 : series.back().calendarMs;
  // The series counts as unchanged while its storage, size and last time stay the same; in that
  // case the interval and the order check are not worked out again.
  if (series.data() == series_ && series.size() == count_ && lastMs == lastMs_) return;
  series_ = series.data();
  count_ = series.size();
  lastMs_ = lastMs;
  interval_ = ReadingInterval(PlacedReadings(doc));
  inOrder_ = std::all_of(series.begin(), series.end(),
                         [](const viewer::StoredReading& r) { return viewer::IsPlaced(r.calendarMs); }) &&
             std::is_sorted(series.begin(), series.end(),
                            [](const auto& a, const auto& b) { return a.calendarMs < b.calendarMs; });
}

SpanFigures SpanFiguresCache::Figures(const CSolvantaDoc& doc, int64_t fromMs, int64_t toMs,
                                      std::optional<double> threshold) {
  Update(doc);
  if (!inOrder_) return FiguresOfSpan(PlacedReadings(doc), fromMs, toMs, threshold, interval_);
  const std::vector<viewer::StoredReading>& series = doc.Series();
  const int64_t from = std::min(fromMs, toMs);
  const int64_t to = std::max(fromMs, toMs);
  const auto earlier = [](const viewer::StoredReading& r, int64_t ms) { return r.calendarMs < ms; };
  const auto later = [](int64_t ms, const viewer::StoredReading& r) { return ms < r.calendarMs; };
  auto begin = std::lower_bound(series.begin(), series.end(), from, earlier);
  auto end = std::upper_bound(begin, series.end(), to, later);
  // The finite reading on either side too: the lines to them cross the edges.
  while (begin != series.begin()) {
    --begin;
    if (std::isfinite(begin->temperature)) break;
  }
  while (end != series.end()) {
    const bool finite = std::isfinite(end->temperature);
    ++end;
    if (finite) break;
  }
  std::vector<Sample> samples;
  samples.reserve(static_cast<size_t>(end - begin));
  for (auto r = begin; r != end; ++r) {
    if (std::isfinite(r->temperature)) samples.push_back({r->calendarMs, r->temperature});
  }
  SpanFigures f = FiguresOfSpan(samples, from, to, threshold, interval_);
  return f;
}

}  // namespace analysis
