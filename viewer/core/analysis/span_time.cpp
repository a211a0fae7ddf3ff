/*
 * Parses the edge of a span, given as text, into calendar milliseconds. The text is an optional
 * date, which falls back to the log's first day, then a clock time with up to three decimals of a
 * second. Fields are read at fixed width, range-checked, and handed to the platform calendar
 * conversion.
 */
#include "viewer/core/analysis/span_time.h"

#include <stdexcept>

#include "platform/calendar_time.h"

namespace analysis {
namespace {

// Exactly `digits` decimal digits at the front of text, taken off it.
bool TakeNumber(std::string_view& text, size_t digits, int& value) {
  // On failure text is left as it was, though value may already hold some of the digits.
  if (text.size() < digits) return false;
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(digits);
  return true;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<int64_t> ParseSpanTime(std::string_view text, const platform::SystemTime& firstDay) {
  int year = firstDay.wYear;
  int month = firstDay.wMonth;
  int day = firstDay.wDay;
  // Only text longer than 8 characters with a '-' as its fifth character is read as a date, so a
  // bare "14:01:00" keeps firstDay's date.
  if (text.size() > 8 && text[4] == '-') {
    if (!TakeNumber(text, 4, year) || !Take(text, '-') || !TakeNumber(text, 2, month) || !Take(text, '-') ||
        !TakeNumber(text, 2, day) || !(Take(text, 'T') || Take(text, ' '))) {
      return std::nullopt;
    }
  }
  int hour = 0, minute = 0, second = 0;
  if (!TakeNumber(text, 2, hour) || !Take(text, ':') || !TakeNumber(text, 2, minute) || !Take(text, ':') ||
      !TakeNumber(text, 2, second)) {
    return std::nullopt;
  }
  int ms = 0;
  if (Take(text, '.')) {
    int scale = 100;
    // One to three digits, each worth a tenth of the one before: ".5" gives 500 and ".05" gives
    // 50.
    if (text.empty() || text.size() > 3) return std::nullopt;
    while (!text.empty()) {
      int digit = 0;
      if (!TakeNumber(text, 1, digit)) return std::nullopt;
      ms += digit * scale;
      scale /= 10;
    }
  }
  // Month is checked before DaysIn, which indexes by it; any text left over fails.
  if (!text.empty() || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return std::nullopt;
  }
  try {
    const platform::CalendarTime t =
        platform::ToCalendarTime(platform::MakeSystemTime(year, month, day, hour, minute, second));
    // A year before 1900 gives 0 rather than an error.
    if (year < 1970) return std::nullopt;
    return t * 1000 + ms;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace analysis
