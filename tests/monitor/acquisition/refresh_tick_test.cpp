#include "monitor/core/acquisition/refresh_tick.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_env.h"

namespace monitor {

namespace {

using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ScopedTimeZone;

// 12:00:00 plus an offset in seconds (up to a day).
SystemTime Noon(int plusSeconds, int ms = 0) {
  return MakeSystemTime(2024, 3, 5, 12 + plusSeconds / 3600, plusSeconds / 60 % 60, plusSeconds % 60, ms);
}

Reading At(int plusSeconds, double temperature = 1000.0, int ms = 0) {
  return Reading{Noon(plusSeconds, ms), temperature};
}

class RefreshTick : public ::testing::Test {
 protected:
  ScopedTimeZone utc_{"UTC"};
  ReadingBuffer buffer_;
};

TEST_F(RefreshTick, EmptyBufferShowsNothing) {
  EXPECT_EQ(RefreshBuffer(buffer_, nullptr, Noon(0)), std::nullopt);
}

TEST_F(RefreshTick, ShowsNewestInPercentFForm) {
  struct {
    double temperature;
    const char* text;
  } cases[] = {{0.0, "0.000000"}, {-273.2, "-273.200000"}, {883.5, "883.500000"}, {6280.3, "6280.300000"}};
  for (const auto& c : cases) {
    buffer_.Clear();
    buffer_.PushBack(At(0, 1.0));
    buffer_.PushBack(At(1, c.temperature));
    EXPECT_EQ(RefreshBuffer(buffer_, nullptr, Noon(1)), std::string(c.text));
  }
}

TEST_F(RefreshTick, NothingSavedYetKeepsEveryReading) {
  // No marker: not one reading of the session has been written yet.
  for (int i = 0; i < 7000; ++i) buffer_.PushBack(At(0));
  buffer_.PushBack(At(3000));
  ASSERT_TRUE(RefreshBuffer(buffer_, nullptr, Noon(3000)).has_value());
  EXPECT_EQ(buffer_.Size(), 7001);  // far too old and too many, but all unsaved
}

TEST_F(RefreshTick, DropsOlderThan600SecondsUpToTheMarker) {
  buffer_.PushBack(At(0));          // 601 s old at the tick
  buffer_.PushBack(At(0, 1, 999));  // same second, milliseconds do not count
  buffer_.PushBack(At(1));          // exactly 600 s old: stays
  buffer_.PushBack(At(2));
  const Reading* marker = buffer_.At(0);
  TrimBuffer(buffer_, marker, Noon(601, 999));
  ASSERT_EQ(buffer_.Size(), 2);
  EXPECT_EQ(buffer_.At(1)->time, Noon(1));

  // With the marker on an old reading, trimming stops there.
  buffer_.Clear();
  buffer_.PushBack(At(0));
  buffer_.PushBack(At(10));
  buffer_.PushBack(At(20));
  marker = buffer_.At(1);
  TrimBuffer(buffer_, marker, Noon(5000));
  ASSERT_EQ(buffer_.Size(), 2);
  EXPECT_EQ(buffer_.At(1), marker);
}

TEST_F(RefreshTick, KeepsAtMost6000Readings) {
  for (int i = 0; i < 6001; ++i) buffer_.PushBack(At(i / 20, i));
  const Reading* marker = buffer_.At(0);
  TrimBuffer(buffer_, marker, Noon(300));
  ASSERT_EQ(buffer_.Size(), 6000);
  EXPECT_EQ(buffer_.At(5999)->temperature, 1);  // only the very oldest went
}

TEST_F(RefreshTick, ClockSetBackCountsAsYoung) {
  buffer_.PushBack(At(3600));
  buffer_.PushBack(At(3601));
  TrimBuffer(buffer_, buffer_.At(0), Noon(0));
  EXPECT_EQ(buffer_.Size(), 2);
}

TEST_F(RefreshTick, UnplaceableTimesDoNotThrowAndDropNothingForAge) {
  // Years the calendar conversion rejects, on either side of the comparison.
  buffer_.PushBack(Reading{MakeSystemTime(1950, 1, 1, 0, 0, 0), 1});
  buffer_.PushBack(At(0));
  const Reading* marker = buffer_.At(0);
  EXPECT_NO_THROW(TrimBuffer(buffer_, marker, Noon(5000)));
  EXPECT_EQ(buffer_.Size(), 2);
  EXPECT_NO_THROW(TrimBuffer(buffer_, marker, MakeSystemTime(3100, 1, 1, 0, 0, 0)));
  EXPECT_EQ(buffer_.Size(), 2);

  // The count limit still holds when "now" cannot be placed.
  for (int i = 0; i < 6000; ++i) buffer_.PushBack(At(1));
  marker = buffer_.At(0);
  EXPECT_NO_THROW(TrimBuffer(buffer_, marker, MakeSystemTime(1960, 1, 1, 0, 0, 0)));
  EXPECT_EQ(buffer_.Size(), 6000);
}

}  // namespace

}  // namespace monitor
