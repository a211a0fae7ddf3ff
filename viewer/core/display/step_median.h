#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace display {

// The median of a multiset of positive steps in milliseconds that grows and
// shrinks one step at a time: the lower of the middle two of an even count,
// as nth_element at (n - 1) / 2 picks it. Steps up to a minute are counted
// one by one, longer ones (gaps, a rare few) by value, so a change costs O(1)
// or O(log n) and the median a pass over 65536 counters, whatever the count.
class StepMedian {
 public:
  void Clear();
  void Add(int32_t step) { Change(step, +1); }
  void Remove(int32_t step) { Change(step, -1); }
  uint64_t Count() const { return count_; }
  // 0 when there is no step.
  int64_t Median() const;

 private:
  static constexpr int32_t kCounted = 1 << 16;
  void Change(int32_t step, int delta);

  std::vector<uint32_t> short_;       // index: the step, below kCounted
  std::map<int32_t, uint64_t> long_;  // steps of kCounted and more
  uint64_t count_ = 0;
};

}  // namespace display
