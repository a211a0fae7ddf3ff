#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "viewer/core/data/solvanta_doc.h"

namespace analysis {

// One reading for the arithmetic: calendar time in milliseconds and the
// temperature in degrees Celsius.
struct Sample {
  int64_t ms = 0;
  double temperature = 0.0;

  friend bool operator==(const Sample&, const Sample&) = default;
};

// The document's readings in load order, without those the calendar could
// not place and those whose temperature is not a finite number: a forward
// range of Samples read from the document's series as it is, without a copy.
class PlacedReadings {
 public:
  explicit PlacedReadings(const CSolvantaDoc& doc) : series_(&doc.Series()) {}

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Sample;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Sample;

    Iterator() = default;
    Iterator(const viewer::StoredReading* at, const viewer::StoredReading* end) : at_(at), end_(end) {
      SkipLeftOut();
    }
    Sample operator*() const { return {at_->calendarMs, at_->temperature}; }
    Iterator& operator++() {
      ++at_;
      SkipLeftOut();
      return *this;
    }
    Iterator operator++(int) {
      const Iterator was = *this;
      ++*this;
      return was;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    void SkipLeftOut() {
      while (at_ != end_ && !(viewer::IsPlaced(at_->calendarMs) && std::isfinite(at_->temperature))) ++at_;
    }

    const viewer::StoredReading* at_ = nullptr;
    const viewer::StoredReading* end_ = nullptr;
  };

  Iterator begin() const { return {series_->data(), series_->data() + series_->size()}; }
  Iterator end() const {
    const viewer::StoredReading* end = series_->data() + series_->size();
    return {end, end};
  }

 private:
  const std::vector<viewer::StoredReading>* series_;
};

// The same readings copied out, for callers that want them at hand.
std::vector<Sample> PlacedSamples(const CSolvantaDoc& doc);

// The reading interval: the median of the steps forward in time between
// neighbouring samples (the lower of the middle two of an even count); 0
// when there is none. Found by counting the steps, in memory that does not
// grow with the log.
int64_t ReadingInterval(const std::vector<Sample>& samples);
int64_t ReadingInterval(const PlacedReadings& samples);

// Neighbours are not joined by a straight line (no interpolation, no time
// counted) across a gap longer than three reading intervals or a step back in
// time.
inline constexpr int64_t kGapIntervals = 3;
bool IsGap(int64_t step, int64_t interval);
inline bool IsBreak(int64_t step, int64_t interval) { return step < 0 || IsGap(step, interval); }

// What info shows of a log beyond its counts.
struct LogSummary {
  size_t samples = 0;
  int64_t firstMs = 0;          // of the first sample; 0 without any
  int64_t lastMs = 0;           // of the last sample
  int64_t durationMs = 0;       // first to last sample
  bool haveRate = false;        // false with fewer than two samples or no time between them
  double meanRatePerMin = 0.0;  // first to last, degrees per minute
  int64_t interval = 0;         // ReadingInterval
  size_t gaps = 0;  // breaks (IsBreak): steps back, and forward longer than kGapIntervals intervals

  friend bool operator==(const LogSummary&, const LogSummary&) = default;
};
LogSummary Summarise(const std::vector<Sample>& samples);
LogSummary Summarise(const PlacedReadings& samples);

}  // namespace analysis
