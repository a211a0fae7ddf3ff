/*
 * Tests Scroll, the pure function that maps a scroll notification onto a new left edge (viewStart)
 * and a thumb on a 0 to 500 range, and then the view's OnHScroll entry point. State builds each
 * ScrollState as offsets from the fixed start kS. The cases show that a line moves secPerDiv / 3
 * seconds and a page moves 5 divisions. Every edge is clamped to the log's ends. The thumb is
 * offset * 500 / length, truncated; for example, 20 s into 3000 s gives 3.
 */
#include <gtest/gtest.h>

#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/scroll_logic.h"
#include "viewer/core/display/view_core.h"

using display::Scroll;
using display::ScrollCode;
using display::ScrollResult;
using display::ScrollState;

namespace {

// A fixed start, so each case reads as offsets from it.
constexpr platform::CalendarTime kS = 1'000'000;

// length is end minus start and may be negative for a log that runs backwards. secPerDiv defaults
// to 60, which gives a 20 s line step.
ScrollState State(int64_t length, int64_t viewOffset, int thumb, int64_t secPerDiv = 60) {
  ScrollState s;
  s.start = kS;
  s.end = kS + length;
  s.viewStart = kS + viewOffset;
  s.secPerDiv = secPerDiv;
  s.thumb = thumb;
  return s;
}

}  // namespace

TEST(Scroll, EachNotificationMovesTheEdgeAndTheThumb) {
  struct Case {
    const char* what;
    ScrollState state;
    ScrollCode code;
    int position;
    int64_t viewOffset;
    int thumb;
  };
  // Worked example: paging right from 20 s at 60 s per division moves 300 s to 320, and the thumb
  // becomes 320 * 500 / 3000 = 53.33, truncated to 53. The "other code" case goes the other way:
  // the edge is recomputed from the thumb, 3000 * 3 / 500 = 18 s.
  const Case cases[] = {
      {"line right by 20 s", State(3000, 0, 0), ScrollCode::LineRight, 0, 20, 3},
      {"line right, step 6000 s", State(300000, 0, 0, 18000), ScrollCode::LineRight, 0, 6000, 10},
      {"line left by 20 s", State(3000, 100, 16), ScrollCode::LineLeft, 0, 80, 13},
      {"line left 10 s after S", State(3000, 10, 1), ScrollCode::LineLeft, 0, 0, 0},
      {"line left exactly one step after S", State(3000, 20, 3), ScrollCode::LineLeft, 0, 0, 0},
      {"line right close to the end", State(3000, 2995, 499), ScrollCode::LineRight, 0, 3000, 500},
      // A page is the visible span, 300 s at a minute a division.
      {"page right after line steps", State(3000, 20, 3), ScrollCode::PageRight, 0, 320, 53},
      {"page left", State(3000, 1000, 166), ScrollCode::PageLeft, 0, 700, 116},
      {"page left less than a page after S", State(3000, 20, 3), ScrollCode::PageLeft, 0, 0, 0},
      {"page right close to the end", State(3000, 2990, 498), ScrollCode::PageRight, 0, 3000, 500},
      // A day at 10 s a division with the thumb dragged to the middle: the
      // thumb settled at 249 while the edge is at 43199 s, whose own thumb
      // time is 43026 s. The page still goes 50 s forward.
      {"page right after a drag", State(86399, 43199, 249, 10), ScrollCode::PageRight, 0, 43249, 250},
      {"page left after a drag", State(86399, 43199, 249, 10), ScrollCode::PageLeft, 0, 43149, 249},
      {"track to 500", State(3000, 0, 0), ScrollCode::ThumbTrack, 500, 3000, 500},
      {"track to 250", State(3000, 0, 0), ScrollCode::ThumbTrack, 250, 1500, 250},
      {"position 7", State(3001, 0, 0), ScrollCode::ThumbPosition, 7, 42, 7},
      {"left edge", State(3000, 1700, 283), ScrollCode::LeftEdge, 0, 0, 0},
      {"right edge", State(3000, 1700, 283), ScrollCode::RightEdge, 0, 3000, 500},
      // 3001 * 7 / 500 = 42 s, and 500 * 42 / 3001 = 6: the thumb settles lower.
      {"end scroll after a drag", State(3001, 42, 7), ScrollCode::EndScroll, 0, 42, 6},
      {"other code", State(3000, 20, 3), ScrollCode::Other, 0, 18, 3},
      {"drag to the middle of a day", State(86399, 0, 0, 10), ScrollCode::ThumbPosition, 250, 43199, 250},
      {"end scroll after it", State(86399, 43199, 250, 10), ScrollCode::EndScroll, 0, 43199, 249},
  };
  for (const Case& c : cases) {
    // Each case starts from its own state, so no case depends on an earlier one.
    const ScrollResult r = Scroll(c.state, c.code, c.position);
    EXPECT_EQ(r.viewStart - kS, c.viewOffset) << c.what;
    EXPECT_EQ(r.thumb, c.thumb) << c.what;
  }
}

TEST(Scroll, LogsLongerThan49DaysConvertWithoutOverflow) {
  // 60 days: (E - S) * 500 no longer fits in 32 bits.
  const int64_t length = int64_t{60} * 86400;
  EXPECT_EQ(Scroll(State(length, 0, 0), ScrollCode::ThumbTrack, 500).viewStart, kS + length);
  EXPECT_EQ(Scroll(State(length, 0, 0), ScrollCode::ThumbTrack, 250).viewStart, kS + length / 2);
  // An edge halfway along a 60-day log gives thumb 250 only if length / 2 * 500 / length is
  // computed without overflow.
  EXPECT_EQ(Scroll(State(length, length / 2, 250), ScrollCode::EndScroll, 0).thumb, 250);
}

TEST(Scroll, ALogRunningBackwardsStaysBetweenItsEnds) {
  // The last reading before the start: E < S.
  ScrollState s = State(-3000, 0, 0);
  // With length -3000, a line right past the end clamps to end and sets the thumb to 500.
  const ScrollResult right = Scroll(s, ScrollCode::LineRight, 0);
  EXPECT_EQ(right.viewStart, s.end);
  EXPECT_EQ(right.thumb, 500);
  s.viewStart = s.end;
  // From the end, a line left clamps back to start rather than going past it.
  EXPECT_EQ(Scroll(s, ScrollCode::LineLeft, 0).viewStart, s.start);
}

namespace {

// Joins a gtest fixture with DocView, which provides the doc and view members used below; DocView
// is built with the argument "UTC".
struct ViewScroll : ::testing::Test, testing_support::DocView {
  ViewScroll() : DocView("UTC") {}
};

}  // namespace

TEST_F(ViewScroll, IgnoredWithoutDataAndWhenTheLogEndsInItsFirstSecond) {
  // With no readings, OnHScroll returns false and the edge stays at 0.
  EXPECT_FALSE(view.OnHScroll(ScrollCode::LineRight, 0, 0));
  EXPECT_FALSE(view.OnHScroll(ScrollCode::ThumbTrack, 300, 0));
  EXPECT_EQ(view.mViewStart, 0);

  // Two readings 0.7 s apart, so the log ends within its first second.
  testing_support::FillDoc(doc, {{0.0, 1000.0}, {0.7, 1001.0}});
  // Makes the view take the filled document, as after a successful open.
  view.AfterOpenDialog(true);
  // The span rounds to zero seconds, so even RightEdge returns false and leaves the edge at the
  // start.
  EXPECT_FALSE(view.OnHScroll(ScrollCode::RightEdge, 0, 0));
  EXPECT_EQ(view.mViewStart, doc.GetStartTime());
}
