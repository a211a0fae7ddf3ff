#include "platform/calendar_time.h"

#include <ctime>
#include <mutex>
#include <stdexcept>

namespace platform {
namespace {

std::mutex& TimeZoneMutex() {
  static std::mutex mutex;
  return mutex;
}

bool SameLocalTime(time_t at, const tm& fields) {
  tm local{};
  return localtime_r(&at, &local) != nullptr && local.tm_year == fields.tm_year &&
         local.tm_mon == fields.tm_mon && local.tm_mday == fields.tm_mday &&
         local.tm_hour == fields.tm_hour && local.tm_min == fields.tm_min && local.tm_sec == fields.tm_sec;
}

// A local time that occurs twice (the hour the clocks go back) is taken as
// the first of the two. mktime alone answers after what it converted last,
// so the monitor writing a header and the viewer reading it could disagree.
time_t FirstOccurrence(time_t result, const tm& normalised) {
  for (const time_t shift : {7200, 3600, 1800}) {
    if (result - shift >= 0 && SameLocalTime(result - shift, normalised)) return result - shift;
  }
  return result;
}

}  // namespace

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
  time_t result;
  {
    // mktime reads the time zone again each call; the loader's threads convert
    // file headers at the same time, so the conversions take turns.
    const std::lock_guard<std::mutex> lock(TimeZoneMutex());
    result = mktime(&fields);
    if (result >= 0) result = FirstOccurrence(result, fields);
  }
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
  const std::lock_guard<std::mutex> lock(TimeZoneMutex());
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
