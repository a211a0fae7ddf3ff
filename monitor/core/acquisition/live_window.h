#pragma once
#include <cstdint>

namespace monitor {

// The ten minutes the monitor keeps live: the refresh tick trims the shared
// buffer to them, and the graph's plot spans them.
inline constexpr int kLiveWindowSeconds = 600;
// Readings kept and plotted at most: ten a second over the window.
inline constexpr int32_t kLiveWindowReadings = 6000;

}  // namespace monitor
