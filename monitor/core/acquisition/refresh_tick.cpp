#include "monitor/core/acquisition/refresh_tick.h"

#include <stdexcept>

#include "monitor/core/acquisition/live_window.h"
#include "platform/c_numbers.h"
#include "platform/calendar_cache.h"

namespace monitor {

namespace {

constexpr int32_t kMaxReadings = kLiveWindowReadings;
constexpr platform::CalendarTime kMaxAgeSeconds = kLiveWindowSeconds;

// Calendar time of a local date-time, or nullopt when the conversion rejects
// it. A time that cannot be placed counts as young, so nothing is dropped for it.
std::optional<platform::CalendarTime> TryCalendarTime(platform::CalendarCache& cache,
                                                      const platform::SystemTime& t) {
  try {
    return cache.Convert(t);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> RefreshBuffer(ReadingBuffer& buffer, const Reading* lastSaved,
                                         const platform::SystemTime& now) {
  if (buffer.Size() <= 0) return std::nullopt;
  std::string text = platform::FormatC("%f", buffer.At(0)->temperature);
  TrimBuffer(buffer, lastSaved, now);
  return text;
}

void TrimBuffer(ReadingBuffer& buffer, const Reading* lastSaved, const platform::SystemTime& now) {
  if (lastSaved == nullptr) return;
  // Readings arrive many per minute: the cache converts each minute once.
  platform::CalendarCache cache;
  const std::optional<platform::CalendarTime> nowSeconds = TryCalendarTime(cache, now);

  while (buffer.Size() > 0) {
    const Reading* oldest = buffer.At(buffer.Size() - 1);
    if (buffer.Size() <= kMaxReadings) {
      if (!nowSeconds) break;
      const std::optional<platform::CalendarTime> seconds = TryCalendarTime(cache, oldest->time);
      // Negative ages (a clock set back) and unplaceable stamps count as young.
      if (!seconds || *nowSeconds - *seconds <= kMaxAgeSeconds) break;
    }
    if (oldest == lastSaved) break;
    buffer.DropOldest();
  }
}

}  // namespace monitor
