#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "tests/support/gui_app.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/cursor.h"
#include "viewer/core/display/view_core.h"

using display::CursorPairText;

TEST(CursorPairText, DifferencesAndTheMeanRateFromAToB) {
  struct Case {
    double dt;
    double dT;
    const char* text;
  };
  const Case cases[] = {
      {150.0, 100.0, "Δt 0:02:30.0   ΔT +100.0   +40.0 °C/min"},
      {-90.0, 30.0, "Δt -0:01:30.0   ΔT +30.0   -20.0 °C/min"},  // B before A
      {600.0, -250.0, "Δt 0:10:00.0   ΔT -250.0   -25.0 °C/min"},
      {0.7 - 0.4, 1.0, "Δt 0:00:00.3   ΔT +1.0   +200.0 °C/min"},  // rounded, not truncated
      {90061.96, 0.0, "Δt 25:01:02.0   ΔT +0.0   +0.0 °C/min"},    // no day wrap
      {0.0, 5.0, "Δt 0:00:00.0   ΔT +5.0   — °C/min"},             // one moment: no rate
      {60.0, -0.01, "Δt 0:01:00.0   ΔT +0.0   +0.0 °C/min"},       // no "-0.0"
  };
  for (const Case& c : cases) EXPECT_EQ(CursorPairText(c.dt, c.dT), c.text) << c.dt;
}

TEST(CursorPairText, KeepsTheDecimalPointUnderARussianLocale) {
  testing_support::ScopedNumericLocale locale("ru_RU.UTF-8");
  ASSERT_TRUE(locale.ok());
  EXPECT_EQ(CursorPairText(30.5, 10.5), "Δt 0:00:30.5   ΔT +10.5   +20.7 °C/min");
}

namespace {

struct CursorBFixture : ::testing::Test, testing_support::DocView {
  CursorBFixture() : DocView("Europe/Prague") {}
  void SetUp() override { testing_support::EnsureGuiApp(); }

  // A ramp of 2 °C a second from 0 s to 600 s, then a hold at 2200 °C.
  void LoadRamp() {
    std::vector<std::pair<double, double>> readings;
    for (int s = 0; s <= 600; s += 10) readings.push_back({s, 1000.0 + 2.0 * s});
    readings.push_back({1200.0, 2200.0});
    Load(readings);
  }

  // One paint of a 350 x 300 client (plot 300 px wide).
  QImage Paint() {
    QImage image(350, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    view.Paint(painter, 350, 300);
    return image;
  }
};

}  // namespace

TEST_F(CursorBFixture, PaneShowsTheRampBetweenTheCursors) {
  LoadRamp();
  EXPECT_EQ(view.CursorPairText(), "");           // no cursor
  ASSERT_TRUE(view.OnLButtonDown(50 + 30, 350));  // 30 s
  EXPECT_EQ(view.CursorPairText(), "");           // A alone
  ASSERT_TRUE(view.PlaceCursorB(50 + 270, 350));  // 270 s
  EXPECT_DOUBLE_EQ(view.mCursorB, 270.0);
  EXPECT_EQ(view.CursorPairText(), "Δt 0:04:00.0   ΔT +480.0   +120.0 °C/min");

  // Across the ramp's end into the hold: the mean over the whole stretch.
  view.mCursorB = 1200.0;
  EXPECT_EQ(view.CursorPairText(), "Δt 0:19:30.0   ΔT +1140.0   +58.5 °C/min");
  // Cursors keep their moments of the log when the plot scrolls.
  view.mViewStart += 900;
  EXPECT_EQ(view.CursorPairText(), "Δt 0:19:30.0   ΔT +1140.0   +58.5 °C/min");

  view.ClearCursorB();
  EXPECT_EQ(view.mCursorB, -1.0);
  EXPECT_EQ(view.CursorPairText(), "");
  // A before the log's start (a click in the margin) is no moment to measure from.
  view.mCursorB = 100.0;
  view.mCursorDT = -30.0;
  EXPECT_EQ(view.CursorPairText(), "");
}

TEST_F(CursorBFixture, KeysMoveTheCursorSetLast) {
  LoadRamp();                                      // 60 s a division: steps of 6 s
  ASSERT_TRUE(view.OnLButtonDown(50 + 100, 350));  // A at 100 s
  view.OnCursorRight();
  EXPECT_EQ(view.mCursorDT, 106.0);
  ASSERT_TRUE(view.PlaceCursorB(50 + 200, 350));  // B at 200 s: the keys move B
  view.OnCursorRight();
  view.OnCursorRight();
  view.OnCursorLeft();
  EXPECT_EQ(view.mCursorB, 206.0);
  EXPECT_EQ(view.mCursorDT, 106.0);

  ASSERT_TRUE(view.OnLButtonDown(50 + 10, 350));  // A placed again: back to A
  view.OnCursorLeft();
  EXPECT_EQ(view.mCursorDT, 4.0);
  EXPECT_EQ(view.mCursorB, 206.0);

  ASSERT_TRUE(view.PlaceCursorB(50 + 20, 350));
  view.ClearCursorB();  // Esc: A again
  EXPECT_FALSE(view.KeysMoveB());
  view.OnCursorRight();
  EXPECT_EQ(view.mCursorDT, 10.0);

  // B never lies before the log's start, however far left the keys go.
  ASSERT_TRUE(view.PlaceCursorB(50 + 5, 350));
  for (int i = 0; i < 3; ++i) view.OnCursorLeft();
  EXPECT_EQ(view.mCursorB, 0.0);
  // A right click removes A; the keys then move A, as without B.
  view.OnRButtonDown();
  view.OnCursorRight();
  EXPECT_EQ(view.mCursorDT, 5.0);
  EXPECT_EQ(view.mCursorB, 0.0);
}

TEST_F(CursorBFixture, PlacingNeedsDataAndClampsToThePlot) {
  EXPECT_FALSE(view.PlaceCursorB(200, 350));  // no data
  EXPECT_EQ(view.mCursorB, -1.0);
  LoadRamp();
  EXPECT_FALSE(view.PlaceCursorB(20, 50));  // no plot
  ASSERT_TRUE(view.PlaceCursorB(10, 350));  // margin: the left edge
  EXPECT_EQ(view.mCursorB, 0.0);
  view.mViewStart += 60;
  ASSERT_TRUE(view.PlaceCursorB(400, 350));  // beyond the plot: its right edge
  EXPECT_EQ(view.mCursorB, 360.0);
}

TEST_F(CursorBFixture, BIsDrawnDashedRedInsideTheSpanOnly) {
  LoadRamp();
  // Dashed: some of the rows near the top carry the line.
  auto redAt = [](const QImage& image, int x) {
    for (int y = 0; y < 40; ++y) {
      if (image.pixel(x, y) == qRgb(176, 0, 0)) return true;
    }
    return false;
  };
  auto redColumns = [&](const QImage& image) {
    int n = 0;
    for (int x = 50; x < image.width(); ++x) n += redAt(image, x);
    return n;
  };
  EXPECT_EQ(redColumns(Paint()), 0);
  view.mCursorB = 150.0;  // mid-plot: column 200
  const QImage image = Paint();
  EXPECT_GT(redColumns(image), 0);
  bool nearColumn = false;
  for (int x = 198; x <= 201; ++x) nearColumn = nearColumn || redAt(image, x);
  EXPECT_TRUE(nearColumn);
  view.mCursorB = 400.0;  // beyond the span
  EXPECT_EQ(redColumns(Paint()), 0);
}
