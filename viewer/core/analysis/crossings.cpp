/*
 * Finds threshold crossings and the time spent above or below a threshold, on the straight line
 * between neighbouring samples, for both a sample vector and PlacedReadings. ForEachPair walks any
 * range once, passing each sample with the one before it, negated when asked. CrossingsOf and
 * MillisOf do the arithmetic for "above"; each Below function passes the negated threshold with
 * negation on, so no negated copy of the series is made. A break gives a crossing at the later
 * sample, flagged afterGap, and adds no time.
 */
#include "viewer/core/analysis/crossings.h"

#include <cmath>

namespace analysis {
namespace {

// Below a threshold is above its negation on the negated series, read
// with each temperature negated.
double Signed(double temperature, bool negated) { return negated ? -temperature : temperature; }

// Where the line from a to b meets level, as a fraction of the step.
double Fraction(const Sample& a, const Sample& b, double level) {
  // Negating level and both temperatures leaves this fraction unchanged, so a Below crossing lands
  // at the same moment as the plain line would give.
  return (level - a.temperature) / (b.temperature - a.temperature);
}

// Calls f(a, b) for each sample b and the one before it, a, temperatures
// negated when asked.
template <class Range, class F>
void ForEachPair(const Range& samples, bool negated, F&& f) {
  // Any range whose elements convert to Sample will do; it is read once, front to back.
  auto it = samples.begin();
  const auto end = samples.end();
  // An empty range gives no pairs, and so does a single sample.
  if (it == end) return;
  // Working copies are negated, so the range itself is never changed; a carries over so each
  // element is read once.
  Sample a = *it;
  a.temperature = Signed(a.temperature, negated);
  for (++it; it != end; ++it) {
    Sample b = *it;
    b.temperature = Signed(b.temperature, negated);
    f(a, b);
    a = b;
  }
}

template <class Range>
std::vector<Crossing> CrossingsOf(const Range& samples, double threshold, int64_t interval, bool negated) {
  std::vector<Crossing> crossings;
  ForEachPair(samples, negated, [&](const Sample& a, const Sample& b) {
    const bool wasAbove = a.temperature > threshold;
    // Both on the same side means no crossing; a value exactly at the threshold counts as not
    // above.
    if (wasAbove == (b.temperature > threshold)) return;
    Crossing c;
    c.rising = !wasAbove;
    const int64_t step = b.ms - a.ms;
    // Across a break the curve is not joined, so the moment is taken as the later reading's.
    if (IsBreak(step, interval)) {
      c.ms = b.ms;
      c.afterGap = true;
    } else {
      // With a at 1000 ms and 10°, b at 3000 ms and 14°, and a threshold of 11°: the fraction is
      // 0.25, so the crossing is at 1500 ms.
      c.ms = a.ms + std::llround(Fraction(a, b, threshold) * static_cast<double>(step));
    }
    crossings.push_back(c);
  });
  return crossings;
}

template <class Range>
double MillisOf(const Range& samples, double threshold, int64_t interval, bool negated) {
  double total = 0.0;
  ForEachPair(samples, negated, [&](const Sample& a, const Sample& b) {
    const int64_t step = b.ms - a.ms;
    // A zero step contributes nothing; a break or step back is not counted at all.
    if (step == 0 || IsBreak(step, interval)) return;
    const bool aAbove = a.temperature > threshold;
    const bool bAbove = b.temperature > threshold;
    const double whole = static_cast<double>(step);
    if (aAbove && bAbove) {
      total += whole;
    } else if (aAbove != bAbove) {
      const double f = Fraction(a, b, threshold);
      // Falling, f of the step lies above; rising, 1 - f. A falling f of 0.3 over 10000 ms adds
      // 3000 ms.
      total += aAbove ? f * whole : (1.0 - f) * whole;
    }
  });
  return total;
}

}  // namespace

std::vector<Crossing> CrossingsAbove(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  return CrossingsOf(samples, threshold, interval, false);
}
std::vector<Crossing> CrossingsAbove(const PlacedReadings& samples, double threshold, int64_t interval) {
  return CrossingsOf(samples, threshold, interval, false);
}
std::vector<Crossing> CrossingsBelow(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  // Below 5° means -temperature > -5°, so a reading of exactly 5° is not below.
  return CrossingsOf(samples, -threshold, interval, true);
}
std::vector<Crossing> CrossingsBelow(const PlacedReadings& samples, double threshold, int64_t interval) {
  return CrossingsOf(samples, -threshold, interval, true);
}

double MillisAbove(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  return MillisOf(samples, threshold, interval, false);
}
double MillisAbove(const PlacedReadings& samples, double threshold, int64_t interval) {
  return MillisOf(samples, threshold, interval, false);
}
double MillisBelow(const std::vector<Sample>& samples, double threshold, int64_t interval) {
  return MillisOf(samples, -threshold, interval, true);
}
double MillisBelow(const PlacedReadings& samples, double threshold, int64_t interval) {
  return MillisOf(samples, -threshold, interval, true);
}

}  // namespace analysis
