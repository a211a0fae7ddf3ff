#include "monitor/acquisition/refresh_tick.h"

#include <stdexcept>

#include "platform/c_numbers.h"
#include "platform/calendar_time.h"

namespace {

constexpr int32_t kMaxReadings = 6000;
constexpr platform::CalendarTime kMaxAgeSeconds = 600;

bool SameSecond(const platform::SystemTime& a, const platform::SystemTime& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

// Calendar time of a local date-time, or nullopt when the conversion rejects
// it. A time that cannot be placed counts as young, so nothing is dropped for it.
std::optional<platform::CalendarTime> TryCalendarTime(const platform::SystemTime& t) {
  try {
    return platform::ToCalendarTime(t);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> RefreshBuffer(ReadingBuffer& buffer, const Reading*& lastSaved,
                                         const platform::SystemTime& now) {
  if (buffer.Size() <= 0) return std::nullopt;
  if (lastSaved == nullptr) lastSaved = buffer.At(buffer.Size() - 1);
  std::string text = platform::FormatC("%f", buffer.At(0)->temperature);
  TrimBuffer(buffer, lastSaved, now);
  return text;
}

void TrimBuffer(ReadingBuffer& buffer, const Reading* lastSaved, const platform::SystemTime& now) {
  const std::optional<platform::CalendarTime> nowSeconds = TryCalendarTime(now);
  // Readings arrive many per second, so consecutive oldest readings usually
  // share their second: convert each distinct second once.
  platform::SystemTime cachedTime{};
  std::optional<platform::CalendarTime> cachedSeconds;
  bool cached = false;

  while (buffer.Size() > 0) {
    const Reading* oldest = buffer.At(buffer.Size() - 1);
    if (buffer.Size() <= kMaxReadings) {
      if (!nowSeconds) break;
      if (!cached || !SameSecond(cachedTime, oldest->time)) {
        cachedTime = oldest->time;
        cachedSeconds = TryCalendarTime(oldest->time);
        cached = true;
      }
      // Negative ages (a clock set back) and unplaceable stamps count as young.
      if (!cachedSeconds || *nowSeconds - *cachedSeconds <= kMaxAgeSeconds) break;
    }
    if (oldest == lastSaved) break;
    buffer.DropOldest();
  }
}
