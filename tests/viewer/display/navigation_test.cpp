#include <gtest/gtest.h>

#include "tests/support/gui_app.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/view_core.h"

namespace {

// A log of 10000 s; the client is 350 px wide, the plot 300 px.
struct NavigationFixture : ::testing::Test, testing_support::DocView {
  NavigationFixture() : DocView("Europe/Prague") {}
  void SetUp() override {
    testing_support::EnsureGuiApp();
    Load({{0.0, 1000.0}, {5000.0, 1500.0}, {10000.0, 1200.0}});
  }
  // The left edge in seconds from the log's start.
  int64_t Edge() { return view.mViewStart - doc.GetStartTime(); }
  void SetScale(int index) {
    scale.mScaleIndex = index;
    view.AfterScaleDialog();
  }
};

}  // namespace

TEST_F(NavigationFixture, ZoomKeepsTheMomentUnderThePointer) {
  view.mViewStart += 1000;  // 1000..1300 s at 60 s a division
  struct Step {
    int x;
    int steps;
    int index;     // scale index after the step
    int64_t edge;  // left edge after the step
  };
  const Step steps[] = {
      {50 + 150, 1, 0, 1125},  // 1150 s stays mid-plot: 1125..1175
      {50 + 150, -2, 2, 400},  // and back out past 60 s: 400..1900
      {20, -1, 3, 400},        // in the margin: the left edge stays
      {350, 1, 2, 4900},       // at the right edge: 400 + 6000 stays there
      {400, 2, 0, 6350},       // beyond the plot: as at its right edge
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(view.ZoomAt(s.x, 350, s.steps)) << s.x << " " << s.steps;
    EXPECT_EQ(scale.mScaleIndex, s.index);
    EXPECT_EQ(view.mSecPerDiv, display::kTimeScales[static_cast<size_t>(s.index)]);
    EXPECT_EQ(Edge(), s.edge) << s.x << " " << s.steps;
  }
}

TEST_F(NavigationFixture, ZoomStaysWithinTheScalesAndTheLog) {
  SetScale(0);
  EXPECT_FALSE(view.ZoomAt(200, 350, 1));  // no finer scale
  EXPECT_EQ(view.mSecPerDiv, 10);
  view.mViewStart += 100;
  EXPECT_TRUE(view.ZoomAt(200, 350, -9));  // as far as the coarsest
  EXPECT_EQ(scale.mScaleIndex, 6);
  EXPECT_EQ(Edge(), 0);  // the moment would need an edge before the start
  SetScale(1);
  view.mViewStart = doc.GetStartTime() + 9990;
  EXPECT_TRUE(view.ZoomAt(50, 350, 1));
  EXPECT_EQ(Edge(), 9990);
  view.mViewStart = doc.GetEndTime();
  SetScale(1);
  EXPECT_TRUE(view.ZoomAt(350, 350, 1));  // would need an edge after the end
  EXPECT_EQ(Edge(), 10000);

  CSolvantaDoc empty;
  display::ScaleSettings s;
  display::ViewCore none(empty, s);
  EXPECT_FALSE(none.ZoomAt(200, 350, 1));
  EXPECT_FALSE(none.ShowEnd());
  EXPECT_EQ(s.mScaleIndex, 1);
}

TEST_F(NavigationFixture, EndPutsTheNewestReadingAtTheRightEdge) {
  ASSERT_TRUE(view.ShowEnd());
  EXPECT_EQ(Edge(), 10000 - 300);
  SetScale(6);  // a plot longer than the log: its start at the left edge
  ASSERT_TRUE(view.ShowEnd());
  EXPECT_EQ(Edge(), 0);
}

// The + and - keys: one scale at a time, the left edge and the cursors kept
// as the scale dialog keeps them, nothing past either end; a scale index
// outside the table (none the dialog gives) steps from its nearer end.
TEST_F(NavigationFixture, StepScaleMovesOneScaleAndKeepsTheEdge) {
  view.mViewStart += 1000;
  view.mCursorDT = 1100;
  view.mCursorB = 1200;
  const std::pair<int, int> steps[] = {{-1, 0}, {-1, 0}, {1, 1}, {1, 2}, {9, 6}, {1, 6}, {-2, 4}};
  for (const auto& [step, index] : steps) {
    const bool changes = scale.mScaleIndex != index;
    EXPECT_EQ(view.StepScale(step), changes) << step << " to " << index;
    EXPECT_EQ(scale.mScaleIndex, index);
    EXPECT_EQ(view.mSecPerDiv, display::kTimeScales[static_cast<size_t>(index)]);
    EXPECT_EQ(Edge(), 1000);
    EXPECT_EQ(view.mCursorDT, 1100.0);
    EXPECT_EQ(view.mCursorB, 1200.0);
  }
  scale.mScaleIndex = 9;
  EXPECT_TRUE(view.StepScale(-1));
  EXPECT_EQ(scale.mScaleIndex, 5);
}
