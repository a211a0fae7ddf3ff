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

TEST(SolvantaDoc, StartFromHeaderEndFromLastReadingInWholeSeconds) {
  testing_support::ScopedTimeZone zone("Europe/Prague");
  CSolvantaDoc doc;
  doc.m_startTime = MakeSystemTime(2006, 3, 5, 14, 7, 9);
  doc.m_readings = {{MakeSystemTime(2006, 3, 5, 15, 0, 0), 1.0},
                    {MakeSystemTime(2006, 3, 5, 14, 7, 10, 500), 2.0}};
  // 14:07:09 CET is 13:07:09 UTC.
  EXPECT_EQ(doc.GetStartTime(), 1141564029);
  EXPECT_EQ(doc.GetEndTime(), 1141564030);  // the last reading, not the latest
  // A single reading before the start is allowed.
  doc.m_readings = {{MakeSystemTime(2006, 3, 5, 14, 7, 8, 999), 2.0}};
  EXPECT_EQ(doc.GetEndTime(), 1141564028);
}

TEST(SolvantaDoc, CalendarLimitsOfStartAndEnd) {
  testing_support::ScopedTimeZone zone("Europe/Prague");
  CSolvantaDoc doc;
  doc.m_readings = {{MakeSystemTime(0, 0, 0, 65535, 65535, 65535), 1.0}};
  doc.m_startTime = MakeSystemTime(0, 1, 1, 0, 0, 0);
  EXPECT_EQ(doc.GetStartTime(), 0);
  EXPECT_EQ(doc.GetEndTime(), 0);  // a reading that could not be placed
  doc.m_startTime = MakeSystemTime(1969, 12, 31, 0, 0, 0);
  EXPECT_THROW(doc.GetStartTime(), std::invalid_argument);
  doc.m_readings.back().time = MakeSystemTime(3001, 1, 1, 0, 0, 0);
  EXPECT_THROW(doc.GetEndTime(), std::invalid_argument);
}

}  // namespace
