#pragma once

// The temperature axis both programs show until the user sets another, in
// degrees Celsius: the monitor's MinT and MaxT defaults and the viewer's
// scale defaults. It lives with the log format, the one code both share.
namespace logformat {

inline constexpr int kDefaultLowTemperature = 500;
inline constexpr int kDefaultHighTemperature = 4500;

}  // namespace logformat
