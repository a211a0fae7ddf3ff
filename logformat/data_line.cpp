#include "logformat/data_line.h"

#include "logformat/fast_atof.h"
#include "logformat/header_line.h"

namespace logformat {

Reading ParseDataLine(std::string_view line, platform::CalendarTime base, BreakDownCache& cache,
                      platform::CalendarTime* placed) {
  const size_t space = line.find(' ');
  double offset = 0.0;
  std::string_view rest = line;
  if (space != std::string_view::npos) {
    offset = FastAtof(line.substr(0, space));
    rest = line.substr(space + 1);
  }
  Reading reading;
  reading.temperature = FastAtof(TrimLeadingBlanks(rest));
  reading.time = ReadingTime(base, offset, &cache, placed);
  return reading;
}

}  // namespace logformat
