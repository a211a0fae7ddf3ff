#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "logformat/reading.h"
#include "platform/calendar_time.h"

namespace display {

// The calendar time of every reading of a series, converted once per series
// rather than once per reading per paint. A reading whose date-time the
// conversion rejects is remembered as such and raises the conversion's error
// whenever it is used, as converting it on the spot would.
class SeriesTimes {
 public:
  // Forget the series: the next Update converts again. Called after a load.
  void Invalidate();

  // Makes the times belong to `readings`, converting them if they are new.
  // A series that changed without Invalidate is noticed by its storage, its
  // length and its first and last readings.
  void Update(const std::vector<Reading>& readings);

  size_t size() const { return times_.size(); }

  // Calendar time of reading i. Throws std::invalid_argument for a rejected one.
  platform::CalendarTime At(size_t i) const {
    const platform::CalendarTime t = times_.at(i);
    if (t == kRejected) ThrowRejected();
    return t;
  }

  // Bisection for the first reading to draw from a time on: see the .cpp.
  size_t EdgeSearch(platform::CalendarTime target, size_t lo0) const;

 private:
  static constexpr platform::CalendarTime kRejected = INT64_MIN;
  [[noreturn]] static void ThrowRejected();

  std::vector<platform::CalendarTime> times_;
  const Reading* data_ = nullptr;
  Reading first_{};
  Reading last_{};
  bool valid_ = false;
};

}  // namespace display
