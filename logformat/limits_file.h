#pragma once
#include <optional>
#include <string>
#include <string_view>

// The log folder's "limits" file: the alarm limits in force when the run
// started, so a viewer can draw them. Text in the C locale, one limit per
// line, "high <°C>" and "low <°C>", each line ended by LF; a limit that is not
// set has no line. Readers ignore lines they do not know.
namespace logformat {

inline constexpr const char* kLimitsFileName = "limits";

struct AlarmLimits {
  std::optional<double> high;
  std::optional<double> low;

  bool Any() const { return high.has_value() || low.has_value(); }
  friend bool operator==(const AlarmLimits&, const AlarmLimits&) = default;
};

// Numbers as "%.10g".
std::string LimitsFileText(const AlarmLimits& limits);

// A line whose number does not read whole (or is not finite) leaves that limit
// unset; of two lines for one limit the last counts.
AlarmLimits ParseLimitsFile(std::string_view content);

}  // namespace logformat
