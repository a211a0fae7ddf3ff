#pragma once
#include <optional>

#include "viewer/core/data/solvanta_doc.h"

namespace display {

struct TempRange {
  int low;
  int high;
  friend bool operator==(const TempRange&, const TempRange&) = default;
};

// The temperature range fitted to a series: the lowest and highest reading,
// each truncated toward zero; a spread below 0.05 degrees is widened to one
// degree upwards. Readings that are not finite numbers take no part; values
// beyond the int range are clamped to it; when both bounds truncate to the
// same integer the range is widened to one degree upwards, so the plot never
// has an empty range. No finite reading at all: no range.
std::optional<TempRange> FitTemperatureRange(const CSolvantaDoc& doc);

// The lowest and highest finite temperature of the series, placed in time or not.
struct Extremes {
  double low;
  double high;
};
std::optional<Extremes> FiniteExtremes(const CSolvantaDoc& doc);

// The client's rows: its height, and the rows at the top (the axis caption)
// and at the bottom (the time labels) where no reading should be drawn. A
// height of 0: not known yet; the margins are then counted in degrees only.
struct PlotBand {
  int height = 0;
  int top = 0;
  int bottom = 0;
};

// Margin above the highest and below the lowest reading of a fitted range:
// at least this share of their spread, and at least this many pixels, both
// inside the rows the labels leave free.
inline constexpr double kMarginShare = 0.05;
inline constexpr int kMarginPixels = 4;

// The range, in whole degrees, that shows readings from low to high inside
// the band's free rows with the margins above. A spread below 0.05 degrees
// counts as one degree upwards, as FitTemperatureRange has it.
TempRange FitWithMargin(double low, double high, const PlotBand& band);

// True when temperature t, drawn with the range, lies outside the band's
// free rows (under a label or off the plot); for an unknown band, outside
// the range.
bool OutsideBand(double t, const TempRange& range, const PlotBand& band);

// The user's range widened so that the temperatures it shows in the band's
// free rows stay shown there and readings from low to high join them, with
// the margins of FitWithMargin.
TempRange Widen(const TempRange& range, double low, double high, const PlotBand& band);

}  // namespace display
