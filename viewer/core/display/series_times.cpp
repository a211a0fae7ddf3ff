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
  steps_.Clear();
}

void SeriesTimes::Update(const CSolvantaDoc& doc) {
  const std::vector<viewer::StoredReading>& series = doc.Series();
  if (valid_ && contentId_ == doc.ContentId() && series.size() >= length_) {
    // The same series, perhaps grown at its end (and moved as it grew).
    series_ = series.data();
    if (series.size() > length_) Extend(series);
    return;
  }
  Invalidate();
  series_ = series.data();
  contentId_ = doc.ContentId();
  length_ = series.size();

  const auto before = [&](size_t a, size_t b) { return series[a].calendarMs < series[b].calendarMs; };
  identity_ = true;
  for (size_t i = 0; i < length_ && identity_; ++i) {
    identity_ = viewer::IsPlaced(series[i].calendarMs) && (i == 0 || !before(i, i - 1));
  }
  if (identity_) {
    count_ = length_;
  } else {
    // Room to grow as the log does (Follow) without moving the order: pages
    // not yet written cost address space only.
    order_.reserve(2 * length_);
    for (size_t i = 0; i < length_; ++i) {
      if (viewer::IsPlaced(series[i].calendarMs)) order_.push_back(i);
    }
    std::stable_sort(order_.begin(), order_.end(), before);
    count_ = order_.size();
  }
  BuildLevels(0);
  CountSteps(0, +1);
  intervalMs_ = steps_.Median();
  valid_ = true;
}

void SeriesTimes::Extend(const std::vector<viewer::StoredReading>& series) {
  const size_t from = length_;
  length_ = series.size();
  // Readings that go on from the last one, all placed: the usual growth.
  bool inOrder = identity_;
  for (size_t i = from; i < length_ && inOrder; ++i) {
    inOrder = viewer::IsPlaced(series[i].calendarMs) &&
              (i == 0 || series[i].calendarMs >= series[i - 1].calendarMs);
  }
  if (inOrder) {
    const size_t first = count_;
    count_ = length_;
    CountSteps(first, +1);
    BuildLevels(first);
    intervalMs_ = steps_.Median();
    return;
  }
  if (identity_) {
    // From now on the order is kept as a list: made once, then only merged into.
    order_.reserve(2 * length_);
    order_.resize(count_);
    for (size_t k = 0; k < count_; ++k) order_[k] = k;
    identity_ = false;
  }
  std::vector<size_t> added;
  for (size_t i = from; i < length_; ++i) {
    if (viewer::IsPlaced(series[i].calendarMs)) added.push_back(i);
  }
  if (added.empty()) return;
  const auto earlier = [&](size_t a, size_t b) { return series[a].calendarMs < series[b].calendarMs; };
  std::stable_sort(added.begin(), added.end(), earlier);
  // The new readings go after every reading of the same time (they were
  // read later): only the positions after the earliest of them move.
  const size_t first = static_cast<size_t>(
      std::upper_bound(order_.begin(), order_.end(), added.front(), earlier) - order_.begin());
  CountSteps(first, -1);
  std::vector<size_t> tail;
  tail.reserve(order_.size() - first + added.size());
  std::merge(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(), added.begin(), added.end(),
             std::back_inserter(tail), earlier);
  order_.resize(first);
  order_.insert(order_.end(), tail.begin(), tail.end());
  count_ = order_.size();
  CountSteps(first, +1);
  BuildLevels(first);
  intervalMs_ = steps_.Median();
}

void SeriesTimes::CountSteps(size_t from, int sign) {
  // The reading the first step is taken from: the last one before `from`
  // with a temperature.
  bool have = false;
  int64_t last = 0;
  for (size_t k = from; k-- > 0;) {
    if (std::isfinite(TemperatureAt(k))) {
      last = MillisAt(k);
      have = true;
      break;
    }
  }
  // 32 bits a step: a step beyond 24 days only ever counts as long.
  for (size_t k = from; k < count_; ++k) {
    if (!std::isfinite(TemperatureAt(k))) continue;
    const int64_t ms = MillisAt(k);
    if (have && ms > last) {
      const auto step =
          static_cast<int32_t>(std::min<int64_t>(ms - last, std::numeric_limits<int32_t>::max()));
      if (sign > 0) {
        steps_.Add(step);
      } else {
        steps_.Remove(step);
      }
    }
    last = ms;
    have = true;
  }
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

void SeriesTimes::BuildLevels(size_t from) {
  // Level 0 from the readings, each level above from the one below, each
  // only from the block that holds the first changed entry.
  size_t first = from / kBlock;
  size_t blocks = (count_ + kBlock - 1) / kBlock;
  for (size_t level = 0;; ++level) {
    if (levels_.size() <= level) levels_.emplace_back();
    std::vector<Extremes>& here = levels_[level];
    // Room to grow as well, so that a block more never moves a level.
    if (here.capacity() < blocks) here.reserve(2 * blocks);
    here.resize(blocks, kNoExtremes);
    for (size_t b = first; b < blocks; ++b) {
      Extremes e = kNoExtremes;
      if (level == 0) {
        const size_t end = std::min(count_, (b + 1) * kBlock);
        for (size_t k = b * kBlock; k < end; ++k) Take(e, TemperatureAt(k));
      } else {
        const std::vector<Extremes>& below = levels_[level - 1];
        const size_t end = std::min(below.size(), (b + 1) * kBlock);
        for (size_t i = b * kBlock; i < end; ++i) Take(e, below[i]);
      }
      here[b] = e;
    }
    if (blocks <= 1) {
      levels_.resize(level + 1);
      return;
    }
    first /= kBlock;
    blocks = (blocks + kBlock - 1) / kBlock;
  }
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
