#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "tests/viewer/display/doc_fixture.h"
#include "viewer/display/range_fit.h"
#include "viewer/display/view_core.h"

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
  EXPECT_EQ(scale.mTempLow, 612);
  EXPECT_EQ(scale.mTempHigh, 1034);
  EXPECT_EQ(view.mCursorDT, 42);  // the cursor stays, counted from the new start

  // Cancel with the log still loaded: the edge stays, the range is fitted again.
  view.mViewStart += 100;
  scale.mTempLow = 0;
  EXPECT_FALSE(view.AfterOpenDialog(false));
  EXPECT_EQ(view.mViewStart, doc.GetStartTime() + 100);
  EXPECT_TRUE(view.FitRange());
  EXPECT_EQ(scale.mTempLow, 612);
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
