/*
 * Keeps the time order of the document's placed readings and finds which positions of it a time
 * span needs; while order_ is empty, position k is reading k itself.
 */
#include "viewer/display/series_times.h"

#include <algorithm>
#include <stdexcept>

namespace display {

void SeriesTimes::Invalidate() {
  valid_ = false;
  std::vector<size_t>().swap(order_);
}

void SeriesTimes::Update(const CSolvantaDoc& doc) {
  const auto& times = doc.m_times;
  const auto& readings = doc.m_readings;
  if (times.size() != readings.size()) throw std::logic_error("Readings without their times.");
  // With the same storage, length and end times, the order from the last call still holds and
  // nothing is rebuilt.
  if (valid_ && times_ == times.data() && readings_ == readings.data() &&
      length_ == times.size() &&
      (times.empty() || (firstTime_ == times.front() && lastTime_ == times.back()))) {
    return;
  }
  valid_ = false;
  std::vector<size_t>().swap(order_);
  times_ = times.data();
  readings_ = readings.data();
  length_ = times.size();
  if (!times.empty()) {
    firstTime_ = times.front();
    lastTime_ = times.back();
  }

  const auto before = [&](size_t a, size_t b) {
    return times[a] < times[b] ||
           (times[a] == times[b] && readings[a].time.wMilliseconds < readings[b].time.wMilliseconds);
  };
  bool ordered = true;
  for (size_t i = 0; i < length_ && ordered; ++i) {
    // The series counts as ordered only when every reading is placed and none comes before the
    // reading ahead of it; otherwise the placed readings are stably sorted.
    ordered = times[i] != CSolvantaDoc::kUnplaced && (i == 0 || !before(i, i - 1));
  }
  if (ordered) {
    count_ = length_;
  } else {
    order_.reserve(length_);
    for (size_t i = 0; i < length_; ++i) {
      if (times[i] != CSolvantaDoc::kUnplaced) order_.push_back(i);
    }
    std::stable_sort(order_.begin(), order_.end(), before);
    count_ = order_.size();
    // An order with nothing in it would read as "the series itself".
    if (count_ == 0) std::vector<size_t>().swap(order_);
  }
  valid_ = true;
}

size_t SeriesTimes::CountBefore(platform::CalendarTime t, bool orAt) const {
  size_t lo = 0;
  size_t hi = count_;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const platform::CalendarTime tm = TimeAt(mid);
    // With orAt, a reading exactly at t counts only at millisecond 0; such readings sort first
    // within their second, so the counted positions stay a prefix and the bisection holds.
    const bool counted = tm < t || (tm == t && orAt && MillisecondsAt(mid) == 0);
    if (counted) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

std::optional<SeriesTimes::Range> SeriesTimes::CurveRange(platform::CalendarTime left,
                                                          platform::CalendarTime right) const {
  if (count_ == 0) return std::nullopt;
  // Example: times 0, 10, 20, 30, 40 with left 15 and right 25 give first 1 and last 3, so the
  // curve reaches from the reading before the span to the one after it.
  const size_t atOrBeforeLeft = CountBefore(left, true);
  const size_t beforeRight = CountBefore(right, false);
  Range r;
  r.first = atOrBeforeLeft > 0 ? atOrBeforeLeft - 1 : 0;
  r.last = beforeRight < count_ ? beforeRight : count_ - 1;
  if (r.last < r.first) r.last = r.first;
  return r;
}

}  // namespace display
