// The export's fields are formatted without printf; they must read exactly
// as printf writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/export/printf_fields.h"
#include "viewer/core/export/iso_time.h"
#include "viewer/core/export/second_text.h"
#include "viewer/core/export/text_fields.h"

namespace {

using platform::MakeSystemTime;

TEST(TextFieldsTest, NumbersAsPrintfWritesThem) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The list covers signed zeros and values whose tenth significant digit rounds up to a new power
  // of ten, such as 9999999999.5 printing 1e+10. It also covers both sides of the 1e-4 and 1e10
  // switch to exponent form, a subnormal, the largest and smallest normal doubles, and infinities
  // and NaNs of both signs.
  const double values[] = {0.0,
                           -0.0,
                           1042.7,
                           299.917,
                           -0.5,
                           883.5,
                           (9000 - 2732) * 0.1,
                           (14000 - 2732) * 0.1 + 300.0,
                           0.1 + 0.2,
                           1e-5,
                           1.234567891e-5,
                           0.0001,
                           123456789.05,
                           1234567890.5,
                           9999999999.4,
                           9999999999.5,
                           99999.999995,
                           99999.999985,
                           0.99999999995,
                           12345678901234567890.0,
                           1e300,
                           -1e-300,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           kInf,
                           -kInf,
                           std::nan(""),
                           -std::nan("")};
  for (const double v : values) {
    std::string text;
    viewer_export::AppendNumber(text, v);
    EXPECT_EQ(text, testing_support::PrintfNumber(v)) << v;
  }
}

TEST(TextFieldsTest, PaddedFieldsAsPrintfWritesThem) {
  // Besides ordinary dates, two times put 0 and 65535 in every field, so AppendDateTime must write
  // out-of-range values exactly as printf does, wider than the padding where needed.
  const platform::SystemTime times[] = {
      MakeSystemTime(2006, 3, 5, 14, 7, 9, 0),         MakeSystemTime(1970, 1, 1, 0, 0, 0, 999),
      MakeSystemTime(3000, 12, 31, 23, 59, 59, 5),     MakeSystemTime(987, 1, 2, 3, 4, 5, 67),
      MakeSystemTime(0, 0, 0, 65535, 65535, 65535, 0), MakeSystemTime(65535, 65535, 65535, 0, 0, 0, 65535),
  };
  for (const platform::SystemTime& t : times) {
    for (const bool ms : {true, false}) {
      std::string text;
      viewer_export::AppendDateTime(text, t, ms);
      EXPECT_EQ(text, testing_support::PrintfDateTime(t, ms));
    }
  }
  struct Padded {
    int64_t value;
    int width;
    const char* text;
  };
  // Widths are minimums and the minus sign counts toward them, so -5 at width 4 is -005 while -12
  // at width 2 stays -12; INT64_MIN checks a value whose magnitude int64_t cannot hold.
  const Padded padded[] = {{5, 2, "05"},  {-5, 4, "-005"}, {12345, 2, "12345"},
                           {0, 3, "000"}, {-12, 2, "-12"}, {INT64_MIN, 2, "-9223372036854775808"}};
  for (const Padded& p : padded) {
    std::string text;
    viewer_export::AppendZeroPadded(text, p.value, p.width);
    EXPECT_EQ(text, p.text);
  }
}

// Milliseconds either side of whole seconds, negatives, the ends of the
// calendar and beyond, across the clock changes and in zones whose offset
// has minutes or (long ago) seconds.
TEST(TextFieldsTest, IsoTimesAndSecondsAsPrintfWritesThem) {
  // St_Johns and Kolkata have offsets a half hour off the whole hour, so the minutes of the offset
  // are not zero, while UTC prints +00:00.
  const char* const zones[] = {"Europe/Prague", "America/St_Johns", "Asia/Kolkata", "UTC",
                               "Europe/Amsterdam"};
  // The negative entries straddle whole seconds before 1970, and -86'400'000LL * 365 * 80 - 1 lies
  // eighty 365-day years earlier less a millisecond. The kLastCalendarTime pair sits either side
  // of the calendar's last second, and the largest values may make localtime_r fail.
  std::vector<int64_t> instants = {0,
                                   1,
                                   999,
                                   1000,
                                   1001,
                                   -1,
                                   -999,
                                   -1000,
                                   -1001,
                                   -86'400'000LL * 365 * 80 - 1,
                                   platform::kLastCalendarTime * 1000 + 999,
                                   (platform::kLastCalendarTime + 1) * 1000,
                                   100'000'000'000'000'000LL,
                                   std::numeric_limits<int64_t>::max(),
                                   std::numeric_limits<int64_t>::min()};
  // Around Prague's spring forward at 2:00 and back at 3:00 in 2006, and
  // noon in 1935 (UTC), when Amsterdam was 19 minutes 32 seconds ahead.
  for (const auto& t : {MakeSystemTime(2006, 3, 26, 0, 59, 59), MakeSystemTime(2006, 10, 29, 0, 59, 59),
                        MakeSystemTime(1935, 6, 1, 12, 0, 0)}) {
    std::tm fields{};
    fields.tm_year = t.wYear - 1900;
    fields.tm_mon = t.wMonth - 1;
    fields.tm_mday = t.wDay;
    fields.tm_hour = t.wHour;
    fields.tm_min = t.wMinute;
    fields.tm_sec = t.wSecond;
    // timegm reads the fields as UTC, so the same instants are used in every zone.
    const int64_t at = int64_t{timegm(&fields)} * 1000;
    // Each base gets 0, 999, 1000 and 1999 ms, straddling whole seconds, and an hour later, past
    // the change.
    for (const int64_t d : {0, 999, 1000, 1999, 3'600'000, 3'601'000}) instants.push_back(at + d);
  }
  for (const char* zone : zones) {
    testing_support::ScopedTimeZone tz(zone);
    for (const int64_t ms : instants) {
      std::string iso;
      const bool ok = viewer_export::AppendIsoTime(iso, ms);
      const std::string expected = testing_support::PrintfIsoTime(ms);
      EXPECT_EQ(iso, expected) << zone << " " << ms;
      // An empty printf result means localtime_r failed; AppendIsoTime must then return false and,
      // by the comparison above, append nothing.
      EXPECT_EQ(ok, !expected.empty()) << zone << " " << ms;
      std::string seconds;
      viewer_export::AppendSeconds(seconds, ms);
      // AppendSeconds does not depend on the zone, yet it is checked under each one.
      EXPECT_EQ(seconds, testing_support::PrintfSeconds(ms)) << ms;
    }
  }
}

}  // namespace
