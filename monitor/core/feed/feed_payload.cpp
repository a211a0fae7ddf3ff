/*
 * Builds the feed's JSON text for a reading and picks the status word. The UTC offset comes from
 * reading the local date-time as if it were UTC and subtracting the true calendar second.
 */
#include "monitor/core/feed/feed_payload.h"

#include <cstdint>
#include <cstdlib>

#include "platform/c_numbers.h"

namespace monitor::feed {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts a leap day at the end of a year. Example: 1970-01-01 gives y
  // 1969, era 4, doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

std::string IsoLocalTime(const platform::SystemTime& local, platform::CalendarTime seconds) {
  const int64_t asIfUtc = DaysFromCivil(local.wYear, local.wMonth, local.wDay) * 86400 + local.wHour * 3600 +
                          local.wMinute * 60 + local.wSecond;
  // Example: local 04:50:57 in the second that is 03:50:57 UTC gives an offset of 3600, printed
  // +01:00.
  const int64_t offset = asIfUtc - seconds;
  // Splitting the absolute value keeps both fields positive: -19800 s gives 330 minutes, printed
  // -05:30.
  const int64_t minutes = std::llabs(offset) / 60;
  return platform::FormatC("%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02lld:%02lld", local.wYear, local.wMonth,
                           local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds,
                           offset < 0 ? '-' : '+', static_cast<long long>(minutes / 60),
                           static_cast<long long>(minutes % 60));
}

std::string ReadingPayload(const platform::SystemTime& local, platform::CalendarTime seconds,
                           double temperature) {
  return "{\"time\":\"" + IsoLocalTime(local, seconds) +
         "\",\"temperature\":" + platform::FormatC("%.1f", temperature) + "}";
}

// Stopped outranks a lost device, which outranks an alarm.
const char* StatusOf(bool recording, bool deviceLost, AlarmState alarm) {
  if (!recording) return kStatusStopped;
  if (deviceLost) return kStatusDeviceLost;
  switch (alarm) {
    case AlarmState::High:
      return kStatusAlarmHigh;
    case AlarmState::Low:
      return kStatusAlarmLow;
    case AlarmState::None:
      break;
  }
  return kStatusRecording;
}

}  // namespace monitor::feed
