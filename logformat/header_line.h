#pragma once
#include <optional>
#include <string_view>

#include "platform/system_time.h"

namespace logformat {

// Spaces and tabs removed from the front.
std::string_view TrimLeadingBlanks(std::string_view text);

// The period start from a data file's first line, after its leading blanks
// are gone: "day.month.year hour:minute:second". Fields are cut off the front
// at ".", ".", " ", ":", ":" (the rest is the second); blanks after the year's
// space and after each colon are skipped. Every field must be the canonical
// decimal text of an int (no leading zeros, no "+", no blanks, not empty);
// there is no range check and each value keeps its low 16 bits. nullopt at the
// first field that fails. Day of week and milliseconds are 0.
std::optional<platform::SystemTime> ParseHeaderLine(std::string_view line);

}  // namespace logformat
