#pragma once
#include <string_view>

#include "logformat/reading.h"
#include "logformat/reading_time.h"
#include "platform/calendar_time.h"

namespace logformat {

// One data line, "offset temperature": the offset is what precedes the first
// space (none: 0); the temperature follows it after any blanks (no space: the
// whole line). Each is read as atof reads it; the reading's time is the
// file's time base plus the offset (ReadingTime), whose calendar time goes
// to placed (kUnplacedTime when the calendar cannot place it).
Reading ParseDataLine(std::string_view line, platform::CalendarTime base, BreakDownCache& cache,
                      platform::CalendarTime* placed = nullptr);

// The same line where only its place in the calendar is wanted, not its
// local date-time (PlaceReading).
struct PlacedLine {
  PlacedTime time;
  double temperature = 0.0;
};
PlacedLine ParsePlacedLine(std::string_view line, platform::CalendarTime base);

}  // namespace logformat
