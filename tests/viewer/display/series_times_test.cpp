#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/display/series_times.h"

using platform::CalendarTime;
using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ScopedTimeZone;

TEST(SeriesTimes, ConvertsOncePerSeriesAndNoticesANewOne) {
  ScopedTimeZone tz("UTC");
  CSolvantaDoc doc;
  testing_support::FillDoc(doc, {{0.0, 1.0}, {10.5, 2.0}, {20.0, 3.0}});
  display::SeriesTimes times;
  times.Update(doc.m_readings);
  const CalendarTime s = doc.GetStartTime();
  EXPECT_EQ(times.At(1), s + 10);

  // Replaced in place with the same length: noticed by its readings.
  testing_support::FillDoc(doc, {{100.0, 1.0}, {110.0, 2.0}, {120.0, 3.0}});
  times.Update(doc.m_readings);
  EXPECT_EQ(times.At(0), s + 100);

  // After Invalidate the times are converted again whatever the series looks like.
  doc.m_readings[1] = testing_support::ReadingAt(115.0, 2.0);
  times.Invalidate();
  times.Update(doc.m_readings);
  EXPECT_EQ(times.At(1), s + 115);
}

TEST(SeriesTimes, ARejectedReadingFailsOnlyWhereItIsUsed) {
  ScopedTimeZone tz("UTC");
  CSolvantaDoc doc;
  testing_support::FillDoc(doc, {{0.0, 1.0}, {10.0, 2.0}, {20.0, 3.0}});
  doc.m_readings[1].time = MakeSystemTime(1950, 1, 1, 0, 0, 0);
  display::SeriesTimes times;
  times.Update(doc.m_readings);
  EXPECT_EQ(times.At(0), doc.GetStartTime());
  EXPECT_THROW(times.At(1), std::invalid_argument);
}

TEST(EdgeSearch, FindsTheFirstReadingAtOrAfterTheTarget) {
  ScopedTimeZone tz("UTC");
  CSolvantaDoc doc;
  testing_support::FillDoc(doc, {{10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}});
  display::SeriesTimes times;
  times.Update(doc.m_readings);
  const CalendarTime s = doc.GetStartTime();
  struct Case {
    CalendarTime target;
    size_t lo0;
    size_t result;
  };
  const Case cases[] = {
      {s + 25, 0, 2}, {s + 30, 0, 2}, {s + 31, 0, 3},
      {s + 5, 0, 1},   // every reading later: 1, so reading 0 is left out
      {s + 60, 0, 4},  // every reading earlier: the last index
      {s + 60, 4, 4},  // lo0 at the end: one round
      {s + 45, 2, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(times.EdgeSearch(c.target, c.lo0), c.result) << c.target - s << " " << c.lo0;
  }

  testing_support::FillDoc(doc, {{10, 0}});
  times.Update(doc.m_readings);
  EXPECT_EQ(times.EdgeSearch(s, 0), 0u);
  EXPECT_EQ(times.EdgeSearch(s + 100, 0), 0u);

  // Out of order: still ends.
  testing_support::FillDoc(doc, {{50, 0}, {10, 0}, {40, 0}, {0, 0}, {30, 0}, {20, 0}});
  times.Update(doc.m_readings);
  EXPECT_LT(times.EdgeSearch(s + 25, 0), 6u);
}
