/*
 * Formats calendar times as local ISO 8601 date-times with their UTC offset, split around the
 * milliseconds so that one second's text can serve many readings. Also formats millisecond counts
 * as signed seconds.
 */
#include "viewer/core/export/iso_time.h"

#include <charconv>
#include <cstdlib>
#include <ctime>

#include "viewer/core/export/text_fields.h"

namespace viewer_export {

bool IsoSecondText(int64_t seconds, std::string& beforeMillis, std::string& afterMillis) {
  beforeMillis.clear();
  afterMillis.clear();
  const time_t t = static_cast<time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return false;
  AppendZeroPadded(beforeMillis, int64_t{local.tm_year} + 1900, 4);
  beforeMillis += '-';
  AppendZeroPadded(beforeMillis, local.tm_mon + 1, 2);
  beforeMillis += '-';
  AppendZeroPadded(beforeMillis, local.tm_mday, 2);
  beforeMillis += 'T';
  AppendZeroPadded(beforeMillis, local.tm_hour, 2);
  beforeMillis += ':';
  AppendZeroPadded(beforeMillis, local.tm_min, 2);
  beforeMillis += ':';
  AppendZeroPadded(beforeMillis, local.tm_sec, 2);
  beforeMillis += '.';
  // The offset belongs to the instant, not to the date-time fields.
  const long offset = local.tm_gmtoff;
  // tm_gmtoff is in seconds: an offset of -12600 gives 210 minutes and the text -03:30.
  const long minutes = std::labs(offset) / 60;
  afterMillis += offset < 0 ? '-' : '+';
  AppendZeroPadded(afterMillis, minutes / 60, 2);
  afterMillis += ':';
  AppendZeroPadded(afterMillis, minutes % 60, 2);
  return true;
}

bool AppendIsoTime(std::string& out, int64_t calendarMs) {
  int64_t seconds = calendarMs / 1000;
  int64_t millis = calendarMs % 1000;
  // Floors instead of truncating: -1 ms becomes second -1 with 999 ms, so the date is the one
  // before the epoch.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::string before;
  std::string after;
  // Appending starts only after the breakdown has succeeded, so a failure leaves out untouched.
  if (!IsoSecondText(seconds, before, after)) return false;
  out += before;
  AppendMillis(out, static_cast<unsigned>(millis));
  out += after;
  return true;
}

void AppendSeconds(std::string& out, int64_t ms) {
  // The negation is done in unsigned arithmetic so that INT64_MIN has a magnitude too. 24 chars
  // hold the digits of any uint64_t.
  const uint64_t magnitude = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  if (ms < 0) out += '-';
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, magnitude / 1000);
  out.append(digits, r.ptr);
  out += '.';
  AppendMillis(out, static_cast<unsigned>(magnitude % 1000));
}

}  // namespace viewer_export
