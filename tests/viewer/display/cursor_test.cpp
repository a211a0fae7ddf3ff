/*
 * Tests the cursor readout of the plot, from the pure helpers up to the view. CursorText formats
 * elapsed time and temperature, and StatusText appends it to the start text. CursorSearch finds
 * the readings around a moment, and CursorTemperature interpolates between them. The fixture loads
 * readings into a DocView and paints a 350 by 300 client. The plot starts at x = 50 and, at the
 * default scale, covers one second per pixel, so a click at 50 + n places the cursor n seconds
 * after the log's start. The cursor shows only strictly inside the visible span and after the
 * start.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "tests/support/gui_app.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/cursor.h"
#include "viewer/core/display/view_core.h"

using display::CursorSearch;
using display::CursorTemperature;
using display::CursorText;

// Elapsed time is truncated to tenths: 83.96 s shows as 1:23.9, and 0.05 s as 0:00:00.0. Hours
// keep counting past 24. The temperature is printed to one decimal: 883.45 shows as 883.5, but
// -12.25 as -12.2.
TEST(CursorText, FormatsElapsedTimeAndTemperature) {
  struct Case {
    double c;
    double t;
    const char* text;
  };
  const Case cases[] = {
      {150.0, 1025.0, "Курсор: Время 0:02:30.0   Температура 1025.0"},
      {83.96, 883.45, "Курсор: Время 0:01:23.9   Температура 883.5"},
      {3725.5, -12.25, "Курсор: Время 1:02:05.5   Температура -12.2"},
      {90061.99, 0.0, "Курсор: Время 25:01:01.9   Температура 0.0"},  // no day wrap
      {0.05, 6280.3, "Курсор: Время 0:00:00.0   Температура 6280.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(CursorText(c.c, c.t), c.text) << c.c;
}

// A locale whose decimal separator is a comma must not change the point in the text.
TEST(CursorText, KeepsTheDecimalPointUnderARussianLocale) {
  testing_support::ScopedNumericLocale locale("ru_RU.UTF-8");
  ASSERT_TRUE(locale.ok());
  EXPECT_EQ(CursorText(3725.5, 1025.0), "Курсор: Время 1:02:05.5   Температура 1025.0");
}

// The two tabs and the cursor part are added only when the cursor text is not empty.
TEST(StatusText, StartTextAloneOrWithTwoTabsAndTheCursor) {
  EXPECT_EQ(display::StartText("5.3.2006 14:7:9"), "Начало: 5.3.2006 14:7:9");
  EXPECT_EQ(display::StartText(""), "Начало: ");
  EXPECT_EQ(display::StatusText("Начало: x", ""), "Начало: x");
  EXPECT_EQ(display::StatusText("Начало: x", "Курсор: y"), "Начало: x\t\tКурсор: y");
}

TEST(CursorSearch, FindsTheNeighboursOfTheCursor) {
  const std::vector<double> rel = {0.0, 10.0, 12.0, 20.0, 30.0};
  auto at = [&](size_t i) { return rel.at(i); };
  struct Case {
    size_t count;
    double c;
    size_t i1;
    size_t i2;
  };
  // Only the first count entries are searched. An exact hit gives i1 == i2, as with 12.0. A moment
  // past the end gives the last pair, (3, 4) for both 25 and 40. A moment before the start gives
  // (0, 1), and a single reading gives (0, 0).
  const Case cases[] = {
      {5, 10.5, 1, 2}, {5, 12.0, 2, 2}, {5, 25.0, 3, 4}, {5, 40.0, 3, 4},
      {5, -1.0, 0, 1}, {1, 7.0, 0, 0},  {2, 40.0, 0, 1}, {3, 11.0, 1, 2},
  };
  for (const Case& c : cases) {
    const display::CursorPair p = CursorSearch(at, c.count, c.c);
    EXPECT_EQ(p.i1, c.i1) << c.count << " " << c.c;
    EXPECT_EQ(p.i2, c.i2) << c.count << " " << c.c;
  }
}

TEST(CursorTemperature, InterpolatesNeverExtrapolatesAndSurvivesEqualPositions) {
  // 10.5 lies a quarter of the way from 10 s to 12 s: 1000 + 0.25 * 100 = 1025.
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 12.0, 1100.0, 10.5), 1025.0);
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 12.0, 1100.0, 10.0), 1000.0);
  // Beyond the pair: the nearer reading's temperature.
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 12.0, 1100.0, 14.0), 1100.0);
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 12.0, 1100.0, 9.0), 1000.0);
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 12.0, 1100.0, 3e5), 1100.0);
  EXPECT_DOUBLE_EQ(CursorTemperature(true, 10.0, 1000.0, 10.0, 1000.0, 99.0), 1000.0);
  // No line through two readings at one moment: their mean, not a division by zero.
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 10.0, 1100.0, 10.0), 1050.0);
  EXPECT_DOUBLE_EQ(CursorTemperature(false, 10.0, 1000.0, 10.0, 1100.0, 15.0), 1050.0);
}

namespace {

// The status text of one paint of a 350 x 300 client (plot 300 px wide).
std::string PaintStatus(display::ViewCore& view) {
  // Paint can return no result. "<nothing>" then stands in the comparison, so such a case fails
  // visibly.
  QImage image(350, 300, QImage::Format_RGB32);
  QPainter painter(&image);
  const auto result = view.Paint(painter, 350, 300);
  return result ? result->statusText : "<nothing>";
}

struct CursorFixture : ::testing::Test, testing_support::DocView {
  CursorFixture() : DocView("Europe/Prague") {}
  void SetUp() override { testing_support::EnsureGuiApp(); }
};

}  // namespace

TEST_F(CursorFixture, ClickInTheMiddleShowsTimeAndInterpolatedTemperature) {
  // Readings every 100 s. A click at x = 200 is 150 s, halfway between 1000 at 100 s and 1100 at
  // 200 s, giving 1050.0.
  Load({{0.0, 900.0}, {100.0, 1000.0}, {200.0, 1100.0}, {300.0, 1200.0}});
  EXPECT_EQ(PaintStatus(view), "Начало: 5.3.2006 14:7:9");
  ASSERT_TRUE(view.OnLButtonDown(50 + 300 / 2, 350));
  EXPECT_DOUBLE_EQ(view.mCursorDT, 150.0);
  EXPECT_EQ(PaintStatus(view), "Начало: 5.3.2006 14:7:9\t\tКурсор: Время 0:02:30.0   Температура 1050.0");
}

TEST_F(CursorFixture, MillisecondsCountInTheInterpolation) {
  Load({{0.0, 900.0}, {10.0, 1000.0}, {12.0, 1100.0}, {12.5, 1200.0}, {40.0, 1000.0}});
  view.mCursorDT = 10.5;
  EXPECT_EQ(PaintStatus(view).substr(PaintStatus(view).find("Курсор")),
            "Курсор: Время 0:00:10.5   Температура 1025.0");
  // Halfway between 1100 at 12.0 s and 1200 at 12.5 s gives 1150, so fractions of a second count
  // in the interpolation.
  view.mCursorDT = 12.25;  // halfway between 12.0 and 12.5
  EXPECT_NE(PaintStatus(view).find("Температура 1150.0"), std::string::npos);
  view.mCursorDT = 12.0;  // exactly on a reading
  EXPECT_NE(PaintStatus(view).find("Температура 1100.0"), std::string::npos);
}

TEST_F(CursorFixture, OneReadingAndBeyondBothEnds) {
  Load({{5.0, 1234.5}});
  view.mCursorDT = 200.0;
  EXPECT_NE(PaintStatus(view).find("Температура 1234.5"), std::string::npos);

  // Readings from 10 s to 30 s: before the first and after the last the
  // cursor shows that reading's temperature, however far away.
  Load({{10.0, 1000.0}, {20.0, 1010.1}, {30.0, 1020.2}, {30.5, 1030.3}});
  view.mCursorDT = 5.0;
  EXPECT_NE(PaintStatus(view).find("Температура 1000.0"), std::string::npos);
  view.mCursorDT = 60.0;
  EXPECT_NE(PaintStatus(view).find("Температура 1030.3"), std::string::npos);
  // The view is moved so that 300000 s falls inside the span. 300000 s is 83 h 20 min, shown
  // without a day wrap and with the last reading's temperature.
  view.mViewStart = doc.GetStartTime() + 299990;
  view.mCursorDT = 300000.0;
  EXPECT_EQ(PaintStatus(view).substr(PaintStatus(view).find("Курсор")),
            "Курсор: Время 83:20:00.0   Температура 1030.3");
}

TEST_F(CursorFixture, ShownOnlyStrictlyInsideTheSpanAndAfterTheStart) {
  Load({{0.0, 1000.0}, {1000.0, 1100.0}});
  // -1 and 0 are not after the start. 300 and 400 lie at or past the right edge of a 300 s span.
  for (double c : {-1.0, 0.0, 300.0, 400.0}) {
    view.mCursorDT = c;
    EXPECT_EQ(PaintStatus(view), "Начало: 5.3.2006 14:7:9") << c;
  }
  // Scrolled past the cursor's moment and back.
  view.mCursorDT = 250.0;
  // With the view starting at 260 s, 250 s is off the plot. At 200 s it is back, and the time
  // shown stays measured from the log's start, not the view's.
  view.mViewStart += 260;
  EXPECT_EQ(PaintStatus(view), "Начало: 5.3.2006 14:7:9");
  view.mViewStart -= 60;
  EXPECT_NE(PaintStatus(view).find("0:04:10.0"), std::string::npos);
}

TEST_F(CursorFixture, ArrowKeysStepATenthOfADivisionAndStopAtZero) {
  Load({{0.0, 1000.0}, {1000.0, 1100.0}});
  scale.mScaleIndex = 0;  // 10 s: step 1 s
  // Index 0 makes a division 10 s, so each key press moves the cursor 1 s. The right click then
  // removes the cursor, leaving it at -1.
  view.AfterScaleDialog();
  view.OnRButtonDown();
  // From -1, one step of 1 s lands on 0, which is placed but not shown.
  view.OnCursorRight();
  EXPECT_EQ(view.mCursorDT, 0.0);
  EXPECT_EQ(PaintStatus(view), "Начало: 5.3.2006 14:7:9");  // 0 is not shown
  view.OnCursorRight();
  EXPECT_EQ(view.mCursorDT, 1.0);
  EXPECT_NE(PaintStatus(view).find("0:00:01.0"), std::string::npos);

  scale.mScaleIndex = 1;  // 60 s: step 6 s
  view.AfterScaleDialog();
  view.OnRButtonDown();
  // From -1, one step of 6 s lands on 5. Going left from 3 stops at 0 rather than reaching -3.
  view.OnCursorRight();
  EXPECT_EQ(view.mCursorDT, 5.0);
  view.mCursorDT = 3.0;
  view.OnCursorLeft();
  EXPECT_EQ(view.mCursorDT, 0.0);
}

TEST_F(CursorFixture, ClicksNeedDataAndAPlot) {
  EXPECT_FALSE(view.OnLButtonDown(200, 350));  // no data
  EXPECT_EQ(view.mCursorDT, -1.0);
  Load({{0.0, 1000.0}, {1000.0, 1100.0}});
  // Client widths of 50 and 30 leave no plot column, since the plot starts at x = 50.
  EXPECT_FALSE(view.OnLButtonDown(20, 50));  // no plot column at all
  EXPECT_FALSE(view.OnLButtonDown(20, 30));
  EXPECT_EQ(view.mCursorDT, -1.0);
  // x = 20 is 30 px left of the plot, so the cursor is stored at -30 s but never shown.
  ASSERT_TRUE(view.OnLButtonDown(20, 350));  // in the margin: before the edge
  EXPECT_DOUBLE_EQ(view.mCursorDT, -30.0);
  EXPECT_EQ(PaintStatus(view), "Начало: 5.3.2006 14:7:9");
}
