/*
 * Tables ParseHeaderLine's results for "day.month.year hour:minute:second" lines. Numbers must
 * have no leading zero or sign and end exactly at their separator. Only spaces may end the year,
 * and spaces or tabs may precede the later time fields. Values are not range-checked but keep
 * their low 16 bits, and any trailing character gives nullopt.
 */
#include "logformat/header_line.h"

#include <gtest/gtest.h>

namespace {

using platform::MakeSystemTime;

TEST(HeaderLine, AcceptsOnlyCanonicalFieldsInTheirPlaces) {
  struct Case {
    const char* line;
    std::optional<platform::SystemTime> expected;
  };
  // Worked cases for the 16-bit rule: day -5 becomes 65536 - 5 = 65531, day 70000 becomes 70000 -
  // 65536 = 4464, and year 2147483647 keeps its low bits 0xFFFF = 65535; 2147483648 is past the
  // int range and is rejected.
  const Case cases[] = {
      {"5.3.2006 14:7:9", MakeSystemTime(2006, 3, 5, 14, 7, 9)},
      {"31.12.2006 23:59:59", MakeSystemTime(2006, 12, 31, 23, 59, 59)},
      {"0.0.0 0:0:0", MakeSystemTime(0, 0, 0, 0, 0, 0)},
      {"5.3.2006   14: 7: 9", MakeSystemTime(2006, 3, 5, 14, 7, 9)},
      {"5.3.2006 \t14:\t7: \t9", MakeSystemTime(2006, 3, 5, 14, 7, 9)},
      {"32.13.2006 25:61:61", MakeSystemTime(2006, 13, 32, 25, 61, 61)},  // no range check
      {"-5.3.2006 14:7:9", MakeSystemTime(2006, 3, 65531, 14, 7, 9)},     // low 16 bits
      {"70000.3.2006 14:7:9", MakeSystemTime(2006, 3, 4464, 14, 7, 9)},
      {"5.3.2147483647 14:7:9", MakeSystemTime(65535, 3, 5, 14, 7, 9)},
      {"05.3.2006 14:7:9", std::nullopt},
      {"5.3.2006 14:07:9", std::nullopt},
      {"5.3.2006 14:7:9 ", std::nullopt},
      {"5.3.2006 14:7:", std::nullopt},
      {"5.3.2006", std::nullopt},
      {"5.3.2006\t14:7:9", std::nullopt},  // a tab does not end the year
      {"5. 3.2006 14:7:9", std::nullopt},
      {"5.3 .2006 14:7:9", std::nullopt},
      {"5.3.2006 14 :7:9", std::nullopt},
      {"+5.3.2006 14:7:9", std::nullopt},
      {"-0.3.2006 14:7:9", std::nullopt},
      {"5..2006 14:7:9", std::nullopt},
      {"5.3.2006 14:7:9:1", std::nullopt},
      {"5.3.2147483648 14:7:9", std::nullopt},
      {"5.3.2006 14:7:9\r", std::nullopt},
      {"five.3.2006 14:7:9", std::nullopt},
  };
  for (const Case& c : cases) {
    // The line is printed in quotes so trailing blanks and \r show in a failure.
    EXPECT_EQ(logformat::ParseHeaderLine(c.line), c.expected) << '"' << c.line << '"';
  }
}

}  // namespace
