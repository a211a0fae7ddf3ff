#pragma once
#include <cstdint>

namespace platform {

// Local date-time record, laid out like the Windows SYSTEMTIME that the log
// format was defined with: year, month, day of week, day, hour, minute,
// second, milliseconds.
struct SystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;

  friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

// Convenience for tests and tools: day of week and milliseconds default to 0.
constexpr SystemTime MakeSystemTime(int year, int month, int day, int hour, int minute, int second,
                                    int ms = 0) {
  SystemTime t;
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return t;
}

}  // namespace platform
