/*
 * Checks logformat::FastAtof against strtod_l in the C locale, requiring the same bits for every
 * input except NaN, where any NaN passes. A fixed list covers signs, leading whitespace,
 * incomplete exponents, trailing junk, hex, infinities, overflow, underflow and long digit
 * strings. A seeded random sweep covers short decimals and the %.6g and %.17g forms. Further tests
 * check that reading stops at the end of the string_view and that a decimal-comma process locale
 * leaves the full stop in charge.
 */
#include "logformat/fast_atof.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <bit>
#include <cstdio>
#include <random>
#include <string>

#include "tests/support/scoped_env.h"

namespace {

// What atof in the C locale gives for the same text.
double Reference(const std::string& text) {
  // The C locale object is made once and kept for the process, so strtod_l always reads with a
  // full stop whatever locale the process has set.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // The end pointer is not asked for, so only the value counts: text that yields nothing ("",
  // "abc", "-") gives 0 here, and FastAtof must give 0 as well.
  return strtod_l(text.c_str(), nullptr, c);
}

void ExpectSameAsAtof(const std::string& text) {
  const double expected = Reference(text);
  const double got = logformat::FastAtof(text);
  // NaN equals nothing and may carry a payload ("NAN(123)"), so only its NaN-ness is compared.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
  } else {
    // Comparing bit patterns tells -0.0 from 0.0 ("-0", "-0.0") and catches a result one ulp off
    // that a tolerance would pass.
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected))
        << '"' << text << "\" gives " << got << ", atof " << expected;
  }
}

TEST(FastAtof, SameBitsAsAtofForEveryForm) {
  // "9007199254740993" is 2^53 + 1, and the 19-digit entries go past what a double holds exactly,
  // so matching needs correct rounding; "1e", "1e+" and "2.5e-3x" must keep the mantissa and drop
  // the unfinished exponent.
  const char* texts[] = {"0",
                         "-0",
                         "+0",
                         "0.",
                         "-0.0",
                         "1234.5",
                         "-0.5",
                         "10.1",
                         "1.001",
                         "599.999",
                         "883.5",
                         "-273.2",
                         "6280.3",
                         "0.1",
                         "0.3",
                         "123456.789",
                         "  42",
                         "\t-7.25",
                         "\n\v\f\r9",
                         "9007199254740993",
                         "9007199254740992.5",
                         "123456789012345678",
                         "1234567890123456789",
                         "0.0000000000000000000001",
                         "0.00000000000000000000001",
                         "1.5e+006",
                         "1e-005",
                         "1E3",
                         "1e",
                         "1e+",
                         "2.5e-3x",
                         ".5",
                         "-.5",
                         "+.5",
                         ".",
                         "-",
                         "+",
                         "",
                         "abc",
                         "x1",
                         "0x1A",
                         "0X1p3",
                         "inf",
                         "-infinity",
                         "nan",
                         "NAN(123)",
                         "1.5 2",
                         "1.5\t2",
                         "12abc",
                         "1.2.3",
                         "--1",
                         "- 1",
                         "1e400",
                         "-1e400",
                         "4.9e-324",
                         "00000000000000000000000000001.5",
                         "1.00000000000000000000000000000",
                         "179769313486231570000000000000000000000000000000000000000000000000000000000000"};
  for (const char* t : texts) ExpectSameAsAtof(t);
}

// Random numbers in the forms the monitor writes, and longer ones around
// the limits of the direct conversion.
TEST(FastAtof, RandomDecimalsMatchAtofBitForBit) {
  // The fixed seed makes every run test the same 200000 strings, so a failure can be reproduced.
  std::mt19937_64 random(1234567);
  std::uniform_int_distribution<int> length(1, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (coin(random) == 0) text += '-';
    // length gives 1 to 20, so % 12 gives 0 to 11 integer digits; with 0 digits and no fraction
    // the text is "" or "-".
    const int intDigits = length(random) % 12;
    for (int d = 0; d < intDigits; ++d) text += static_cast<char>('0' + digit(random));
    // Three times in four a fraction of 1 to 20 digits follows, often more digits than a double
    // can hold exactly.
    if (coin(random) != 0) {
      text += '.';
      const int fracDigits = length(random);
      for (int d = 0; d < fracDigits; ++d) text += static_cast<char>('0' + digit(random));
    }
    ExpectSameAsAtof(text);
    // Stops at the first mismatch so one fault does not print thousands of failures.
    if (HasFailure()) return;
  }
  char text[64];
  std::uniform_real_distribution<double> value(-7000.0, 7000.0);
  for (int i = 0; i < 100000; ++i) {
    std::snprintf(text, sizeof text, "%.6g", value(random));
    ExpectSameAsAtof(text);
    // %.17g writes enough digits to name each double exactly, so it probes rounding in the last
    // digit.
    std::snprintf(text, sizeof text, "%.17g", value(random));
    ExpectSameAsAtof(text);
    if (HasFailure()) return;
  }
}

// The text ends at the end of the view even where more digits follow.
TEST(FastAtof, StopsAtTheEndOfTheView) {
  const std::string line = "12.75 1234.5e2";
  EXPECT_EQ(logformat::FastAtof(std::string_view(line).substr(0, 5)), 12.75);
  // The first three characters are "12.", which reads as 12.
  EXPECT_EQ(logformat::FastAtof(std::string_view(line).substr(0, 3)), 12.0);
  EXPECT_EQ(logformat::FastAtof(std::string_view(line).substr(6, 6)), 1234.5);
  EXPECT_EQ(logformat::FastAtof(std::string_view(line).substr(6)), 123450.0);
  // The view ends just after the 'e', so the exponent is unfinished and ignored, as strtod ignores
  // it.
  EXPECT_EQ(logformat::FastAtof(std::string_view(line).substr(6, 7)), 1234.5);  // "1234.5e"
}

TEST(FastAtof, FullStopUnderACommaLocale) {
  testing_support::ScopedNumericLocale locale("ru_RU.UTF-8");
  // Without the locale the test stops here rather than passing without having changed anything.
  ASSERT_TRUE(locale.ok()) << "the ru_RU.UTF-8 locale must be installed";
  EXPECT_EQ(logformat::FastAtof("883.5"), 883.5);
  EXPECT_EQ(logformat::FastAtof("1.5e+006"), 1500000.0);
  // ru_RU uses a comma as decimal separator, yet FastAtof stops at the comma and reads 883.
  EXPECT_EQ(logformat::FastAtof("883,5"), 883.0);
}

}  // namespace
