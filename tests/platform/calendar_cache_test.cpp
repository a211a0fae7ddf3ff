/*
 * Checks that CalendarCache::Convert returns exactly what ToCalendarTime returns for local times
 * in one process time zone. One test walks four-hour spans around offset changes, and the other
 * feeds odd fields, out-of-range years and throwing inputs. Each test builds its own cache, so no
 * cached state passes between cases.
 */
#include "platform/calendar_cache.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"

using platform::CalendarTime;
using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ScopedTimeZone;

namespace {

// Every 7 s for four hours from `from`: the cache gives what the conversion gives.
void ExpectSameAsConversion(const SystemTime& from) {
  // A fresh cache per span, so each walk starts with nothing remembered and builds its own hits as
  // it goes.
  platform::CalendarCache cache;
  const CalendarTime t0 = platform::ToCalendarTime(from);
  // The 7 s step is not a divisor of 60, so the samples fall on every second of the minute in
  // turn. Four hours (14400 s) from 0:30 local take the walk across the change hour.
  for (CalendarTime t = t0; t < t0 + 4 * 3600; t += 7) {
    SystemTime fields;
    // The fields come from the epoch value, so during a repeated hour both local readings of one
    // wall time are produced.
    ASSERT_TRUE(platform::BreakDownLocal(t, fields));
    // Varies the milliseconds, which the conversion ignores, so the cache must ignore them too;
    // for example t = 1141564029 gives 29 ms.
    fields.wMilliseconds = static_cast<uint16_t>(t % 1000);
    ASSERT_EQ(cache.Convert(fields), platform::ToCalendarTime(fields))
        << fields.wYear << "-" << fields.wMonth << "-" << fields.wDay << " " << fields.wHour << ":"
        << fields.wMinute << ":" << fields.wSecond;
  }
}

}  // namespace

TEST(CalendarCache, AgreesWithTheConversionAcrossOffsetChanges) {
  {
    ScopedTimeZone tz("Europe/Prague");
    // The start times are local 0:30 on the two change days, chosen so the walk passes through the
    // change.
    ExpectSameAsConversion(MakeSystemTime(2006, 3, 26, 0, 30, 0));   // clocks go forward
    ExpectSameAsConversion(MakeSystemTime(2006, 10, 29, 0, 30, 0));  // clocks go back
  }
  {
    ScopedTimeZone tz("Australia/Lord_Howe");  // half-hour changes
    ExpectSameAsConversion(MakeSystemTime(2006, 10, 29, 0, 30, 0));
    ExpectSameAsConversion(MakeSystemTime(2007, 3, 25, 0, 30, 0));
  }
  {
    // An offset of -0:44:30 puts local minute starts half a minute away from UTC ones, so any
    // per-minute reuse must still agree.
    ScopedTimeZone tz("Africa/Monrovia");  // an offset of -0:44:30 until 1972
    ExpectSameAsConversion(MakeSystemTime(1972, 1, 6, 22, 0, 0));
  }
}

// For inputs the cache does not normally meet, the cache must produce the conversion's own result
// or exception.
TEST(CalendarCache, UnusualFieldsAndFailuresAreTheConversionsOwn) {
  ScopedTimeZone tz("Europe/Prague");
  platform::CalendarCache cache;
  const SystemTime cases[] = {
      MakeSystemTime(2006, 2, 30, 12, 0, 0),  // normalised to 2 March
      MakeSystemTime(2006, 3, 5, 24, 0, 0),   // hour 24
      MakeSystemTime(2006, 3, 5, 14, 7, 60),  // second 60
      MakeSystemTime(2006, 13, 1, 0, 0, 0),   // month 13
      MakeSystemTime(2006, 3, 26, 2, 30, 0),  // inside the skipped hour
      MakeSystemTime(2006, 3, 5, 14, 7, 9),
  };
  // Several cases share the minute 2006-03-05 14:07, so later ones can be answered from what
  // earlier ones left behind.
  for (const SystemTime& t : cases) EXPECT_EQ(cache.Convert(t), platform::ToCalendarTime(t));
  // Years below 1900 give 0 rather than throwing.
  EXPECT_EQ(cache.Convert(MakeSystemTime(1899, 1, 1, 0, 0, 0)), 0);
  // Hour, minute and second of 65535 are never looked at once the year is below 1900: the result
  // is still 0.
  EXPECT_EQ(cache.Convert(SystemTime{0, 0, 0, 0, 65535, 65535, 65535, 0}), 0);
  // Years from 1900 to 1969 and above 3000 throw, and the cache passes the exception through.
  EXPECT_THROW(cache.Convert(MakeSystemTime(1950, 1, 1, 0, 0, 0)), std::invalid_argument);
  EXPECT_THROW(cache.Convert(MakeSystemTime(3001, 1, 1, 0, 0, 0)), std::invalid_argument);
  // A failure remembers nothing: the same minute converts afterwards.
  EXPECT_EQ(cache.Convert(MakeSystemTime(2006, 3, 5, 14, 7, 30)),
            platform::ToCalendarTime(MakeSystemTime(2006, 3, 5, 14, 7, 30)));
}
