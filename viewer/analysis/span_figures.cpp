/*
 * Works out figures for a time span: how many readings fall inside it and their minimum, maximum
 * and mean, plus, when a threshold is given, how long the interpolated curve is strictly above it
 * within the span. One template serves both a sample vector and PlacedReadings, walking the range
 * once.
 */
#include "viewer/analysis/span_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {
namespace {

// The part of the step from a to b that lies inside [from, to] and strictly
// above the threshold, in milliseconds.
double MillisAboveWithin(const Sample& a, const Sample& b, int64_t from, int64_t to, double threshold) {
  // Callers pass only positive steps, so this divisor is never zero.
  const double step = static_cast<double>(b.ms - a.ms);
  // The step's share inside the span, as fractions of the step.
  const double s0 = std::max(0.0, static_cast<double>(from - a.ms) / step);
  const double s1 = std::min(1.0, static_cast<double>(to - a.ms) / step);
  // A step wholly outside the span leaves s0 at or past s1.
  if (!(s0 < s1)) return 0.0;
  const bool aAbove = a.temperature > threshold;
  const bool bAbove = b.temperature > threshold;
  if (aAbove && bAbove) return (s1 - s0) * step;
  if (!aAbove && !bAbove) return 0.0;
  // Reached only with a and b on opposite sides, so the temperatures differ.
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
  // Bounds given in either order describe the same span.
  f.fromMs = std::min(fromMs, toMs);
  f.toMs = std::max(fromMs, toMs);
  f.threshold = threshold;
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
    // Steps are taken between all neighbouring samples, not only those inside the span, so a step
    // across a span edge still adds its inside part.
    if (threshold && havePrevious) {
      const int64_t step = s.ms - previous.ms;
      // Zero steps, steps back and gaps add no time.
      if (step > 0 && !IsBreak(step, interval)) {
        f.millisAbove += MillisAboveWithin(previous, s, f.fromMs, f.toMs, *threshold);
      }
    }
    previous = s;
    havePrevious = true;
  }
  // With no reading inside the span, minimum, maximum and mean keep the values SpanFigures starts
  // with.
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

}  // namespace analysis
