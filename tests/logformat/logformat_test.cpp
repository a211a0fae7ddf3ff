/*
 * Pins down the writer-side formats: four-digit data file names, unpadded header lines, numbers
 * with six significant digits and at least three exponent digits, reading lines of offset and
 * temperature, offsets across a daylight-saving change, and comment line-end expansion. Locale and
 * time zone are set by scoped guards, so results do not depend on the machine.
 */
#include "logformat/logformat.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

using platform::MakeSystemTime;

TEST(LogFormat, DataFileNames) {
  EXPECT_EQ(logformat::DataFileName(0), "0000");
  EXPECT_EQ(logformat::DataFileName(42), "0042");
  EXPECT_EQ(logformat::DataFileName(9999), "9999");
}

TEST(LogFormat, HeaderLineHasNoPadding) {
  // Day, month, hour, minute and second have no leading zeros, which is also what ParseHeaderLine
  // demands.
  EXPECT_EQ(logformat::HeaderLine(MakeSystemTime(2006, 3, 7, 9, 5, 0)), "7.3.2006 9:5:0");
  EXPECT_EQ(logformat::HeaderLine(MakeSystemTime(2006, 12, 31, 23, 59, 59)), "31.12.2006 23:59:59");
  EXPECT_EQ(logformat::HeaderLine(MakeSystemTime(2007, 1, 1, 0, 0, 0)), "1.1.2007 0:0:0");
}

TEST(LogFormat, NumbersInG6WithThreeDigitExponents) {
  struct Case {
    double value;
    const char* text;
  };
  // Six significant digits round 1234.567 to 1234.57 and 123456.789 to 123457; exponents get at
  // least three digits, so 1500000 gives 1.5e+006 and 0.00001 gives 1e-005, while 1e100 already
  // has three.
  const Case cases[] = {
      {0.25, "0.25"},         {883.5, "883.5"},      {0.0, "0"},
      {-0.5, "-0.5"},         {599.999, "599.999"},  {1234.567, "1234.57"},
      {123456.789, "123457"}, {1500000, "1.5e+006"}, {-273.2, "-273.2"},
      {6280.3, "6280.3"},     {0.00001, "1e-005"},   {1e100, "1e+100"},
      {-0.1, "-0.1"},         {883, "883"},
  };
  for (const Case& c : cases) EXPECT_EQ(logformat::FormatG6(c.value), c.text) << c.value;
  EXPECT_EQ(logformat::ReadingLine(0.25, 883.5), "0.25 883.5");
  EXPECT_EQ(logformat::ReadingLine(0, 0), "0 0");
}

TEST(LogFormat, FormatsIgnoreTheProcessLocale) {
  testing_support::ScopedNumericLocale locale("cs_CZ.UTF-8");
  ASSERT_TRUE(locale.ok()) << "the cs_CZ.UTF-8 locale must be installed (scripts/test.sh does)";
  // cs_CZ writes a decimal comma, so a full stop here shows the process locale is ignored.
  EXPECT_EQ(logformat::ReadingLine(1234.567, 883.5), "1234.57 883.5");
}

TEST(LogFormat, TemperaturesFromRawValues) {
  // The values the pyrometer can give all fit six significant digits.
  EXPECT_EQ(logformat::FormatG6((11562 - 2732) * 0.1), "883");
  EXPECT_EQ(logformat::FormatG6((11567 - 2732) * 0.1), "883.5");
  EXPECT_EQ(logformat::FormatG6((2732 - 2732) * 0.1), "0");
  EXPECT_EQ(logformat::FormatG6((2731 - 2732) * 0.1), "-0.1");
  EXPECT_EQ(logformat::FormatG6((0 - 2732) * 0.1), "-273.2");
  // The top raw value: 65535 - 2732 = 62803 tenths, written 6280.3.
  EXPECT_EQ(logformat::FormatG6((65535 - 2732) * 0.1), "6280.3");
}

TEST(LogFormat, OffsetCountsWholeLocalSecondsPlusMilliseconds) {
  // A fixed zone makes the local-time arithmetic repeatable; Prague's spring change falls on 26
  // March 2006.
  testing_support::ScopedTimeZone tz("Europe/Prague");
  const auto start = MakeSystemTime(2006, 3, 5, 14, 7, 9);
  // The offset is whole seconds plus milliseconds / 1000: 0 s + 250 ms = 0.25, and -1 s + 500 ms =
  // -0.5.
  EXPECT_DOUBLE_EQ(logformat::Offset(start, MakeSystemTime(2006, 3, 5, 14, 7, 9, 250)), 0.25);
  EXPECT_DOUBLE_EQ(logformat::Offset(start, MakeSystemTime(2006, 3, 5, 14, 7, 8, 500)), -0.5);
  EXPECT_DOUBLE_EQ(logformat::Offset(start, MakeSystemTime(2006, 3, 5, 14, 17, 8, 999)), 599.999);
  // Across the spring change (2:00 -> 3:00 on 26 March 2006) only an hour of real time passes.
  EXPECT_DOUBLE_EQ(
      logformat::Offset(MakeSystemTime(2006, 3, 26, 1, 30, 0), MakeSystemTime(2006, 3, 26, 3, 30, 0)),
      3600.0);
}

TEST(LogFormat, CommentBytesExpandEveryLineFeed) {
  // The comment box keeps CR LF line breaks, so each reaches the file as CR CR LF.
  EXPECT_EQ(logformat::CommentBytes("a\r\nb"), "a\r\r\nb");
  // A lone LF gains a CR; since every LF is expanded, an existing CR LF becomes CR CR LF.
  EXPECT_EQ(logformat::CommentBytes("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(logformat::CommentBytes(""), "");
}
