#pragma once
#include <cstdint>

#include "platform/calendar_time.h"
#include "platform/system_time.h"

namespace platform {

// ToCalendarTime with the last minute remembered: readings arrive
// many to a minute, and the local-time conversion is by far the slowest step
// of going through a series. Within a minute that has one offset from UTC
// throughout, second s is the minute's start plus s, which is what the
// conversion itself gives; everything else (unusual field values, a minute
// with a change of offset inside) goes to the conversion itself. Results and
// failures are the conversion's own.
class CalendarCache {
 public:
  CalendarTime Convert(const SystemTime& t);

 private:
  uint64_t key_ = ~uint64_t{0};
  CalendarTime minuteStart_ = 0;
  bool uniform_ = false;
};

}  // namespace platform
