#pragma once
#include <cstdint>
#include <string>

#include "platform/system_time.h"

namespace viewer_export {

// "YYYY-MM-DD HH:MM:SS.mmm", each field as stored, zero-padded (a field
// wider than its padding is printed whole); without ".mmm" when asked.
void AppendDateTime(std::string& out, const platform::SystemTime& t, bool milliseconds = true);

// printf "%.10g" in the C locale.
void AppendNumber(std::string& out, double value);

// printf "%0*lld": at least width characters, zeros after a minus sign.
void AppendZeroPadded(std::string& out, int64_t value, int width);

// Three digits, 0 to 999 ("007").
inline void AppendMillis(std::string& out, unsigned ms) {
  const char digits[3] = {static_cast<char>('0' + ms / 100), static_cast<char>('0' + ms / 10 % 10),
                          static_cast<char>('0' + ms % 10)};
  out.append(digits, 3);
}

}  // namespace viewer_export
