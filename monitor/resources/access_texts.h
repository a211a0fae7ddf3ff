#pragma once
#include "platform/text_translation.h"

namespace monitor {

// What a screen reader is told about the live graph (its accessible
// description), one line each: the newest reading, the marker's reading
// when a marker is set, and the range the graph shows.
inline constexpr const char* kGraphNewestText = QUORREL_TR_NOOP("Resources", "Текущая температура %.1f °C");
inline constexpr const char* kGraphMarkerText = QUORREL_TR_NOOP("Resources", "Маркер: %.1f °C");
inline constexpr const char* kGraphRangeText =
    QUORREL_TR_NOOP("Resources", "Шкала %d…%d °C, последние 10 минут");

}  // namespace monitor
