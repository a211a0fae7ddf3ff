#pragma once
#include <cmath>
#include <cstdint>

#include "logformat/temperature_range.h"
#include "platform/calendar_time.h"
#include "viewer/core/display/time_scales.h"

namespace display {

// What the pixel mappings depend on: the time at the plot's left edge, the
// time scale, the temperature range over the full client height and the
// client size.
struct Viewport {
  platform::CalendarTime viewStart = 0;
  int64_t secPerDiv = kTimeScales[kDefaultScaleIndex];
  int tempLow = logformat::kDefaultLowTemperature;
  int tempHigh = logformat::kDefaultHighTemperature;
  int width = 0;
  int height = 0;

  // The plot runs from the left margin to the right edge of the client area.
  int PlotWidth() const { return width - kLeftMargin; }
  // Seconds across the plot.
  int64_t Span() const { return kDivisions * secPerDiv; }
};

// Coordinates far outside the client area are clamped to this distance, which
// keeps every value in an int and every line's visible part where it was.
inline constexpr int kPixelLimit = 1 << 22;

// A double coordinate truncated toward zero, clamped to +-kPixelLimit. Not a
// number gives kPixelLimit (below the plot), so nothing undefined reaches int.
inline int ToPixel(double value) {
  if (std::isnan(value)) return kPixelLimit;
  if (value >= kPixelLimit) return kPixelLimit;
  if (value <= -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(value);
}

// Column of the moment d whole seconds and ms milliseconds after viewStart:
// 50 at viewStart, the client width at viewStart + span.
inline int TimeToX(const Viewport& v, int64_t d, int ms) {
  const double u = static_cast<double>(d) + ms * 0.001;
  return ToPixel(u * v.PlotWidth() / static_cast<double>(v.Span()) + kLeftMargin);
}

// Row of temperature t: the client height at tempLow, 0 at tempHigh. An empty
// range (tempHigh == tempLow) is taken as one degree upwards from tempLow.
inline int TempToY(const Viewport& v, double t) {
  // Subtracted as doubles: the ints may lie anywhere in their range.
  double range = static_cast<double>(v.tempHigh) - static_cast<double>(v.tempLow);
  if (range == 0.0) range = 1.0;
  const double h = v.height;
  return ToPixel(h - (t - v.tempLow) * h / range);
}

}  // namespace display
