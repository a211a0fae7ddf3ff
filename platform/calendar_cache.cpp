/*
 * Converts local date-times to calendar time with a one-minute cache. The first reading of a
 * minute converts the minute's start and checks that localtime shows both second 0 and second 59
 * of it with one UTC offset; later readings in that minute add their seconds.
 */
#include "platform/calendar_cache.h"

#include <ctime>
#include <stdexcept>

namespace platform {
namespace {

// The year sits above bit 32, and month, day, hour and minute take a byte each. In the usual range
// these fit, so different minutes give different keys, and the all-ones starting key_ matches none
// of them.
uint64_t MinuteKey(const SystemTime& t) {
  return (uint64_t{t.wYear} << 32) | (uint64_t{t.wMonth} << 24) | (uint64_t{t.wDay} << 16) |
         (uint64_t{t.wHour} << 8) | uint64_t{t.wMinute};
}

bool InUsualRange(const SystemTime& t) {
  return t.wYear >= 1970 && t.wYear <= 3000 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= 31 && t.wHour <= 23 && t.wMinute <= 59 && t.wSecond <= 59;
}

// True when localtime shows the given minute and second at time `at`.
bool ShowsAs(CalendarTime at, const SystemTime& t, int second, long& offset) {
  const time_t value = static_cast<time_t>(at);
  tm local{};
  if (localtime_r(&value, &local) == nullptr) return false;
  offset = local.tm_gmtoff;
  return local.tm_year + 1900 == t.wYear && local.tm_mon + 1 == t.wMonth && local.tm_mday == t.wDay &&
         local.tm_hour == t.wHour && local.tm_min == t.wMinute && local.tm_sec == second;
}

}  // namespace

CalendarTime CalendarCache::Convert(const SystemTime& t) {
  if (t.wYear < 1900) return 0;
  if (!InUsualRange(t)) return ToCalendarTime(t);
  const uint64_t key = MinuteKey(t);
  if (key != key_) {
    SystemTime start = t;
    start.wSecond = 0;
    start.wMilliseconds = 0;
    // May throw; then nothing is remembered.
    const CalendarTime base = ToCalendarTime(start);
    long offsetAtStart = 0;
    long offsetAtEnd = 0;
    // A day that does not exist passes InUsualRange: 31 February normalises to early March, the
    // field comparison fails, and that minute takes the slow path.
    uniform_ = base + 59 <= kLastCalendarTime && ShowsAs(base, t, 0, offsetAtStart) &&
               ShowsAs(base + 59, t, 59, offsetAtEnd) && offsetAtStart == offsetAtEnd;
    minuteStart_ = base;
    key_ = key;
  }
  if (!uniform_) return ToCalendarTime(t);
  return minuteStart_ + t.wSecond;
}

}  // namespace platform
