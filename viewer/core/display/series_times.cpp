#include "viewer/core/display/series_times.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace display {

void SeriesTimes::Invalidate() {
  valid_ = false;
  intervalMs_ = 0;
  std::vector<size_t>().swap(order_);
  std::vector<std::vector<Extremes>>().swap(levels_);
}

void SeriesTimes::Update(const CSolvantaDoc& doc) {
  const std::vector<viewer::StoredReading>& series = doc.Series();
  if (valid_ && series_ == series.data() && length_ == series.size() &&
      (series.empty() ||
       (firstTime_ == series.front().calendarMs && lastTime_ == series.back().calendarMs))) {
    return;
  }
  valid_ = false;
  std::vector<size_t>().swap(order_);
  std::vector<std::vector<Extremes>>().swap(levels_);
  series_ = series.data();
  length_ = series.size();
  if (!series.empty()) {
    firstTime_ = series.front().calendarMs;
    lastTime_ = series.back().calendarMs;
  }

  const auto before = [&](size_t a, size_t b) { return series[a].calendarMs < series[b].calendarMs; };
  bool ordered = true;
  for (size_t i = 0; i < length_ && ordered; ++i) {
    ordered = viewer::IsPlaced(series[i].calendarMs) && (i == 0 || !before(i, i - 1));
  }
  if (ordered) {
    count_ = length_;
  } else {
    order_.reserve(length_);
    for (size_t i = 0; i < length_; ++i) {
      if (viewer::IsPlaced(series[i].calendarMs)) order_.push_back(i);
    }
    std::stable_sort(order_.begin(), order_.end(), before);
    count_ = order_.size();
    // An order with nothing in it would read as "the series itself".
    if (count_ == 0) std::vector<size_t>().swap(order_);
  }
  BuildLevels();
  FindInterval();
  valid_ = true;
}

void SeriesTimes::FindInterval() {
  // 32 bits a step: a week of readings costs a few tens of megabytes once
  // per load, and a step beyond 24 days only ever counts as long.
  std::vector<int32_t> steps;
  steps.reserve(count_ > 0 ? count_ - 1 : 0);
  bool have = false;
  int64_t last = 0;
  for (size_t k = 0; k < count_; ++k) {
    if (!std::isfinite(TemperatureAt(k))) continue;
    const int64_t ms = MillisAt(k);
    if (have && ms > last) {
      steps.push_back(
          static_cast<int32_t>(std::min<int64_t>(ms - last, std::numeric_limits<int32_t>::max())));
    }
    last = ms;
    have = true;
  }
  intervalMs_ = 0;
  if (steps.empty()) return;
  const auto middle = steps.begin() + static_cast<std::ptrdiff_t>((steps.size() - 1) / 2);
  std::nth_element(steps.begin(), middle, steps.end());
  intervalMs_ = *middle;
}

namespace {

constexpr SeriesTimes::Extremes kNoExtremes = {std::numeric_limits<double>::infinity(),
                                               -std::numeric_limits<double>::infinity()};

// Widens e by t; a temperature that is not a number fails both comparisons.
inline void Take(SeriesTimes::Extremes& e, double t) {
  if (t < e.low) e.low = t;
  if (t > e.high) e.high = t;
}
inline void Take(SeriesTimes::Extremes& e, const SeriesTimes::Extremes& o) {
  if (o.low < e.low) e.low = o.low;
  if (o.high > e.high) e.high = o.high;
}

}  // namespace

void SeriesTimes::BuildLevels() {
  std::vector<Extremes> level((count_ + kBlock - 1) / kBlock, kNoExtremes);
  for (size_t k = 0; k < count_; ++k) Take(level[k / kBlock], TemperatureAt(k));
  while (level.size() > 1) {
    std::vector<Extremes> upper((level.size() + kBlock - 1) / kBlock, kNoExtremes);
    for (size_t i = 0; i < level.size(); ++i) Take(upper[i / kBlock], level[i]);
    levels_.push_back(std::move(level));
    level = std::move(upper);
  }
  levels_.push_back(std::move(level));
}

SeriesTimes::Extremes SeriesTimes::ExtremesOf(size_t a, size_t b) const {
  Extremes e = kNoExtremes;
  b = std::min(b, count_);
  // The ragged ends one reading at a time, then whole blocks level by level:
  // at each level only the ends that do not fill a block of the next one.
  while (a < b && a % kBlock != 0) Take(e, TemperatureAt(a++));
  while (b > a && b % kBlock != 0) Take(e, TemperatureAt(--b));
  a /= kBlock;
  b /= kBlock;
  for (size_t level = 0; a < b && level < levels_.size(); ++level) {
    const std::vector<Extremes>& blocks = levels_[level];
    if (level + 1 == levels_.size()) {
      while (a < b) Take(e, blocks[a++]);
      break;
    }
    while (a < b && a % kBlock != 0) Take(e, blocks[a++]);
    while (b > a && b % kBlock != 0) Take(e, blocks[--b]);
    a /= kBlock;
    b /= kBlock;
  }
  return e;
}

size_t SeriesTimes::CountBefore(platform::CalendarTime t, bool orAt) const {
  size_t lo = 0;
  size_t hi = count_;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const platform::CalendarTime tm = TimeAt(mid);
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
  const size_t atOrBeforeLeft = CountBefore(left, true);
  const size_t beforeRight = CountBefore(right, false);
  Range r;
  r.first = atOrBeforeLeft > 0 ? atOrBeforeLeft - 1 : 0;
  r.last = beforeRight < count_ ? beforeRight : count_ - 1;
  if (r.last < r.first) r.last = r.first;
  return r;
}

}  // namespace display
