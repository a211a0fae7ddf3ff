#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/calendar_time.h"

namespace viewer {

// A reading as the document keeps it, 16 bytes: its calendar time in
// milliseconds and its temperature. The local date-time is worked out again
// from the calendar time when asked for, as the loader first worked it out.
// A reading the calendar could not place has nothing of its date-time but
// its milliseconds (the other fields are the fixed failed ones): it keeps
// kUnplacedMs plus them, a negative number that no placed reading has,
// since the calendar starts at 0.
struct StoredReading {
  int64_t calendarMs;
  double temperature;
};

inline constexpr int64_t kUnplacedMs = INT64_MIN;

// The stored time of a reading placed at calendar second `placed` (outside
// 0..kLastCalendarTime, kUnplacedTime included: not placed) with `ms`
// milliseconds, at most 999.
constexpr int64_t StoredCalendarMs(platform::CalendarTime placed, uint16_t ms) {
  const int64_t fraction = std::min<int64_t>(ms, 999);
  if (placed < 0 || placed > platform::kLastCalendarTime) return kUnplacedMs + fraction;
  return placed * 1000 + fraction;
}

constexpr bool IsPlaced(int64_t calendarMs) { return calendarMs >= 0; }

// Whole calendar seconds of a placed reading.
constexpr platform::CalendarTime StoredSeconds(int64_t calendarMs) { return calendarMs / 1000; }

// The milliseconds, placed or not.
constexpr uint16_t StoredMilliseconds(int64_t calendarMs) {
  return static_cast<uint16_t>(IsPlaced(calendarMs) ? calendarMs % 1000 : calendarMs - kUnplacedMs);
}

}  // namespace viewer
