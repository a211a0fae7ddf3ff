#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/display/calendar_cache.h"
#include "viewer/display/series_times.h"

using platform::CalendarTime;
using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ScopedTimeZone;

namespace {

// Every 7 s for four hours from `from`: the cache gives what the conversion gives.
void ExpectSameAsConversion(const SystemTime& from) {
  display::CalendarCache cache;
  const CalendarTime t0 = platform::ToCalendarTime(from);
  for (CalendarTime t = t0; t < t0 + 4 * 3600; t += 7) {
    SystemTime fields;
    ASSERT_TRUE(platform::BreakDownLocal(t, fields));
    fields.wMilliseconds = static_cast<uint16_t>(t % 1000);
    ASSERT_EQ(cache.Convert(fields), platform::ToCalendarTime(fields))
        << fields.wYear << "-" << fields.wMonth << "-" << fields.wDay << " " << fields.wHour
        << ":" << fields.wMinute << ":" << fields.wSecond;
  }
}

}  // namespace

TEST(CalendarCache, AgreesWithTheConversionAcrossOffsetChanges) {
  {
    ScopedTimeZone tz("Europe/Prague");
    ExpectSameAsConversion(MakeSystemTime(2006, 3, 26, 0, 30, 0));   // clocks go forward
    ExpectSameAsConversion(MakeSystemTime(2006, 10, 29, 0, 30, 0));  // clocks go back
  }
  {
    ScopedTimeZone tz("Australia/Lord_Howe");  // half-hour changes
    ExpectSameAsConversion(MakeSystemTime(2006, 10, 29, 0, 30, 0));
    ExpectSameAsConversion(MakeSystemTime(2007, 3, 25, 0, 30, 0));
  }
  {
    ScopedTimeZone tz("Africa/Monrovia");  // an offset of -0:44:30 until 1972
    ExpectSameAsConversion(MakeSystemTime(1972, 1, 6, 22, 0, 0));
  }
}

TEST(CalendarCache, UnusualFieldsAndFailuresAreTheConversionsOwn) {
  ScopedTimeZone tz("Europe/Prague");
  display::CalendarCache cache;
  const SystemTime cases[] = {
      MakeSystemTime(2006, 2, 30, 12, 0, 0),   // normalised to 2 March
      MakeSystemTime(2006, 3, 5, 24, 0, 0),    // hour 24
      MakeSystemTime(2006, 3, 5, 14, 7, 60),   // second 60
      MakeSystemTime(2006, 13, 1, 0, 0, 0),    // month 13
      MakeSystemTime(2006, 3, 26, 2, 30, 0),   // inside the skipped hour
      MakeSystemTime(2006, 3, 5, 14, 7, 9),
  };
  for (const SystemTime& t : cases) EXPECT_EQ(cache.Convert(t), platform::ToCalendarTime(t));
  EXPECT_EQ(cache.Convert(MakeSystemTime(1899, 1, 1, 0, 0, 0)), 0);
  EXPECT_EQ(cache.Convert(SystemTime{0, 0, 0, 0, 65535, 65535, 65535, 0}), 0);
  EXPECT_THROW(cache.Convert(MakeSystemTime(1950, 1, 1, 0, 0, 0)), std::invalid_argument);
  EXPECT_THROW(cache.Convert(MakeSystemTime(3001, 1, 1, 0, 0, 0)), std::invalid_argument);
  // A failure remembers nothing: the same minute converts afterwards.
  EXPECT_EQ(cache.Convert(MakeSystemTime(2006, 3, 5, 14, 7, 30)),
            platform::ToCalendarTime(MakeSystemTime(2006, 3, 5, 14, 7, 30)));
}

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
