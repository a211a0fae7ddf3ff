#include "viewer/core/display/scroll_logic.h"

#include <algorithm>

#include "viewer/core/display/time_scales.h"

namespace display {

platform::CalendarTime ThumbToTime(const ScrollState& s, int64_t p) {
  return s.start + ((s.end - s.start) * p) / kScrollMax;
}

int TimeToThumb(const ScrollState& s, platform::CalendarTime v) {
  const int64_t p = (int64_t{kScrollMax} * (v - s.start)) / (s.end - s.start);
  return static_cast<int>(std::clamp<int64_t>(p, kScrollMin, kScrollMax));
}

ScrollResult Scroll(const ScrollState& s, ScrollCode code, int position) {
  const int64_t step = LineStep(s.secPerDiv);
  // A page is what the plot shows. Moving by time rather than re-deriving the
  // edge from the thumb keeps a page right from ever going back: after a
  // drag the thumb can sit a position below the edge's time, which is up to
  // a five-hundredth of the log earlier.
  const int64_t page = kDivisions * s.secPerDiv;
  platform::CalendarTime v = s.viewStart;
  switch (code) {
    case ScrollCode::LineLeft:
      v = (s.viewStart - s.start > step) ? s.viewStart - step : s.start;
      return {v, TimeToThumb(s, v)};
    case ScrollCode::LineRight:
      v = (s.end - s.viewStart > step) ? s.viewStart + step : s.end;
      return {v, TimeToThumb(s, v)};
    case ScrollCode::PageLeft:
      v = (s.viewStart - s.start > page) ? s.viewStart - page : s.start;
      return {v, TimeToThumb(s, v)};
    case ScrollCode::PageRight:
      v = (s.end - s.viewStart > page) ? s.viewStart + page : s.end;
      return {v, TimeToThumb(s, v)};
    case ScrollCode::ThumbTrack:
    case ScrollCode::ThumbPosition: {
      const int p = std::clamp(position, kScrollMin, kScrollMax);
      return {ThumbToTime(s, p), p};
    }
    case ScrollCode::LeftEdge:
      return {s.start, TimeToThumb(s, s.start)};
    case ScrollCode::RightEdge:
      return {s.end, TimeToThumb(s, s.end)};
    case ScrollCode::EndScroll:
      return {s.viewStart, TimeToThumb(s, s.viewStart)};
    case ScrollCode::Other:
      break;
  }
  return {ThumbToTime(s, s.thumb), s.thumb};
}

}  // namespace display
