/*
 * Fits whole-degree temperature ranges to a document's series and tests temperatures against a
 * plot band. FiniteExtremes and FitTemperatureRange scan the series and skip readings that are not
 * finite. FitWithMargin turns a low/high pair into whole degrees that keep margins inside the
 * band's free rows. Widen passes it the union of the new readings and what the current range shows
 * in those rows. FitWithMargin and OutsideBand map temperatures to rows through the same RowOf, so
 * a range fitted here passes the band test.
 */
#include "viewer/core/display/range_fit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace display {
namespace {

// Clamping comes before the cast because converting a double outside int's range is undefined;
// inside it the cast truncates toward zero, so -3.7 gives -3.
int TruncateToInt(double value) {
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// Row of t for the range over the band's height, as the renderer maps it.
double RowOf(double t, double low, double high, int height) {
  double range = high - low;
  // A zero range would divide by zero, so it counts as one degree.
  if (range == 0.0) range = 1.0;
  return height - (t - low) * height / range;
}

}  // namespace

std::optional<Extremes> FiniteExtremes(const CSolvantaDoc& doc) {
  bool any = false;
  Extremes e{0.0, 0.0};
  for (const viewer::StoredReading& r : doc.Series()) {
    const double t = r.temperature;
    if (!std::isfinite(t)) continue;
    if (!any) {
      e = {t, t};
      any = true;
    }
    e.low = std::min(e.low, t);
    e.high = std::max(e.high, t);
  }
  if (!any) return std::nullopt;
  return e;
}

std::optional<TempRange> FitTemperatureRange(const CSolvantaDoc& doc) {
  bool any = false;
  double hi = 0.0;
  double lo = 0.0;
  for (const viewer::StoredReading& r : doc.Series()) {
    const double t = r.temperature;
    if (!std::isfinite(t)) continue;
    if (!any) {
      hi = lo = t;
      any = true;
      continue;
    }
    if (t > hi) hi = t;
    if (t < lo) lo = t;
  }
  if (!any) return std::nullopt;
  // For example, lo 20.02 and hi 20.04 differ by less than 0.05, so hi becomes 21.02 and the range
  // is {20, 21}.
  if (std::fabs(hi - lo) < 0.05) hi = lo + 1.0;
  TempRange range{TruncateToInt(lo), TruncateToInt(hi)};
  // For example, 20.1 and 20.9 both truncate to 20, so high becomes 21; at INT_MAX the low bound
  // is lowered instead, so nothing overflows.
  if (range.high == range.low) {
    if (range.high == INT_MAX)
      --range.low;
    else
      ++range.high;
  }
  return range;
}

TempRange FitWithMargin(double low, double high, const PlotBand& band) {
  if (high < low) std::swap(low, high);
  if (high - low < 0.05) high = low + 1.0;
  const double margin = kMarginShare * (high - low);
  // For example, low 10, high 30, and a band of height 200 with top 20 and bottom 20 give margin 1
  // and 200-20-20-8 = 152 free rows; perRow is 22/152, about 0.145, so from is 9-3.47 = 5.53 and
  // to is 34.47, and the range is {5, 35}.
  const int freeRows = band.height - band.top - band.bottom - 2 * kMarginPixels;
  double from = low - margin;
  double to = high + margin;
  if (band.height > 0 && freeRows > 0) {
    // Degrees per row, so that low - margin and high + margin meet the free
    // rows' edges; the label rows and the pixel margins come on top.
    const double perRow = (to - from) / freeRows;
    from -= (band.bottom + kMarginPixels) * perRow;
    to = from + band.height * perRow;
  }
  // Floor and ceil only ever widen the span.
  TempRange range{TruncateToInt(std::floor(from)), TruncateToInt(std::ceil(to))};
  if (range.high <= range.low) {
    if (range.high == INT_MAX)
      --range.low;
    else
      range.high = range.low + 1;
  }
  if (band.height <= 0 || freeRows <= 0) return range;
  // Whole degrees move the rows a little: widen until both margins hold.
  for (int round = 0; round < 64; ++round) {
    const double lo = range.low;
    const double hi = range.high;
    // Each round widens by 1% of the range, rounded up and at least one degree; after 64 rounds
    // the range is returned as it stands, and the INT limits guard each step.
    const int step = static_cast<int>(std::max(1.0, std::ceil((hi - lo) * 0.01)));
    const bool topShort = RowOf(high + margin, lo, hi, band.height) < band.top + kMarginPixels;
    const bool bottomShort =
        RowOf(low - margin, lo, hi, band.height) > band.height - band.bottom - kMarginPixels;
    if (!topShort && !bottomShort) break;
    if (topShort && range.high <= INT_MAX - step) range.high += step;
    if (bottomShort && range.low >= INT_MIN + step) range.low -= step;
  }
  return range;
}

TempRange Widen(const TempRange& range, double low, double high, const PlotBand& band) {
  double shownLow = range.low;
  double shownHigh = range.high;
  if (band.height > 0 && range.high > range.low) {
    // This turns the label rows back into degrees: range {0, 100}, height 200, top 20 and bottom
    // 20 give 0.5 per row and a shown span of 10..90.
    const double perRow = (static_cast<double>(range.high) - range.low) / band.height;
    shownLow = range.low + band.bottom * perRow;
    shownHigh = range.high - band.top * perRow;
  }
  return FitWithMargin(std::min(low, shownLow), std::max(high, shownHigh), band);
}

bool OutsideBand(double t, const TempRange& range, const PlotBand& band) {
  // A non-finite temperature never counts as outside.
  if (!std::isfinite(t)) return false;
  if (band.height <= 0) return t < range.low || t > range.high;
  const double row = RowOf(t, range.low, range.high, band.height);
  return row < band.top || row > band.height - band.bottom;
}

}  // namespace display
