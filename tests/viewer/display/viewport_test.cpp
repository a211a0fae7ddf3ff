#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "viewer/core/display/viewport.h"

using display::TempToY;
using display::TimeToX;
using display::Viewport;

namespace {

Viewport View(int width, int height, int64_t secPerDiv = 60, int low = 500, int high = 4500) {
  Viewport v;
  v.width = width;
  v.height = height;
  v.secPerDiv = secPerDiv;
  v.tempLow = low;
  v.tempHigh = high;
  return v;
}

}  // namespace

TEST(TimeToX, MapsTheSpanOntoThePlotAndTruncatesTowardZero) {
  struct Case {
    int width;
    int64_t secPerDiv;
    int64_t d;
    int ms;
    int x;
  };
  const Case cases[] = {
      {350, 60, 0, 0, 50},                                  // left edge
      {350, 60, 300, 0, 350},                               // right edge: the client width
      {350, 60, 150, 0, 200},                               // middle
      {350, 60, 1, 500, 51},                                // 1.5 px past the margin
      {350, 60, 0, 999, 50},                                // 0.999 px
      {350, 60, -1, 0, 49},                                 // before the left edge
      {350, 60, -50, -500, 0},                              // -0.5 truncates to 0, not -1
      {350, 60, -51, 0, -1},       {1050, 10, 25, 0, 550},  // 50 s over 1000 px
      {650, 72000, 36000, 0, 110},                          // 100 h over 600 px
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeToX(View(c.width, 400, c.secPerDiv), c.d, c.ms), c.x)
        << c.width << " " << c.secPerDiv << " " << c.d << " " << c.ms;
  }
}

TEST(TimeToX, FarMomentsStayInsideIntRange) {
  const Viewport v = View(1050, 400, 10);
  // 900 years at 20 px per second would not fit in an int.
  EXPECT_EQ(TimeToX(v, int64_t{900} * 365 * 86400, 0), display::kPixelLimit);
  EXPECT_EQ(TimeToX(v, -int64_t{900} * 365 * 86400, 0), -display::kPixelLimit);
}

TEST(TempToY, MapsTheRangeOntoTheClientHeight) {
  struct Case {
    int low;
    int high;
    double t;
    int y;
  };
  const Case cases[] = {
      {500, 4500, 500.0, 400},                            // bottom edge
      {500, 4500, 4500.0, 0},                             // top edge
      {500, 4500, 2500.0, 200}, {500, 4500, 501.0, 399},  // 399.9 truncates
      {500, 4500, 5000.0, -50},                           // above the range: above the client area
      {500, 4500, 0.0, 450},    {612, 1034, 1034.9, 0},   // 400 - 422.9 * 400 / 422 = -0.85 -> 0
      {4500, 500, 4500.0, 400},                           // upside down works: high below low
      {0, 7, 3.5, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TempToY(View(350, 400, 60, c.low, c.high), c.t), c.y) << c.low << ".." << c.high << " " << c.t;
  }
}

TEST(TempToY, AnEmptyRangeIsOneDegreeUpwards) {
  const Viewport v = View(350, 400, 60, 500, 500);
  EXPECT_EQ(TempToY(v, 500.0), 400);
  EXPECT_EQ(TempToY(v, 500.5), 200);
  EXPECT_EQ(TempToY(v, 501.0), 0);
}

TEST(TempToY, ExtremeRangesAndValuesStayDefined) {
  // The range's width does not fit in an int; 0 lies half a degree below its middle.
  EXPECT_EQ(TempToY(View(350, 400, 60, INT_MIN, INT_MAX), 0.0), 199);
  EXPECT_EQ(TempToY(View(350, 400, 60, INT_MIN, INT_MAX), INT_MAX), 0);
  const Viewport v = View(350, 400);
  EXPECT_EQ(TempToY(v, 1e300), -display::kPixelLimit);
  EXPECT_EQ(TempToY(v, -1e300), display::kPixelLimit);
  EXPECT_EQ(TempToY(v, std::numeric_limits<double>::infinity()), -display::kPixelLimit);
  EXPECT_EQ(TempToY(v, std::nan("")), display::kPixelLimit);
}
