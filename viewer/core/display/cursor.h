#pragma once
#include <cstddef>
#include <string>

#include "platform/text_translation.h"

// The measuring cursor's arithmetic and the status bar's texts.
namespace display {

struct CursorPair {
  size_t i1;
  size_t i2;
};

// Bisection for the readings around cursor time c; rel(i) is reading i's
// position in seconds from the log's start. With one or two readings no
// search: (0, count - 1). Otherwise it narrows lo..hi until they are
// neighbours, or stops with both on a reading exactly at c. Cursors outside
// the readings end on the outermost pair.
template <typename Rel>
CursorPair CursorSearch(Rel&& rel, size_t count, double c) {
  size_t lo = 0;
  size_t hi = count == 0 ? 0 : count - 1;
  if (hi <= 1) return {0, hi};
  do {
    const size_t mid = (lo + hi) / 2;
    const double x = rel(mid);
    if (x < c) {
      lo = mid;
    } else if (x > c) {
      hi = mid;
    } else {
      lo = hi = mid;
      break;
    }
  } while (hi - lo > 1);
  return {lo, hi};
}

// The temperature at c on the straight line between (x1, t1) and (x2, t2),
// never beyond them: before x1 it is t1, after x2 it is t2. The same
// reading twice gives its temperature; two readings at the same position (no
// line through them) give their mean.
double CursorTemperature(bool sameReading, double x1, double t1, double x2, double t2, double c);

// "Курсор: Время h:mm:ss.t   Температура T.t" for cursor time c (> 0): hours
// not reduced to a day, tenths truncated.
std::string CursorText(double c, double temperature);

// The cursor text where the log has a gap: "Курсор: Время h:mm:ss.t   нет данных".
inline constexpr const char* kNoDataText = QUORREL_TR_NOOP("viewer::Cursor", "нет данных");
std::string CursorGapText(double c);

// True when cursor time c lies strictly between the pair's readings, which
// have a gap between them (positions in a SeriesTimes-like order: GapAfter).
template <typename Times, typename Rel>
bool InGap(const Times& times, const CursorPair& pair, Rel&& rel, double c) {
  return pair.i2 == pair.i1 + 1 && rel(pair.i1) < c && c < rel(pair.i2) && times.GapAfter(pair.i1);
}

// The second cursor's pane: "Δt h:mm:ss.t   ΔT ±T.t   ±R.r °C/min" for B
// lying dt seconds and dT degrees after A (both signed, B minus A). Δt is
// rounded to the tenth, not truncated: it is a difference of two cursor
// times, and truncation would show 0.3 s as 0.2 s. The rate is the mean
// between the cursors; "—" when they lie at the same moment.
std::string CursorPairText(double dt, double dT);

// "Начало: " and the first header line of the log (the document keeps it as UTF-8).
std::string StartText(const std::string& headerText);

// The start text alone, or with two tabs and the cursor text after it (the
// status pane right-aligns what follows the second tab).
std::string StatusText(const std::string& startText, const std::string& cursorText);

}  // namespace display
