#include "viewer/analysis/rates.h"

#include <algorithm>

namespace analysis {
namespace {

using Run = std::vector<Sample>::const_iterator;

// The temperature at time ms on the line through [first, last), which holds
// times in order with first->ms <= ms <= (last - 1)->ms. At a moment with
// several readings, the last of them: the one the line goes on from.
double ValueAt(Run first, Run last, int64_t ms) {
  const Run after = std::upper_bound(first, last, ms, [](int64_t t, const Sample& s) { return t < s.ms; });
  const Sample& a = *(after - 1);
  if (a.ms == ms || after == last) return a.temperature;
  const double f = static_cast<double>(ms - a.ms) / static_cast<double>(after->ms - a.ms);
  return a.temperature + f * (after->temperature - a.temperature);
}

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

// The windows ending at a reading and those starting at one. Of readings
// at one moment only the last counts: it is the curve's value there.
void RatesWithin(Run first, Run last, int64_t windowMs, MaxRates& best) {
  const int64_t begin = first->ms;
  const int64_t end = (last - 1)->ms;
  const double minutes = static_cast<double>(windowMs) / 60000.0;
  for (Run r = first; r != last; ++r) {
    if (r + 1 != last && (r + 1)->ms == r->ms) continue;
    if (r->ms - windowMs >= begin) {
      const double from = ValueAt(first, last, r->ms - windowMs);
      Consider(best, {(r->temperature - from) / minutes, r->ms - windowMs, r->ms});
    }
    if (r->ms + windowMs <= end) {
      const double to = ValueAt(first, last, r->ms + windowMs);
      Consider(best, {(to - r->temperature) / minutes, r->ms, r->ms + windowMs});
    }
  }
}

}  // namespace

MaxRates SteepestRates(const std::vector<Sample>& samples, int64_t windowMs, int64_t interval) {
  MaxRates best;
  if (windowMs <= 0) return best;
  Run first = samples.begin();
  for (Run r = samples.begin(); r != samples.end(); ++r) {
    const bool lastOfRun = r + 1 == samples.end() || IsBreak((r + 1)->ms - r->ms, interval);
    if (!lastOfRun) continue;
    RatesWithin(first, r + 1, windowMs, best);
    first = r + 1;
  }
  return best;
}

}  // namespace analysis
