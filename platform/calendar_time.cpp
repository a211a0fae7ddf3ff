#include "platform/calendar_time.h"

#include <ctime>
#include <stdexcept>

namespace platform {

CalendarTime ToCalendarTime(const SystemTime& t) {
  if (t.wYear < 1900) return 0;
  if (t.wYear < 1970 || t.wYear > 3000) {
    throw std::invalid_argument(kImproperArgument);
  }
  tm fields{};
  fields.tm_year = t.wYear - 1900;
  fields.tm_mon = t.wMonth - 1;
  fields.tm_mday = t.wDay;
  fields.tm_hour = t.wHour;
  fields.tm_min = t.wMinute;
  fields.tm_sec = t.wSecond;
  fields.tm_isdst = -1;
  const time_t result = mktime(&fields);
  // mktime reports failure as -1, which is also out of range here.
  if (result < 0 || result > kLastCalendarTime) {
    throw std::invalid_argument(kImproperArgument);
  }
  return static_cast<CalendarTime>(result);
}

bool BreakDownLocal(CalendarTime t, SystemTime& out) {
  if (t < 0 || t > kLastCalendarTime) return false;
  const time_t value = static_cast<time_t>(t);
  tm local{};
  if (localtime_r(&value, &local) == nullptr) return false;
  out = SystemTime{};
  out.wYear = static_cast<uint16_t>(local.tm_year + 1900);
  out.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  out.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
  out.wDay = static_cast<uint16_t>(local.tm_mday);
  out.wHour = static_cast<uint16_t>(local.tm_hour);
  out.wMinute = static_cast<uint16_t>(local.tm_min);
  out.wSecond = static_cast<uint16_t>(local.tm_sec);
  return true;
}

}  // namespace platform
