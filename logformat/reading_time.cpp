#include "logformat/reading_time.h"

#include <cmath>

namespace logformat {
namespace {

bool BreakDown(platform::CalendarTime time, platform::SystemTime& out, BreakDownCache* cache) {
  if (cache == nullptr) return platform::BreakDownLocal(time, out);
  if (!cache->valid || cache->time != time) {
    cache->ok = platform::BreakDownLocal(time, cache->local);
    cache->time = time;
    cache->valid = true;
  }
  out = cache->local;
  return cache->ok;
}

}  // namespace

platform::SystemTime FailedReadingTime(uint16_t ms) {
  platform::SystemTime t;
  t.wHour = t.wMinute = t.wSecond = kFailedTimeField;
  t.wMilliseconds = ms;
  return t;
}

platform::SystemTime PlacedReadingTime(platform::CalendarTime placed, uint16_t ms, BreakDownCache* cache) {
  platform::SystemTime local;
  if (!BreakDown(placed, local, cache)) return FailedReadingTime(ms);
  local.wDayOfWeek = 0;
  local.wMilliseconds = ms;
  return local;
}

PlacedTime PlaceReading(platform::CalendarTime base, double offset) {
  PlacedTime at;
  if (!std::isfinite(offset)) return at;
  // -2^63 and 2^63 are exact doubles: inside them the casts are defined.
  // The casts give floor and trunc exactly, without a call into libm for
  // every reading of a load (the build targets processors without SSE4.1's
  // rounding instruction).
  constexpr double kLimit = 9223372036854775808.0;
  double seconds;
  if (offset > -kLimit && offset < kLimit) {
    int64_t whole = static_cast<int64_t>(offset);
    if (static_cast<double>(whole) > offset) --whole;
    seconds = static_cast<double>(whole);
  } else {
    seconds = std::floor(offset);
  }
  // Truncated, not rounded, as the format has always been read: "10.1" gives
  // 99 ms. A fraction that is 1 after the subtraction (a tiny negative
  // offset) stays inside the second. It lies in 0..1000, where the cast truncates.
  int milliseconds = static_cast<int>((offset - seconds) * 1000.0);
  if (milliseconds > 999) milliseconds = 999;
  at.ms = static_cast<uint16_t>(milliseconds);
  if (seconds < -kLimit || seconds >= kLimit) return at;
  platform::CalendarTime time;
  if (__builtin_add_overflow(base, static_cast<int64_t>(seconds), &time)) return at;
  // The range the local-time breakdown accepts.
  if (time < 0 || time > platform::kLastCalendarTime) return at;
  at.seconds = time;
  return at;
}

platform::SystemTime ReadingTime(platform::CalendarTime base, double offset, BreakDownCache* cache,
                                 platform::CalendarTime* placed) {
  if (placed != nullptr) *placed = kUnplacedTime;
  const PlacedTime at = PlaceReading(base, offset);
  if (at.seconds == kUnplacedTime) return FailedReadingTime(at.ms);
  platform::SystemTime local;
  if (!BreakDown(at.seconds, local, cache)) return FailedReadingTime(at.ms);
  local.wDayOfWeek = 0;
  local.wMilliseconds = at.ms;
  if (placed != nullptr) *placed = at.seconds;
  return local;
}

}  // namespace logformat
