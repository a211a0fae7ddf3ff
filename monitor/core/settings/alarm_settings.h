#pragma once
#include <optional>
#include <string>

#include "logformat/limits_file.h"

// The alarm limits among the monitor's settings: kept beside the six
// specified values as the strings "AlarmHigh" and "AlarmLow" of the registry
// key (degrees Celsius in the C locale; empty or missing: no limit), not in
// conf.cnfg. Apart from the other settings, so that they travel on their own.
namespace monitor::settings {

// Read without writing anything back; no limits when the key cannot be read
// or a value is not a number.
logformat::AlarmLimits ReadAlarmSettings();
// Both values with one replacement of the key's file; false when it fails
// (the stored values stay as they were).
bool WriteAlarmSettings(const logformat::AlarmLimits& limits);

// A limit as typed or stored: blank is no limit; a number in the C locale (a
// decimal comma is taken too). False for anything else.
bool ParseLimitText(const std::string& text, std::optional<double>& limit);
// A limit as shown and stored: "%.10g", empty for none.
std::string LimitText(const std::optional<double>& limit);

// Why the pair cannot be used (a Russian message), or empty: a limit must be
// a finite number within -273.15 to 100 000 °C, and the high one above the low.
std::string CheckAlarmLimits(const logformat::AlarmLimits& limits);

}  // namespace monitor::settings
