#pragma once
#include <string>

#include "platform/system_time.h"

namespace viewer_export {

// "YYYY-MM-DD HH:MM:SS.mmm", each field as stored, zero-padded (a field
// wider than its padding is printed whole); without ".mmm" when asked.
void AppendDateTime(std::string& out, const platform::SystemTime& t, bool milliseconds = true);

// printf "%.10g" in the C locale.
void AppendNumber(std::string& out, double value);

}  // namespace viewer_export
