#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/system_time.h"

namespace analysis {

// A moment given on the command line for a span of a log: a local date-time
// "2006-03-05T14:01:00" (a blank for the T is taken too), or a clock time
// "14:01:00" on the day of firstDay (the log's start); seconds may carry up
// to three decimals. Calendar milliseconds; nothing when the text is neither
// form, names no date of the calendar, or lies outside 1970 to 3000. A local
// time that occurs twice, when the clocks go back, is the first of the two.
std::optional<int64_t> ParseSpanTime(std::string_view text, const platform::SystemTime& firstDay);

}  // namespace analysis
