// What the writers put in a data file, read back by the parsers the viewer
// uses: the period start, each reading's date-time and its temperature.
#include <gtest/gtest.h>

#include <string>

#include "logformat/data_line.h"
#include "logformat/header_line.h"
#include "logformat/logformat.h"
#include "logformat/reading_time.h"
#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"

namespace {

using platform::MakeSystemTime;
using platform::SystemTime;

TEST(LogFormatRoundTrip, HeaderLineGivesBackThePeriodStart) {
  struct Case {
    SystemTime written;
    SystemTime read;
  };
  const Case cases[] = {
      {MakeSystemTime(2006, 3, 7, 9, 5, 0), MakeSystemTime(2006, 3, 7, 9, 5, 0)},
      {MakeSystemTime(2006, 12, 31, 23, 59, 59), MakeSystemTime(2006, 12, 31, 23, 59, 59)},
      {MakeSystemTime(1970, 1, 1, 0, 0, 0), MakeSystemTime(1970, 1, 1, 0, 0, 0)},
      {MakeSystemTime(3000, 12, 31, 23, 59, 59), MakeSystemTime(3000, 12, 31, 23, 59, 59)},
      {MakeSystemTime(0, 0, 0, 0, 0, 0), MakeSystemTime(0, 0, 0, 0, 0, 0)},
      {MakeSystemTime(65535, 65535, 65535, 65535, 65535, 65535),
       MakeSystemTime(65535, 65535, 65535, 65535, 65535, 65535)},
      // The line holds whole seconds and no day of the week.
      {[] {
         SystemTime t = MakeSystemTime(2006, 3, 5, 14, 7, 9, 999);
         t.wDayOfWeek = 0;
         return t;
       }(),
       MakeSystemTime(2006, 3, 5, 14, 7, 9)},
      {[] {
         SystemTime t = MakeSystemTime(2006, 3, 5, 14, 7, 9);
         t.wDayOfWeek = 3;
         return t;
       }(),
       MakeSystemTime(2006, 3, 5, 14, 7, 9)},
  };
  for (const Case& c : cases) {
    const std::string line = logformat::HeaderLine(c.written);
    EXPECT_EQ(logformat::ParseHeaderLine(line), c.read) << '"' << line << '"';
    // The loader trims the front of the line; a writer's line has nothing there.
    EXPECT_EQ(logformat::TrimLeadingBlanks(line), line);
  }
}

// A reading seconds + milliseconds after its period start, written as its
// file's header and one data line, then read the way the loader reads them.
TEST(LogFormatRoundTrip, DataLineGivesBackTheReading) {
  testing_support::ScopedTimeZone zone("Europe/Prague");
  struct Case {
    const char* name;
    SystemTime periodStart;
    int seconds;  // after the period start, in real time
    uint16_t milliseconds;
    double temperature;
    const char* line;  // as written
    SystemTime read;
    double readTemperature;
  };
  const Case cases[] = {
      {"plain", MakeSystemTime(2006, 3, 5, 14, 7, 9), 0, 250, 883.5, "0.25 883.5",
       MakeSystemTime(2006, 3, 5, 14, 7, 9, 250), 883.5},
      {"at the start", MakeSystemTime(2006, 3, 5, 14, 7, 9), 0, 0, 0.0, "0 0",
       MakeSystemTime(2006, 3, 5, 14, 7, 9), 0.0},
      {"before the start", MakeSystemTime(2006, 3, 5, 14, 7, 9), -1, 500, -273.2, "-0.5 -273.2",
       MakeSystemTime(2006, 3, 5, 14, 7, 8, 500), -273.2},
      {"one ms before", MakeSystemTime(2006, 3, 5, 14, 7, 9), -1, 999, -0.1, "-0.001 -0.1",
       MakeSystemTime(2006, 3, 5, 14, 7, 8, 999), -0.1},
      {"end of ten minutes", MakeSystemTime(2006, 3, 5, 14, 7, 9), 599, 999, 6280.3, "599.999 6280.3",
       MakeSystemTime(2006, 3, 5, 14, 17, 8, 999), 6280.3},
      // The fraction is truncated: 10.1 has no exact binary form and reads as
      // 10.0999..., one millisecond early.
      {"inexact fraction", MakeSystemTime(2006, 3, 5, 14, 7, 9), 10, 100, 1234.5, "10.1 1234.5",
       MakeSystemTime(2006, 3, 5, 14, 7, 19, 99), 1234.5},
      // Six significant digits: the temperature comes back rounded.
      {"rounded temperature", MakeSystemTime(2006, 3, 5, 14, 7, 9), 1, 0, 1234.567, "1 1234.57",
       MakeSystemTime(2006, 3, 5, 14, 7, 10), 1234.57},
      {"three-digit exponent", MakeSystemTime(2006, 3, 5, 14, 7, 9), 1500000, 0, 883.0, "1.5e+006 883",
       MakeSystemTime(2006, 3, 22, 22, 47, 9), 883.0},
      // 2:00 -> 3:00 on 26 March 2006: an hour of real time spans two on the clock.
      {"spring change", MakeSystemTime(2006, 3, 26, 1, 30, 0), 3600, 0, 883.0, "3600 883",
       MakeSystemTime(2006, 3, 26, 3, 30, 0), 883.0},
      // 3:00 -> 2:00 on 29 October 2006: the clock shows 2:30 twice.
      {"autumn change, first 2:30", MakeSystemTime(2006, 10, 29, 1, 30, 0), 3600, 750, 883.0, "3600.75 883",
       MakeSystemTime(2006, 10, 29, 2, 30, 0, 750), 883.0},
      {"autumn change, second 2:30", MakeSystemTime(2006, 10, 29, 1, 30, 0), 7200, 750, 883.0, "7200.75 883",
       MakeSystemTime(2006, 10, 29, 2, 30, 0, 750), 883.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::CalendarTime start = platform::ToCalendarTime(c.periodStart);
    const std::string line =
        logformat::ReadingLine(logformat::Offset(start, start + c.seconds, c.milliseconds), c.temperature);
    EXPECT_EQ(line, c.line);

    const auto header = logformat::ParseHeaderLine(logformat::HeaderLine(c.periodStart));
    ASSERT_TRUE(header);
    logformat::BreakDownCache cache;
    platform::CalendarTime placed = 0;
    const Reading reading = logformat::ParseDataLine(line, platform::ToCalendarTime(*header), cache, &placed);
    EXPECT_EQ(reading.time, c.read);
    EXPECT_EQ(reading.temperature, c.readTemperature);
    // The calendar second it was placed at is the one written, also where the
    // date-time alone is ambiguous.
    EXPECT_EQ(placed, start + c.seconds);
  }
}

}  // namespace
