// Placing a reading: whole seconds by floor, milliseconds by truncation, as
// written with std::floor and std::trunc, for offsets where a cast-based
// floor could go wrong (negative fractions, the edges of 2^53 and 2^63).
#include "logformat/reading_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The rule in its plainest words.
logformat::PlacedTime Reference(platform::CalendarTime base, double offset) {
  // A default PlacedTime is the answer for offsets that cannot be placed; ms may already be set
  // when a later check gives up.
  logformat::PlacedTime at;
  if (!std::isfinite(offset)) return at;
  // floor moves negative fractions down, so -0.0001 gives -1 s and the remainder offset - seconds
  // stays in [0, 1).
  const double seconds = std::floor(offset);
  // Truncating gives 99 ms for 10.1, which is stored as 10.0999...; fmin caps at 999 because for
  // -1e-17 the remainder rounds to 1.0 and would give 1000.
  at.ms = static_cast<uint16_t>(std::fmin(std::trunc((offset - seconds) * 1000.0), 999.0));
  // Converting a double outside the int64_t range is undefined, so the check comes before the
  // cast; 2^63 is out, -2^63 is in.
  if (seconds < -9223372036854775808.0 || seconds >= 9223372036854775808.0) return at;
  platform::CalendarTime time;
  // Offsets near the ends of the int64_t range, such as 9.2e18, overflow when added to base; the
  // builtin reports that instead of wrapping.
  if (__builtin_add_overflow(base, static_cast<int64_t>(seconds), &time)) return at;
  // Sums before calendar time 0 or after kLastCalendarTime stay unplaced.
  if (time < 0 || time > platform::kLastCalendarTime) return at;
  at.seconds = time;
  return at;
}

TEST(PlaceReading, FloorsSecondsAndTruncatesMillisecondsAtEveryEdge) {
  const platform::CalendarTime base = 1141567200;  // 2006-03-05 14:00 UTC
  const double offsets[] = {0.0,
                            -0.0,
                            10.1,
                            0.9999999999,
                            -0.0001,
                            -1e-17,
                            -2.5,
                            -3.0,
                            -1141567200.5,
                            -1141567201.0,
                            4503599627370495.5,  // 2^52 - 0.5
                            9007199254740992.0,  // 2^53
                            -9007199254740993.0,
                            9.2e18,
                            -9.2e18,
                            9223372036854774784.0,  // the largest double below 2^63
                            9223372036854775808.0,  // 2^63
                            -9223372036854775808.0,
                            1e19,
                            -1e19,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min()};
  for (const double offset : offsets) {
    const logformat::PlacedTime got = logformat::PlaceReading(base, offset);
    const logformat::PlacedTime want = Reference(base, offset);
    EXPECT_EQ(got.seconds, want.seconds) << "offset " << offset;
    EXPECT_EQ(got.ms, want.ms) << "offset " << offset;
  }
  // Hand-checked results: 10.1 gives 99 ms, and -0.0001 lands one second before base with 999 ms.
  EXPECT_EQ(logformat::PlaceReading(base, 10.1).ms, 99);
  EXPECT_EQ(logformat::PlaceReading(base, -0.0001).seconds, base - 1);
  EXPECT_EQ(logformat::PlaceReading(base, -0.0001).ms, 999);
}

}  // namespace
