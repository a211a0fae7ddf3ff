#include "viewer/display/series_times.h"

#include <stdexcept>

#include "platform/calendar_cache.h"

namespace display {

void SeriesTimes::Invalidate() {
  valid_ = false;
  times_.clear();
  times_.shrink_to_fit();
}

void SeriesTimes::Update(const std::vector<Reading>& readings) {
  if (valid_ && data_ == readings.data() && times_.size() == readings.size() &&
      (readings.empty() || (first_ == readings.front() && last_ == readings.back()))) {
    return;
  }
  valid_ = false;
  times_.assign(readings.size(), 0);
  platform::CalendarCache cache;
  for (size_t i = 0; i < readings.size(); ++i) {
    try {
      times_[i] = cache.Convert(readings[i].time);
    } catch (const std::invalid_argument&) {
      times_[i] = kRejected;
    }
  }
  data_ = readings.data();
  if (!readings.empty()) {
    first_ = readings.front();
    last_ = readings.back();
  }
  valid_ = true;
}

void SeriesTimes::ThrowRejected() { throw std::invalid_argument(platform::kImproperArgument); }

// Bisection by whole-second time from lo0 to the last reading. It stops on a
// reading exactly at the target, or when lo and hi are neighbours, and gives
// hi: normally the first reading at or after the target. The body runs at
// least once; with three or more readings of which the first already lies
// after the target the result is 1, and when every reading lies before the
// target it is the last index. Terminates on any series, sorted or not.
size_t SeriesTimes::EdgeSearch(platform::CalendarTime target, size_t lo0) const {
  if (times_.empty()) return 0;
  size_t hi = times_.size() - 1;
  size_t lo = lo0 < hi ? lo0 : hi;
  do {
    const size_t mid = (lo + hi) / 2;
    const platform::CalendarTime t = At(mid);
    if (t < target) lo = mid;
    if (t > target) hi = mid;
    if (t == target) {
      hi = mid;
      break;
    }
  } while (hi - lo > 1);
  return hi;
}

}  // namespace display
