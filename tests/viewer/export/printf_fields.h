/*
 * Each helper formats with snprintf into a stack buffer and builds the string from the count
 * snprintf returns.
 */
#pragma once
// The CSV's fields as printf writes them: the reference the faster
// formatting must match byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/system_time.h"

namespace testing_support {

inline std::string PrintfDateTime(const platform::SystemTime& t, bool milliseconds = true) {
  char text[96];
  const int n = milliseconds ? std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear,
                                             t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds)
                             : std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear,
                                             t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return std::string(text, static_cast<size_t>(n));
}

inline std::string PrintfNumber(double value) {
  char text[64];
  // %.10g keeps ten significant digits without trailing zeros and switches to exponent form below
  // 1e-4 or from 1e10 up: 1e-5 prints 1e-05, and 12345678901234567890.0 prints 1.23456789e+19.
  const int n = std::snprintf(text, sizeof text, "%.10g", value);
  return std::string(text, static_cast<size_t>(n));
}

// Empty where localtime_r fails.
inline std::string PrintfIsoTime(int64_t calendarMs) {
  int64_t seconds = calendarMs / 1000;
  int64_t millis = calendarMs % 1000;
  // Division truncates toward zero, so -1 ms gives second 0 and -1 ms; this step turns it into
  // second -1 and 999 ms.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  const time_t t = static_cast<time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return "";
  const long offset = local.tm_gmtoff;
  // tm_gmtoff is in seconds east of UTC, and only whole minutes are printed, so an offset of 1172
  // s prints +00:19.
  const long minutes = std::labs(offset) / 60;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                              local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec, static_cast<int>(millis), offset < 0 ? '-' : '+',
                              minutes / 60, minutes % 60);
  return std::string(text, static_cast<size_t>(n));
}

inline std::string PrintfSeconds(int64_t ms) {
  char text[32];
  // Negating as unsigned gives the magnitude of INT64_MIN, 2^63, which int64_t cannot hold; the
  // sign is printed separately.
  const uint64_t magnitude = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  const int n = std::snprintf(text, sizeof text, "%s%llu.%03llu", ms < 0 ? "-" : "",
                              static_cast<unsigned long long>(magnitude / 1000),
                              static_cast<unsigned long long>(magnitude % 1000));
  return std::string(text, static_cast<size_t>(n));
}

}  // namespace testing_support
