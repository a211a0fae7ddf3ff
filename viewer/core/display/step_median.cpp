/*
 * Counts each step below kCounted in a vector indexed by its value, allocated on first use, and
 * larger steps in a sorted map. It finds the lower median by walking both in ascending order.
 */
#include "viewer/core/display/step_median.h"

namespace display {

void StepMedian::Clear() {
  std::vector<uint32_t>().swap(short_);
  long_.clear();
  count_ = 0;
}

void StepMedian::Change(int32_t step, int delta) {
  if (step < kCounted) {
    if (short_.empty()) short_.assign(kCounted, 0);
    // Removing goes through the same unsigned add: a delta of -1 wraps around to the largest
    // value, so the sum is one less.
    short_[static_cast<size_t>(step)] += static_cast<uint32_t>(delta);
  } else if (delta > 0) {
    ++long_[step];
  } else if (const auto it = long_.find(step); it != long_.end() && --it->second == 0) {
    long_.erase(it);
  }
  // A delta of -1 is widened with its sign and then taken as unsigned, so adding it lowers count_
  // by one.
  count_ += static_cast<uint64_t>(static_cast<int64_t>(delta));
}

int64_t StepMedian::Median() const {
  if (count_ == 0) return 0;
  uint64_t rank = (count_ - 1) / 2;  // steps below the median
  for (size_t step = 0; step < short_.size(); ++step) {
    if (rank < short_[step]) return static_cast<int64_t>(step);
    rank -= short_[step];
  }
  for (const auto& [step, n] : long_) {
    if (rank < n) return step;
    rank -= n;
  }
  return 0;
}

}  // namespace display
