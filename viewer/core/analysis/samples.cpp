#include "viewer/core/analysis/samples.h"

#include <algorithm>
#include <bit>

namespace analysis {
namespace {

// Steps up to 2^16 ms (a minute) are counted one by one, longer ones by
// their bit length: one pass finds the median of a log read at any usual
// interval, and a longer median is narrowed down 16 bits a pass.
constexpr int kFineBits = 16;
constexpr size_t kFine = size_t{1} << kFineBits;

// The steps in time from each sample to the next.
template <class Range, class F>
void ForEachStep(const Range& samples, F&& f) {
  auto it = samples.begin();
  const auto end = samples.end();
  if (it == end) return;
  int64_t previous = (*it).ms;
  for (++it; it != end; ++it) {
    const int64_t ms = (*it).ms;
    f(ms - previous);
    previous = ms;
  }
}

struct StepCounts {
  // [0, kFine): steps of that many ms; kFine + w: steps of bit length w.
  std::vector<uint64_t> counts = std::vector<uint64_t>(kFine + 64);
  uint64_t forward = 0;  // steps forward in time
  uint64_t back = 0;     // steps back

  void Add(int64_t step) {
    if (step < 0) {
      ++back;
    } else if (step > 0) {
      ++forward;
      const auto u = static_cast<uint64_t>(step);
      ++counts[u < kFine ? u : kFine + static_cast<size_t>(std::bit_width(u))];
    }
  }
};

// The k-th smallest (from 0) of the steps forward; counts are used up.
template <class Range>
int64_t NthForwardStep(const Range& samples, StepCounts& steps, uint64_t k) {
  std::vector<uint64_t>& counts = steps.counts;
  size_t bucket = 0;
  for (; counts[bucket] <= k; ++bucket) k -= counts[bucket];
  if (bucket < kFine) return static_cast<int64_t>(bucket);
  // Among the steps in [low, low + 2^bits), each pass counts them in 2^16
  // ranges and keeps the one holding the k-th.
  int bits = static_cast<int>(bucket - kFine) - 1;
  uint64_t low = uint64_t{1} << bits;
  while (bits > 0) {
    const int finer = std::max(bits - kFineBits, 0);
    std::fill_n(counts.begin(), size_t{1} << (bits - finer), uint64_t{0});
    const uint64_t size = uint64_t{1} << bits;
    ForEachStep(samples, [&](int64_t step) {
      const uint64_t above = static_cast<uint64_t>(step) - low;
      if (step > 0 && above < size) ++counts[above >> finer];
    });
    size_t range = 0;
    for (; counts[range] <= k; ++range) k -= counts[range];
    low += uint64_t{range} << finer;
    bits = finer;
  }
  return static_cast<int64_t>(low);
}

// Of an even count, the lower middle: two steps, one of them long, are one
// step and a gap.
template <class Range>
int64_t MedianForwardStep(const Range& samples, StepCounts& steps) {
  if (steps.forward == 0) return 0;
  return NthForwardStep(samples, steps, (steps.forward - 1) / 2);
}

template <class Range>
int64_t ReadingIntervalOf(const Range& samples) {
  StepCounts steps;
  ForEachStep(samples, [&steps](int64_t step) { steps.Add(step); });
  return MedianForwardStep(samples, steps);
}

template <class Range>
LogSummary SummariseOf(const Range& samples) {
  LogSummary s;
  auto it = samples.begin();
  const auto end = samples.end();
  if (it == end) return s;
  const Sample first = *it;
  Sample last = first;
  StepCounts steps;
  s.samples = 1;
  for (++it; it != end; ++it) {
    const Sample next = *it;
    steps.Add(next.ms - last.ms);
    last = next;
    ++s.samples;
  }
  s.firstMs = first.ms;
  s.lastMs = last.ms;
  s.interval = MedianForwardStep(samples, steps);
  // The steps longer than the gap's length, from the counts where they still
  // tell them apart (a median below kFine leaves them as they were),
  // otherwise counted again.
  s.gaps = steps.back;
  int64_t longest = 0;
  const bool overflows = __builtin_mul_overflow(kGapIntervals, s.interval, &longest);
  if (!overflows && longest < static_cast<int64_t>(kFine)) {
    uint64_t within = 0;
    for (int64_t step = 1; step <= longest; ++step) within += steps.counts[static_cast<size_t>(step)];
    s.gaps += steps.forward - within;
  } else {
    ForEachStep(samples, [&](int64_t step) { s.gaps += IsGap(step, s.interval) ? 1 : 0; });
  }
  s.durationMs = last.ms - first.ms;
  if (s.durationMs > 0) {
    s.haveRate = true;
    s.meanRatePerMin = (last.temperature - first.temperature) / (static_cast<double>(s.durationMs) / 60000.0);
  }
  return s;
}

}  // namespace

std::vector<Sample> PlacedSamples(const CSolvantaDoc& doc) {
  const PlacedReadings placed(doc);
  return std::vector<Sample>(placed.begin(), placed.end());
}

int64_t ReadingInterval(const std::vector<Sample>& samples) { return ReadingIntervalOf(samples); }
int64_t ReadingInterval(const PlacedReadings& samples) { return ReadingIntervalOf(samples); }

bool IsGap(int64_t step, int64_t interval) {
  int64_t longest = 0;
  // Past the range of the type, no step is that long (or, for a negative
  // interval, every step is longer).
  if (__builtin_mul_overflow(kGapIntervals, interval, &longest)) return interval < 0;
  return step > longest;
}

LogSummary Summarise(const std::vector<Sample>& samples) { return SummariseOf(samples); }
LogSummary Summarise(const PlacedReadings& samples) { return SummariseOf(samples); }

}  // namespace analysis
