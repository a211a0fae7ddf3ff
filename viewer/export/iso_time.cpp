/*
 * Formats calendar milliseconds as local ISO 8601 text with a UTC offset, and signed milliseconds
 * as seconds with three decimals.
 */
#include "viewer/export/iso_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace viewer_export {

bool AppendIsoTime(std::string& out, int64_t calendarMs) {
  int64_t seconds = calendarMs / 1000;
  int64_t millis = calendarMs % 1000;
  // Floors toward the earlier second: -1500 ms becomes second -2 and millis 500.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  const time_t t = static_cast<time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return false;
  // The offset belongs to the instant, not to the date-time fields.
  const long offset = local.tm_gmtoff;
  const long minutes = std::labs(offset) / 60;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                              local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec, static_cast<int>(millis), offset < 0 ? '-' : '+',
                              minutes / 60, minutes % 60);
  // Returns false on an encoding error or truncation, and nothing is appended then.
  if (n <= 0 || n >= static_cast<int>(sizeof text)) return false;
  out.append(text, static_cast<size_t>(n));
  return true;
}

void AppendSeconds(std::string& out, int64_t ms) {
  char text[32];
  // Negated as unsigned so the lowest int64 still has a magnitude; -1500 prints -1.500.
  const uint64_t magnitude = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  const int n = std::snprintf(text, sizeof text, "%s%llu.%03llu", ms < 0 ? "-" : "",
                              static_cast<unsigned long long>(magnitude / 1000),
                              static_cast<unsigned long long>(magnitude % 1000));
  out.append(text, static_cast<size_t>(n));
}

}  // namespace viewer_export
