#include "viewer/core/data/solvanta_doc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tests/support/scoped_env.h"

namespace {

using platform::MakeSystemTime;

TEST(SolvantaDoc, EmptySeriesThrowsNoData) {
  CSolvantaDoc doc;
  doc.m_startTime = MakeSystemTime(2006, 3, 5, 14, 7, 9);  // a start alone is not data
  for (auto get : {&CSolvantaDoc::GetStartTime, &CSolvantaDoc::GetEndTime}) {
    try {
      (doc.*get)();
      ADD_FAILURE() << "no exception";
    } catch (const char* text) {
      EXPECT_STREQ(text, "No data!");
    }
  }
}

TEST(SolvantaDoc, StartFromHeaderEndFromTheLatestPlacedReading) {
  testing_support::ScopedTimeZone zone("Europe/Prague");
  CSolvantaDoc doc;
  doc.m_startTime = MakeSystemTime(2006, 3, 5, 14, 7, 9);
  // 14:07:09 CET is 13:07:09 UTC.
  const platform::CalendarTime s = 1141564029;
  doc.Append({MakeSystemTime(2006, 3, 5, 15, 0, 0), 1.0}, s + 3171);
  doc.Append({MakeSystemTime(2006, 3, 5, 14, 7, 10, 500), 2.0}, s + 1);
  EXPECT_EQ(doc.GetStartTime(), s);
  // The latest, so that a clock set back near the end hides nothing.
  EXPECT_EQ(doc.GetEndTime(), s + 3171);
  // A single reading before the start is allowed.
  doc.ClearSeries();
  doc.Append({MakeSystemTime(2006, 3, 5, 14, 7, 8, 999), 2.0}, s - 1);
  EXPECT_EQ(doc.GetEndTime(), s - 1);
}

TEST(SolvantaDoc, KeepsEachReadingAsTheLoaderWorkedItOut) {
  // The document keeps a calendar time and a temperature per reading and
  // works the date-time out again: it must be the loader's to the field,
  // placed or not, also in the hour that repeats when the clocks go back.
  testing_support::ScopedTimeZone zone("Europe/Prague");
  const platform::CalendarTime s = 1141564029;  // 5.3.2006 14:07:09 CET
  // 29.10.2006 02:00 CEST, an hour before the clocks go back to 02:00 CET.
  const platform::CalendarTime fallBack = 1162080000;
  struct Case {
    platform::CalendarTime base;
    double offset;
  };
  const Case cases[] = {
      {s, 0.0},
      {s, 10.1},            // 99 ms: truncated, as read
      {s, 59.9995},         // 999 ms
      {s, -1e-18},          // a fraction that rounds to 1: still 999 ms
      {fallBack, 1800.5},   // 02:30:00.500 CEST
      {fallBack, 5400.25},  // 02:30:00.250 CET, the same fields an hour later
      {0, 0.0},             // the calendar's first second
      {platform::kLastCalendarTime, 0.75},
      {platform::kLastCalendarTime, 1.75},  // past its last: the failed date-time
      {0, -0.5},                            // before its first
      {s, std::nan("")},                    // milliseconds 0
      {s, INFINITY},
      {s, 1e300},          // whole seconds beyond 64 bits
      {INT64_MAX, 1.125},  // the sum beyond 64 bits
  };
  CSolvantaDoc doc;
  // The loader's way: placed in the calendar, never broken down.
  CSolvantaDoc loaded;
  std::vector<Reading> expected;
  std::vector<platform::CalendarTime> placed;
  for (const Case& c : cases) {
    platform::CalendarTime at;
    const Reading r{logformat::ReadingTime(c.base, c.offset, nullptr, &at),
                    static_cast<double>(expected.size())};
    doc.Append(r, at);
    loaded.Append(logformat::PlaceReading(c.base, c.offset), r.temperature);
    expected.push_back(r);
    placed.push_back(at);
  }
  ASSERT_EQ(doc.ReadingCount(), expected.size());
  ASSERT_EQ(loaded.ReadingCount(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(loaded.Series()[i].calendarMs, doc.Series()[i].calendarMs) << i;
    EXPECT_EQ(loaded.Series()[i].temperature, doc.Series()[i].temperature) << i;
  }
  logformat::BreakDownCache cache;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doc.ReadingAt(i), expected[i]);
    EXPECT_EQ(doc.LocalTimeAt(i, cache), expected[i].time);
    EXPECT_EQ(doc.CalendarAt(i), placed[i]);
    EXPECT_EQ(doc.CalendarMsAt(i), placed[i] == CSolvantaDoc::kUnplaced
                                       ? CSolvantaDoc::kUnplacedMs
                                       : placed[i] * 1000 + expected[i].time.wMilliseconds);
  }
  // The cases reach both kinds, and both repeated local times are placed apart.
  EXPECT_EQ(expected[8].time, logformat::FailedReadingTime(750));
  EXPECT_EQ(expected[10].time, logformat::FailedReadingTime(0));
  EXPECT_EQ(expected[4].time, platform::MakeSystemTime(2006, 10, 29, 2, 30, 0, 500));
  EXPECT_EQ(expected[5].time, platform::MakeSystemTime(2006, 10, 29, 2, 30, 0, 250));
  EXPECT_EQ(doc.CalendarAt(5) - doc.CalendarAt(4), 3600);
  // The latest placed reading ends the series; unplaced ones count for nothing.
  EXPECT_EQ(doc.GetEndTime(), platform::kLastCalendarTime);
}

TEST(SolvantaDoc, CalendarLimitsOfStartAndEnd) {
  testing_support::ScopedTimeZone zone("Europe/Prague");
  CSolvantaDoc doc;
  doc.Append({MakeSystemTime(0, 0, 0, 65535, 65535, 65535), 1.0}, CSolvantaDoc::kUnplaced);
  doc.m_startTime = MakeSystemTime(0, 1, 1, 0, 0, 0);
  EXPECT_EQ(doc.GetStartTime(), 0);
  EXPECT_EQ(doc.GetEndTime(), 0);  // no reading placed: the start
  doc.m_startTime = MakeSystemTime(1969, 12, 31, 0, 0, 0);
  EXPECT_THROW(doc.GetStartTime(), std::invalid_argument);
  EXPECT_THROW(doc.GetEndTime(), std::invalid_argument);
}

}  // namespace
