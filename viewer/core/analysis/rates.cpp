#include "viewer/core/analysis/rates.h"

#include <iterator>

namespace analysis {
namespace {

// The line through the readings of one run [first, last), which holds times
// in order, followed forward: each At is asked for a time no earlier than
// the one before and within the run.
template <class It>
class LineCursor {
 public:
  LineCursor(It first, It last) : a_(*first), after_(std::next(first)), last_(last) {}

  // The temperature at time ms. At a moment with several readings, the last
  // of them: the one the line goes on from.
  double At(int64_t ms) {
    while (after_ != last_ && (*after_).ms <= ms) {
      a_ = *after_;
      ++after_;
    }
    if (a_.ms == ms || after_ == last_) return a_.temperature;
    const Sample b = *after_;
    const double f = static_cast<double>(ms - a_.ms) / static_cast<double>(b.ms - a_.ms);
    return a_.temperature + f * (b.temperature - a_.temperature);
  }

 private:
  Sample a_;  // the last reading at or before the time asked
  It after_;
  It last_;
};

// Keeps the steeper window, or of two as steep the earlier.
void Consider(MaxRates& best, const RateWindow& w) {
  const auto better = [&w](const std::optional<RateWindow>& kept, bool rising) {
    if (!kept) return true;
    const double steeper = rising ? w.perMinute - kept->perMinute : kept->perMinute - w.perMinute;
    return steeper > 0 || (steeper == 0 && w.fromMs < kept->fromMs);
  };
  if (w.perMinute > 0 && better(best.heating, true)) best.heating = w;
  if (w.perMinute < 0 && better(best.cooling, false)) best.cooling = w;
}

// The windows ending at a reading and those starting at one, within the run
// [first, last) from begin to end ms. Of readings at one moment only the
// last counts: it is the curve's value there.
template <class It>
void RatesWithin(It first, It last, int64_t begin, int64_t end, int64_t windowMs, MaxRates& best) {
  const double minutes = static_cast<double>(windowMs) / 60000.0;
  LineCursor<It> back(first, last);
  LineCursor<It> ahead(first, last);
  It r = first;
  Sample at = *r;
  while (r != last) {
    const It next = std::next(r);
    Sample following{};
    const bool more = next != last;
    if (more) following = *next;
    if (!more || following.ms != at.ms) {
      if (at.ms - windowMs >= begin) {
        const double from = back.At(at.ms - windowMs);
        Consider(best, {(at.temperature - from) / minutes, at.ms - windowMs, at.ms});
      }
      if (at.ms + windowMs <= end) {
        const double to = ahead.At(at.ms + windowMs);
        Consider(best, {(to - at.temperature) / minutes, at.ms, at.ms + windowMs});
      }
    }
    r = next;
    at = following;
  }
}

template <class Range>
MaxRates SteepestRatesOf(const Range& samples, int64_t windowMs, int64_t interval) {
  MaxRates best;
  if (windowMs <= 0) return best;
  auto first = samples.begin();
  const auto end = samples.end();
  while (first != end) {
    // The run from first to the next break.
    const int64_t begin = (*first).ms;
    int64_t lastMs = begin;
    auto next = std::next(first);
    while (next != end) {
      const int64_t ms = (*next).ms;
      if (IsBreak(ms - lastMs, interval)) break;
      lastMs = ms;
      ++next;
    }
    RatesWithin(first, next, begin, lastMs, windowMs, best);
    first = next;
  }
  return best;
}

}  // namespace

MaxRates SteepestRates(const std::vector<Sample>& samples, int64_t windowMs, int64_t interval) {
  return SteepestRatesOf(samples, windowMs, interval);
}
MaxRates SteepestRates(const PlacedReadings& samples, int64_t windowMs, int64_t interval) {
  return SteepestRatesOf(samples, windowMs, interval);
}

}  // namespace analysis
