#pragma once
#include <cstdint>

#include "platform/calendar_time.h"

namespace display {

// The horizontal scroll bar's notifications.
enum class ScrollCode {
  LineLeft,
  LineRight,
  PageLeft,
  PageRight,
  ThumbTrack,
  ThumbPosition,
  LeftEdge,
  RightEdge,
  EndScroll,
  Other,
};

// Where the log lies and where the plot and the thumb are.
struct ScrollState {
  platform::CalendarTime start = 0;  // S: the log's start
  platform::CalendarTime end = 0;    // E: the last reading
  platform::CalendarTime viewStart = 0;
  int64_t secPerDiv = 60;
  int thumb = 0;  // the bar's position before the notification
};

struct ScrollResult {
  platform::CalendarTime viewStart;
  int thumb;
};

// Thumb position p (0..500) to the time at the plot's left edge:
// S + (E - S) * p / 500, truncating, in 64 bits (so logs of any length).
platform::CalendarTime ThumbToTime(const ScrollState& s, int64_t p);

// Left-edge time to thumb position: 500 * (v - S) / (E - S), truncating,
// clamped to the bar's range as setting the bar's position clamps it.
int TimeToThumb(const ScrollState& s, platform::CalendarTime v);

// One notification. `position` is the thumb position a track or position
// notification carries. Line steps move the edge by a third of a division,
// page steps by the visible span (five divisions), never beyond S or E.
// Precondition: E != S (the caller ignores the bar then).
ScrollResult Scroll(const ScrollState& s, ScrollCode code, int position);

}  // namespace display
