// The header check of a data file's first line, as the loader applies it:
// blanks trimmed, a "." required, the fields read, then the calendar
// conversion. What passes must read back the same from its canonical text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "logformat/header_line.h"
#include "logformat/logformat.h"
#include "platform/calendar_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string_view trimmed = logformat::TrimLeadingBlanks(line);
  FUZZ_CHECK(trimmed.size() <= line.size());
  FUZZ_CHECK(line.substr(line.size() - trimmed.size()) == trimmed);
  FUZZ_CHECK(trimmed.empty() || (trimmed[0] != ' ' && trimmed[0] != '\t'));
  if (trimmed.find('.') == std::string_view::npos) return 0;

  const std::optional<platform::SystemTime> header = logformat::ParseHeaderLine(trimmed);
  if (!header) return 0;
  FUZZ_CHECK(header->wDayOfWeek == 0 && header->wMilliseconds == 0);
  // The canonical text is what the monitor writes for that start.
  FUZZ_CHECK(logformat::ParseHeaderLine(logformat::HeaderLine(*header)) == header);

  try {
    const platform::CalendarTime base = platform::ToCalendarTime(*header);
    FUZZ_CHECK(base >= 0 && base <= platform::kLastCalendarTime);
    platform::SystemTime local;
    FUZZ_CHECK(platform::BreakDownLocal(base, local) || base == 0);
  } catch (const std::invalid_argument&) {
    // a date-time the calendar rejects: reported by the loader
  }
  return 0;
}
