#pragma once

namespace monitor {

// What a screen reader is told about the live graph (its accessible
// description), one line each: the newest reading, the marker's reading
// when a marker is set, and the range the graph shows.
inline constexpr const char* kGraphNewestText = "Текущая температура %.1f °C";
inline constexpr const char* kGraphMarkerText = "Маркер: %.1f °C";
inline constexpr const char* kGraphRangeText = "Шкала %d…%d °C, последние 10 минут";

}  // namespace monitor
