#pragma once
#include <cstdint>
#include <string>

namespace viewer_export {

// "YYYY-MM-DDTHH:MM:SS.mmm+HH:MM": the local date-time of a calendar time
// in milliseconds with the local offset from UTC at that instant, so that
// the hour repeated when the clocks go back reads differently the second
// time. False, with nothing appended, outside what the local-time breakdown
// accepts.
bool AppendIsoTime(std::string& out, int64_t calendarMs);

// The same for a whole calendar second, in the two parts either side of the
// milliseconds: "YYYY-MM-DDTHH:MM:SS." and "+HH:MM". False, with both left
// empty, outside what the breakdown accepts.
bool IsoSecondText(int64_t seconds, std::string& beforeMillis, std::string& afterMillis);

// Seconds with three decimals ("12.345", "-0.500").
void AppendSeconds(std::string& out, int64_t ms);

}  // namespace viewer_export
