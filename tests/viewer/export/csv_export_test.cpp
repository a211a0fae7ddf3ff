/*
 * Checks the CSV text that WriteCsv makes from a log: a header, then one line per reading with its
 * local or ISO time, the temperature and, when asked for, the seconds since the log's start. The
 * fixture fills a four-reading log in a fixed time zone, and the Csv helper writes it and returns
 * the text. Spans pick readings by index or by calendar milliseconds. Readings the calendar could
 * not place get empty time fields. Every case is also checked byte for byte against
 * printf-formatted fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "tests/viewer/export/printf_fields.h"
#include "viewer/core/export/csv_export.h"

namespace {

using viewer_export::CsvOptions;
using viewer_export::WriteCsv;

struct CsvExportTest : ::testing::Test {
  CsvExportTest() {
    // 14:07:09.000 1000, 14:07:10.500 1010, 14:07:12.250 1020, 14:07:15.000 1030
    testing_support::FillDoc(doc, {{0, 1000}, {1.5, 1010}, {3.25, 1020}, {6, 1030}});
  }
  // Fails the test, without stopping it, when WriteCsv reports an error, and returns whatever text
  // reached the stream.
  std::string Csv(const CsvOptions& options) {
    std::ostringstream out;
    EXPECT_TRUE(WriteCsv(doc, options, out));
    return out.str();
  }
  // The log's first moment in calendar milliseconds, the unit of the span's time bounds.
  int64_t StartMillis() const { return platform::ToCalendarTime(testing_support::kLogStart) * 1000; }

  // A fixed zone makes local times and offsets the same on every machine; Prague is +01:00 in
  // March and +02:00 in summer time.
  testing_support::ScopedTimeZone tz{"Europe/Prague"};
  CSolvantaDoc doc;
};

TEST_F(CsvExportTest, WholeLogByDefault) {
  EXPECT_EQ(Csv({}),
            "time,temperature\n"
            "2006-03-05 14:07:09.000,1000\n"
            "2006-03-05 14:07:10.500,1010\n"
            "2006-03-05 14:07:12.250,1020\n"
            "2006-03-05 14:07:15.000,1030\n");
  // With no readings, only the header line is left.
  doc.ClearSeries();
  EXPECT_EQ(Csv({}), "time,temperature\n");
}

// A span by index or by calendar time, its bounds included; the time bounds
// count the milliseconds.
TEST_F(CsvExportTest, SpanByIndexOrByTime) {
  CsvOptions byIndex;
  // With four readings, first 1 and last 3 give the lines at 10.500 and 12.250.
  byIndex.span.first = 1;
  byIndex.span.last = 3;
  EXPECT_EQ(Csv(byIndex), "time,temperature\n2006-03-05 14:07:10.500,1010\n2006-03-05 14:07:12.250,1020\n");
  byIndex.span.first = 3;
  byIndex.span.last = 99;
  EXPECT_EQ(Csv(byIndex), "time,temperature\n2006-03-05 14:07:15.000,1030\n");
  // A first index past the last reading gives the header alone, with no error.
  byIndex.span.first = 7;
  EXPECT_EQ(Csv(byIndex), "time,temperature\n");

  CsvOptions byTime;
  byTime.span.fromMillis = StartMillis() + 1500;
  // From +1500 takes the reading at exactly 1.500 s; to +3249 stops one millisecond short of the
  // reading at 3.250 s.
  byTime.span.toMillis = StartMillis() + 3249;
  EXPECT_EQ(Csv(byTime), "time,temperature\n2006-03-05 14:07:10.500,1010\n");
  // With no end bound, the span runs to the end of the log.
  byTime.span.toMillis.reset();
  byTime.span.fromMillis = StartMillis() + 3250;
  EXPECT_EQ(Csv(byTime), "time,temperature\n2006-03-05 14:07:12.250,1020\n2006-03-05 14:07:15.000,1030\n");
}

// A reading the calendar could not place has no time to be inside a span.
TEST_F(CsvExportTest, UnplacedReadingIsOutsideEveryTimeSpan) {
  Reading failed{};
  // The time fields are set out of range, and the reading is appended as kUnplaced, so it has no
  // calendar moment.
  failed.time.wHour = failed.time.wMinute = failed.time.wSecond = 65535;
  failed.temperature = 5;
  doc.Append(failed, CSolvantaDoc::kUnplaced);
  CsvOptions byTime;
  // Even a span that starts at calendar zero must leave out the reading with temperature 5.
  byTime.span.fromMillis = 0;
  EXPECT_EQ(Csv(byTime).find(",5\n"), std::string::npos);
}

// The hour the clocks go back, twice: the offset tells the two apart.
TEST_F(CsvExportTest, IsoTimesAcrossTheRepeatedHourAndElapsedSeconds) {
  // On this date in Prague the clocks go back from 03:00 to 02:00. So the reading at 1800 s is
  // 02:00 +01:00, and the one at 3600.25 s repeats 02:30 one hour after the first.
  const platform::SystemTime start = platform::MakeSystemTime(2006, 10, 29, 2, 30, 0);
  testing_support::FillDoc(doc, {{0, 900}, {1.5, 901}, {1800, 950}, {3600.25, 1000}, {5400, 1010}}, start);
  CsvOptions options;
  options.isoTimes = true;
  options.elapsed = true;
  EXPECT_EQ(Csv(options),
            "time,temperature,elapsed\n"
            "2006-10-29T02:30:00.000+02:00,900,0.000\n"
            "2006-10-29T02:30:01.500+02:00,901,1.500\n"
            "2006-10-29T02:00:00.000+01:00,950,1800.000\n"
            "2006-10-29T02:30:00.250+01:00,1000,3600.250\n"
            "2006-10-29T03:00:00.000+01:00,1010,5400.000\n");
  options.isoTimes = false;
  // The elapsed column still counts from the log's start: the fourth reading shows 3600.250, not
  // zero.
  options.span.first = 3;
  EXPECT_EQ(Csv(options),
            "time,temperature,elapsed\n"
            "2006-10-29 02:30:00.250,1000,3600.250\n"
            "2006-10-29 03:00:00.000,1010,5400.000\n");
}

// A reading the calendar could not place has no time to write, in either
// notation, and no elapsed seconds: its fields are empty, never a made-up date.
TEST_F(CsvExportTest, UnplacedReadingHasEmptyTimeFields) {
  Reading failed{};
  failed.time.wHour = failed.time.wMinute = failed.time.wSecond = 65535;
  failed.temperature = 5;
  // Appended after the four readings, this reading has index 4, so first 3 keeps the last placed
  // reading and this one.
  doc.Append(failed, CSolvantaDoc::kUnplaced);
  struct Case {
    bool iso, elapsed;
    const char* expected;
  };
  const Case cases[] = {
      {false, false, "time,temperature\n2006-03-05 14:07:15.000,1030\n,5\n"},
      {true, false, "time,temperature\n2006-03-05T14:07:15.000+01:00,1030\n,5\n"},
      {false, true, "time,temperature,elapsed\n2006-03-05 14:07:15.000,1030,6.000\n,5,\n"},
      {true, true, "time,temperature,elapsed\n2006-03-05T14:07:15.000+01:00,1030,6.000\n,5,\n"},
  };
  for (const Case& c : cases) {
    CsvOptions options;
    options.isoTimes = c.iso;
    options.elapsed = c.elapsed;
    options.span.first = 3;
    EXPECT_EQ(Csv(options), c.expected) << "iso " << c.iso << " elapsed " << c.elapsed;
  }
}

// The whole text against the fields as printf writes them: several readings
// a second, both clock changes, steps back in time, readings before the
// log's start (negative elapsed seconds), numbers at the edges of rounding,
// and readings the calendar could not place.
TEST_F(CsvExportTest, SameBytesAsPrintfFields) {
  // The eight temperatures repeat over the 24 offsets. They cover a half to round, a sum with
  // binary error, tiny and huge values and NaN.
  const double temperatures[] = {1042.7, -0.5, 9999999999.5, 0.1 + 0.2, 1e-5, 99999.999995, 299.917, NAN};
  const double offsets[] = {-1.5, -0.001,   0,        0.001,    0.5,    0.999,   1,       1.001,
                            1800, 1800.25,  3599.999, 3600,     3600.5, 3601,    0.25,    5399.999,
                            5400, 5400.001, 5400.5,   7199.999, 7200,   7200.75, -3600.5, 9000};
  // One start lies before the autumn change and one before the spring change, so both clock steps
  // fall inside the offsets.
  for (const auto& start :
       {platform::MakeSystemTime(2006, 10, 29, 1, 30, 0), platform::MakeSystemTime(2006, 3, 26, 1, 30, 0)}) {
    std::vector<std::pair<double, double>> readings;
    for (size_t i = 0; i < std::size(offsets); ++i) {
      readings.push_back({offsets[i], temperatures[i % std::size(temperatures)]});
    }
    testing_support::FillDoc(doc, readings, start);
    for (const uint16_t ms : {0, 999, 500}) {
      Reading failed{};
      failed.time.wMilliseconds = ms;
      failed.temperature = 1e-5;
      doc.Append(failed, CSolvantaDoc::kUnplaced);
      // Each unplaced reading is followed by a placed reading at the start plus 2 s, so the log
      // also steps back in time after its later readings.
      doc.Append(testing_support::ReadingAt(2, 901, start), platform::ToCalendarTime(start) + 2);
    }
    const int64_t startMs = platform::ToCalendarTime(start) * 1000;
    for (const bool iso : {false, true}) {
      for (const bool elapsed : {false, true}) {
        std::string expected = elapsed ? "time,temperature,elapsed\n" : "time,temperature\n";
        for (size_t i = 0; i < doc.ReadingCount(); ++i) {
          // The expected text is built from the document's own calendar milliseconds and local
          // times, so only the writer's formatting and field layout are compared.
          const int64_t ms = doc.CalendarMsAt(i);
          const bool placed = ms != CSolvantaDoc::kUnplacedMs;
          if (placed) {
            expected += iso ? testing_support::PrintfIsoTime(ms)
                            : testing_support::PrintfDateTime(doc.LocalTimeAt(i));
          }
          expected += "," + testing_support::PrintfNumber(doc.TemperatureAt(i));
          // The elapsed seconds are the reading's calendar milliseconds minus the start's;
          // readings before the start give negative values.
          if (elapsed) expected += "," + (placed ? testing_support::PrintfSeconds(ms - startMs) : "");
          expected += "\n";
        }
        CsvOptions options;
        options.isoTimes = iso;
        options.elapsed = elapsed;
        EXPECT_EQ(Csv(options), expected) << "iso " << iso << " elapsed " << elapsed;
      }
    }
  }
}

TEST_F(CsvExportTest, FailedStreamIsReported) {
  std::ostringstream out;
  // The stream is already failed before anything is written, so even the header write fails.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(WriteCsv(doc, {}, out));
}

}  // namespace
