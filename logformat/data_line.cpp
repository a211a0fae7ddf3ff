/*
 * Splits a data line into offset and temperature once, in ReadFields, then places the offset in
 * one of two ways. ParseDataLine goes through ReadingTime with the caller's BreakDownCache and
 * yields a local date-time, while ParsePlacedLine uses PlaceReading for the calendar place alone.
 * Both read the same temperature from a given line.
 */
#include "logformat/data_line.h"

#include <utility>

#include "logformat/fast_atof.h"
#include "logformat/header_line.h"

namespace logformat {
namespace {

// The offset and the temperature of a data line.
std::pair<double, double> ReadFields(std::string_view line) {
  const size_t space = line.find(' ');
  double offset = 0.0;
  std::string_view rest = line;
  // With no space the offset stays 0 and the whole line is the temperature, so "21.5" gives offset
  // 0 and 21.5.
  if (space != std::string_view::npos) {
    offset = FastAtof(line.substr(0, space));
    rest = line.substr(space + 1);
  }
  return {offset, FastAtof(TrimLeadingBlanks(rest))};
}

}  // namespace

Reading ParseDataLine(std::string_view line, platform::CalendarTime base, BreakDownCache& cache,
                      platform::CalendarTime* placed) {
  const auto [offset, temperature] = ReadFields(line);
  Reading reading;
  reading.temperature = temperature;
  reading.time = ReadingTime(base, offset, &cache, placed);
  return reading;
}

PlacedLine ParsePlacedLine(std::string_view line, platform::CalendarTime base) {
  const auto [offset, temperature] = ReadFields(line);
  return {PlaceReading(base, offset), temperature};
}

}  // namespace logformat
