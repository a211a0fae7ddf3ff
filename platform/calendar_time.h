#pragma once
#include <cstdint>

#include "platform/system_time.h"

namespace platform {

// Calendar time: seconds since 1970-01-01 00:00:00 UTC.
using CalendarTime = int64_t;

// Last second the conversions accept: 3000-12-31 23:59:59 UTC.
inline constexpr CalendarTime kLastCalendarTime = 32535215999;

// Local date-time to calendar time, as the log format counts it: a year below
// 1900 gives 0; otherwise the fields are local time with mktime semantics
// (daylight saving decided by the runtime, out-of-range fields normalised).
// A local time that occurs twice, in the hour the clocks go back, is the first
// of the two, whatever was converted before. Day of week and milliseconds are ignored. Years 1900 to 1969 and
// after 3000, and results outside 1970 to 3000, throw std::invalid_argument.
CalendarTime ToCalendarTime(const SystemTime& t);

// The text of the error that a rejected date-time raises.
inline constexpr const char* kImproperArgument = "Encountered an improper argument.";

// Calendar time to local date-time (localtime_r), with day of week set and
// milliseconds 0. Fails outside 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC.
bool BreakDownLocal(CalendarTime t, SystemTime& out);

}  // namespace platform
