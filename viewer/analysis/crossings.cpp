/*
 * Finds where a temperature series crosses a threshold, and for how long it stays above or below
 * it, on the straight line between neighbouring samples. Steps that are breaks are not
 * interpolated: a crossing across one is put at the later sample and flagged, and no time is
 * counted over it. Each Below function negates the series and the threshold and calls its Above
 * counterpart.
 */
#include "viewer/analysis/crossings.h"

#include <cmath>

namespace analysis {
namespace {

// Below a threshold is above its negation on the negated series.
std::vector<Sample> Negated(std::vector<Sample> samples) {
  // Takes its argument by value, so the caller's samples stay unnegated.
  for (Sample& s : samples) s.temperature = -s.temperature;
  return samples;
}

// Where the line from a to b meets level, as a fraction of the step.
double Fraction(const Sample& a, const Sample& b, double level) {
  // Only called for a pair on opposite sides of level, so the two temperatures differ and the
  // divisor is not zero.
  return (level - a.temperature) / (b.temperature - a.temperature);
}

}  // namespace

std::vector<Crossing> CrossingsAbove(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  std::vector<Crossing> crossings;
  for (size_t i = 1; i < samples.size(); ++i) {
    const Sample& a = samples[i - 1];
    const Sample& b = samples[i];
    const bool wasAbove = a.temperature > threshold;
    // A reading exactly at the threshold counts as not above, so a rising crossing starts at or
    // below it.
    if (wasAbove == (b.temperature > threshold)) continue;
    Crossing c;
    c.rising = !wasAbove;
    const int64_t step = b.ms - a.ms;
    // Across a break the moment is unknown, so the later reading stands for it.
    if (IsBreak(step, interval)) {
      c.ms = b.ms;
      c.afterGap = true;
    } else {
      // With a at 0 ms and 20°, b at 60000 ms and 30°, and a threshold of 25°: the fraction is
      // 0.5, so the crossing is at 30000 ms.
      c.ms = a.ms + std::llround(Fraction(a, b, threshold) * static_cast<double>(step));
    }
    crossings.push_back(c);
  }
  return crossings;
}

std::vector<Crossing> CrossingsBelow(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  // temperature < threshold exactly when -temperature > -threshold, so Below means strictly below.
  return CrossingsAbove(Negated(samples), -threshold, interval);
}

double MillisAbove(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  double total = 0.0;
  for (size_t i = 1; i < samples.size(); ++i) {
    const Sample& a = samples[i - 1];
    const Sample& b = samples[i];
    const int64_t step = b.ms - a.ms;
    // A zero step adds no time, and a break adds none because the curve is not joined across it.
    if (step == 0 || IsBreak(step, interval)) continue;
    const bool aAbove = a.temperature > threshold;
    const bool bAbove = b.temperature > threshold;
    const double whole = static_cast<double>(step);
    if (aAbove && bAbove) {
      total += whole;
    } else if (aAbove != bAbove) {
      const double f = Fraction(a, b, threshold);
      // Falling, the part before f is above; rising, the part after it. With a rising fraction of
      // 0.25 over 60000 ms, 45000 ms is added.
      total += aAbove ? f * whole : (1.0 - f) * whole;
    }
  }
  return total;
}

double MillisBelow(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  return MillisAbove(Negated(samples), -threshold, interval);
}

}  // namespace analysis
