/*
 * Turns times and temperatures into pixel positions for a Viewport, clamped to the pixel limit.
 */
#include "viewer/display/viewport.h"

#include <cmath>

namespace display {

int ToPixel(double value) {
  if (std::isnan(value)) return kPixelLimit;
  if (value >= kPixelLimit) return kPixelLimit;
  if (value <= -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(value);
}

int TimeToX(const Viewport& v, int64_t d, int ms) {
  const double u = static_cast<double>(d) + ms * 0.001;
  // For example, 30.5 s in a 300 s span on a 600-pixel plot gives 61 plus the margin.
  return ToPixel(u * v.PlotWidth() / static_cast<double>(v.Span()) + kLeftMargin);
}

int TempToY(const Viewport& v, double t) {
  // Subtracted as doubles: the ints may lie anywhere in their range.
  double range = static_cast<double>(v.tempHigh) - static_cast<double>(v.tempLow);
  // A flat range would otherwise divide by zero.
  if (range == 0.0) range = 1.0;
  const double h = v.height;
  return ToPixel(h - (t - v.tempLow) * h / range);
}

}  // namespace display
