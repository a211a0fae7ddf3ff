#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/range_fit.h"
#include "viewer/core/display/view_core.h"

using display::FitTemperatureRange;
using display::TempRange;

namespace {

CSolvantaDoc Temps(std::initializer_list<double> temps) {
  CSolvantaDoc out;
  for (double t : temps) {
    Reading r;
    r.temperature = t;
    out.Append(r, CSolvantaDoc::kUnplaced);
  }
  return out;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(FitTemperatureRange, TruncatesTheExtremesTowardZero) {
  struct Case {
    CSolvantaDoc readings;
    TempRange range;
  };
  const Case cases[] = {
      {Temps({800.0, 612.7, 1034.9, 900.0}), {612, 1034}},
      {Temps({1200.0, 1200.0, 1200.0}), {1200, 1201}},
      {Temps({1200.0}), {1200, 1201}},
      {Temps({1200.0, 1200.04}), {1200, 1201}},  // spread below 0.05
      {Temps({-3.2, -12.7, -5.0}), {-12, -3}},
      {Temps({kNaN, 612.7, kInf, 1034.9, -kInf}), {612, 1034}},
      {Temps({kNaN, 700.0}), {700, 701}},
      // Both ends truncate to 500: widened, never an empty range.
      {Temps({500.1, 500.9}), {500, 501}},
      // Beyond the int range: clamped, not converted.
      {Temps({1e300, -1e300}), {INT_MIN, INT_MAX}},
      {Temps({1e300, 1e299}), {INT_MAX - 1, INT_MAX}},
  };
  for (const Case& c : cases) {
    const auto range = FitTemperatureRange(c.readings);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(*range, c.range) << c.range.low << ".." << c.range.high;
  }
}

TEST(FitTemperatureRange, NoFiniteReadingGivesNoRange) {
  EXPECT_FALSE(FitTemperatureRange(CSolvantaDoc{}).has_value());
  EXPECT_FALSE(FitTemperatureRange(Temps({kNaN, kInf})).has_value());
}

namespace {

struct ViewOpenDialog : ::testing::Test, testing_support::DocView {
  ViewOpenDialog() : DocView("UTC") {}
};

}  // namespace

TEST_F(ViewOpenDialog, FitsTheRangeAfterOkAndCancelButKeepsItWithoutData) {
  view.mCursorDT = 42;

  // Nothing loaded: no repaint, nothing fitted.
  EXPECT_FALSE(view.AfterOpenDialog(true));
  EXPECT_FALSE(view.FitRange());
  EXPECT_EQ(scale.mTempLow, 500);
  EXPECT_EQ(scale.mTempHigh, 4500);

  testing_support::FillDoc(doc, {{0.0, 612.7}, {30.0, 1034.9}});
  EXPECT_TRUE(view.AfterOpenDialog(true));
  EXPECT_EQ(view.mViewStart, doc.GetStartTime());
  EXPECT_TRUE(view.FitRange());
  // No client rows known yet: 5 % of the spread beyond each extreme, whole degrees outwards.
  EXPECT_EQ(scale.mTempLow, 591);
  EXPECT_EQ(scale.mTempHigh, 1057);
  EXPECT_EQ(view.mCursorDT, 42);  // the cursor stays, counted from the new start

  // Cancel with the log still loaded: the edge stays, the range is fitted again.
  view.mViewStart += 100;
  scale.mTempLow = 0;
  EXPECT_FALSE(view.AfterOpenDialog(false));
  EXPECT_EQ(view.mViewStart, doc.GetStartTime() + 100);
  EXPECT_TRUE(view.FitRange());
  EXPECT_EQ(scale.mTempLow, 591);
}

TEST(ViewScale, TheScaleCommandSetsTheDivisionAndKeepsTheEdge) {
  CSolvantaDoc doc;
  display::ScaleSettings scale;
  display::ViewCore view(doc, scale);
  view.mViewStart = 12345;
  for (int index = 0; index < display::kScaleCount; ++index) {
    scale.mScaleIndex = index;
    view.AfterScaleDialog();
    EXPECT_EQ(view.mSecPerDiv, display::kTimeScales[static_cast<size_t>(index)]);
  }
  EXPECT_EQ(view.mSecPerDiv, 72000);
  EXPECT_EQ(view.mViewStart, 12345);
}

namespace {

using display::FitWithMargin;
using display::OutsideBand;
using display::PlotBand;

// The row of t as the renderer maps it.
double Row(double t, const TempRange& r, int height) {
  return height - (t - r.low) * height / static_cast<double>(r.high - r.low);
}

}  // namespace

// Both extremes lie inside the rows the labels leave free, at least 4 px and
// 5 % of their spread from the edges of those rows, in whole degrees.
TEST(FitWithMargin, ExtremesClearOfTheLabelsByFourPixelsAndFivePercent) {
  struct Case {
    double low, high;
    PlotBand band;
  } cases[] = {
      {20.0, 690.0, {500, 14, 14}},     // a day from a cold start
      {657.0, 673.0, {500, 14, 14}},    // a narrow band of a furnace
      {1000.0, 1000.0, {500, 14, 14}},  // flat
      {-12.7, -3.2, {120, 16, 16}},     // small client, negative readings
      {612.7, 1034.9, {1200, 28, 28}},  // at twice the scale
      {0.0, 0.3, {40, 14, 14}},         // barely a plot left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " in " << c.band.height);
    const TempRange r = FitWithMargin(c.low, c.high, c.band);
    ASSERT_LT(r.low, r.high);
    const double spread = std::max(c.high - c.low, 1.0);
    const double topRow = c.band.top + display::kMarginPixels;
    const double bottomRow = c.band.height - c.band.bottom - display::kMarginPixels;
    EXPECT_GE(Row(c.high, r, c.band.height), topRow);
    EXPECT_LE(Row(c.low, r, c.band.height), bottomRow);
    // 5 % of the spread beyond each extreme still inside the free rows.
    EXPECT_GE(Row(c.high + 0.05 * spread, r, c.band.height), topRow - 1e-9);
    EXPECT_LE(Row(c.low - 0.05 * spread, r, c.band.height), bottomRow + 1e-9);
    // And no more than needed: the readings fill most of the free rows.
    if (c.band.height >= 120 && c.high - c.low >= 1.0) {
      EXPECT_GT(Row(c.low, r, c.band.height) - Row(c.high, r, c.band.height),
                0.5 * (c.band.height - c.band.top - c.band.bottom))
          << r.low << ".." << r.high;
    }
  }
  // An unknown band: 5 % in degrees, rounded outwards.
  EXPECT_EQ(FitWithMargin(600.0, 800.0, PlotBand{}), (TempRange{590, 810}));
}

TEST(FitWithMargin, OutsideMeansUnderALabelOrOffThePlot) {
  const PlotBand band{500, 14, 14};
  const TempRange r{0, 500};  // one degree a row
  EXPECT_FALSE(OutsideBand(250.0, r, band));
  EXPECT_FALSE(OutsideBand(486.0, r, band));  // row 14
  EXPECT_TRUE(OutsideBand(490.0, r, band));   // under the axis title
  EXPECT_TRUE(OutsideBand(5.0, r, band));     // among the time labels
  EXPECT_TRUE(OutsideBand(-30.0, r, band));
  EXPECT_FALSE(OutsideBand(std::nan(""), r, band));
  EXPECT_TRUE(OutsideBand(501.0, r, PlotBand{}));
  EXPECT_FALSE(OutsideBand(500.0, r, PlotBand{}));
}

namespace {

struct RangeFollows : ::testing::Test, testing_support::DocView {
  RangeFollows() : DocView("UTC") {}
  void SetUp() override {
    view.SetPlotBand(band);
    scale.mScaleIndex = 1;  // 300 s across the plot
    view.AfterScaleDialog();
  }
  // A drifting furnace: a reading a second, 670 down to `to` over `seconds`.
  std::vector<std::pair<double, double>> Drift(int seconds, double to) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i <= seconds; ++i) out.push_back({i, 670.0 + (to - 670.0) * i / seconds});
    return out;
  }
  bool InView(double t) { return !OutsideBand(t, TempRange{scale.mTempLow, scale.mTempHigh}, band); }
  const PlotBand band{400, 14, 14};
};

}  // namespace

TEST_F(RangeFollows, NewReadingsOutsideAFittedRangeRefitIt) {
  Load({{0, 670.0}, {100, 660.0}, {200, 665.0}});
  const TempRange opened{scale.mTempLow, scale.mTempHigh};
  EXPECT_TRUE(InView(660.0) && InView(670.0));
  // Nothing new outside: the range stays.
  EXPECT_EQ(view.KeepReadingsInView(), display::ViewCore::RangeChange::None);
  EXPECT_EQ((TempRange{scale.mTempLow, scale.mTempHigh}), opened);

  // The furnace drifts below; the view follows the end.
  testing_support::FillDoc(doc, Drift(900, 600.0));
  view.AfterReload(doc.GetStartTime());
  ASSERT_TRUE(view.ShowEnd());
  EXPECT_EQ(view.KeepReadingsInView(), display::ViewCore::RangeChange::Refitted);
  EXPECT_TRUE(InView(600.0));  // the newest reading
  EXPECT_FALSE(view.UserRange());
}

TEST_F(RangeFollows, TheUsersRangeIsKeptUntilReadingsLeaveItThenWidened) {
  Load(Drift(200, 660.0));
  scale.mTempLow = 640;
  scale.mTempHigh = 700;
  view.SetUserRange(true);
  EXPECT_EQ(view.KeepReadingsInView(), display::ViewCore::RangeChange::None);
  EXPECT_EQ(scale.mTempLow, 640);

  testing_support::FillDoc(doc, Drift(900, 560.0));
  view.AfterReload(doc.GetStartTime());
  view.ShowEnd();
  EXPECT_EQ(view.KeepReadingsInView(), display::ViewCore::RangeChange::Widened);
  // Widened, not replaced: what the user's range showed is still shown.
  EXPECT_LT(scale.mTempLow, 560);
  EXPECT_TRUE(InView(560.0));
  EXPECT_TRUE(InView(645.0) && InView(695.0));
  EXPECT_TRUE(view.UserRange());

  // Fit Range: to the readings in view (the last 300 s), the user's range gone.
  ASSERT_TRUE(view.FitRangeToView());
  EXPECT_FALSE(view.UserRange());
  EXPECT_LT(scale.mTempHigh, 700);
  EXPECT_TRUE(InView(560.0) && InView(560.0 + 110.0 * 300 / 900));
}

TEST_F(RangeFollows, FitRangeWithNothingInViewChangesNothing) {
  Load({{0, 1000.0}, {10000, 1100.0}});
  view.mViewStart = doc.GetStartTime() + 3000;  // between the two
  scale.mTempLow = 1;
  EXPECT_FALSE(view.FitRangeToView());
  EXPECT_EQ(scale.mTempLow, 1);
}
