#pragma once
#include "platform/calendar_time.h"
#include "platform/system_time.h"

namespace logformat {

// The date-time read for a reading that cannot be placed in the calendar
// (the viewer shows it as it is): year, month and day 0, hour, minute and second 65535.
inline constexpr uint16_t kFailedTimeField = 65535;

// Remembers the last local-time breakdown, since a log holds many readings
// within the same second.
struct BreakDownCache {
  platform::CalendarTime time = 0;
  bool valid = false;
  bool ok = false;
  platform::SystemTime local;
};

// A reading's local date-time from its file's time base and its offset in
// seconds: base + floor(offset) broken down into local time, with the
// fraction as milliseconds truncated toward zero. An offset that is not
// finite, whole seconds beyond 64 bits, or a time outside what the breakdown
// accepts give the failed date-time; its milliseconds are 0 when the offset
// is not finite. Day of week stays 0. placed, if given, receives the
// calendar time in whole seconds, or kUnplacedTime with the failed date-time.
inline constexpr platform::CalendarTime kUnplacedTime = INT64_MIN;

// Where ReadingTime places a reading in the calendar, without breaking its
// time down: the calendar second, kUnplacedTime for the failed date-time (an
// offset that is not finite, a sum beyond 64 bits, a time outside
// 0..kLastCalendarTime), and the milliseconds ReadingTime gives.
struct PlacedTime {
  platform::CalendarTime seconds = kUnplacedTime;
  uint16_t ms = 0;
};
PlacedTime PlaceReading(platform::CalendarTime base, double offset);

platform::SystemTime ReadingTime(platform::CalendarTime base, double offset, BreakDownCache* cache = nullptr,
                                 platform::CalendarTime* placed = nullptr);

// The date-time ReadingTime gives a reading it placed at calendar second
// `placed` with `ms` milliseconds; the failed date-time with ms where the
// breakdown fails (kUnplacedTime among others).
platform::SystemTime PlacedReadingTime(platform::CalendarTime placed, uint16_t ms,
                                       BreakDownCache* cache = nullptr);
// The failed date-time with ms milliseconds.
platform::SystemTime FailedReadingTime(uint16_t ms);

}  // namespace logformat
