#include "viewer/data/solvanta_doc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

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
  // Readings without their times are a fault of the caller, not a crash.
  doc.m_readings.push_back(doc.m_readings.back());
  EXPECT_THROW(doc.GetEndTime(), std::logic_error);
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
