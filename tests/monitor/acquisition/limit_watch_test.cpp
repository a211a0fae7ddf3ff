// The alarm limits' hysteresis and hold, as tables of readings.
#include "monitor/core/acquisition/limit_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monitor {

namespace limits {
namespace {

// One reading: its time in milliseconds and its temperature.
struct Step {
  int64_t ms;
  double temperature;
};

// The state after each reading, as one letter per reading: '-' none, 'H', 'L'.
std::string Trace(const logformat::AlarmLimits& limits, const std::vector<Step>& steps) {
  // A new watch for each trace, so no state carries from one case to the next.
  LimitWatch watch(limits);
  std::string trace;
  for (const Step& s : steps) {
    watch.Feed(s.ms, s.temperature);
    trace += watch.Current() == Alarm::High ? 'H' : watch.Current() == Alarm::Low ? 'L' : '-';
  }
  return trace;
}

// Readings every 500 ms from t = 0.
std::vector<Step> Every500(const std::vector<double>& temperatures) {
  std::vector<Step> steps;
  for (size_t i = 0; i < temperatures.size(); ++i)
    steps.push_back({static_cast<int64_t>(i) * 500, temperatures[i]});
  return steps;
}

// AlarmLimits takes the high limit first, then the low one. In the first case the first reading
// above is at 500 ms, and the alarm rises at index 5 (2500 ms). 999.0 is exactly 1 °C inside, not
// more, so it never starts clearing. The clearing case starts at 998.9 (index 5, 2500 ms) and
// clears at index 9 (4500 ms).
TEST(LimitWatch, HysteresisAndHoldTable) {
  const logformat::AlarmLimits both{1000.0, 500.0};
  const logformat::AlarmLimits highOnly{1000.0, std::nullopt};
  const logformat::AlarmLimits lowOnly{std::nullopt, 500.0};
  struct Case {
    const char* what;
    logformat::AlarmLimits limits;
    std::vector<double> readings;  // every 500 ms
    const char* trace;
  };
  const Case cases[] = {
      {"held above for 2 s: raised at the reading 2 s after the first one above",
       both,
       {990, 1001, 1002, 1003, 1004, 1005, 1006},
       "-----HH"},
      {"exactly on the limit is not beyond it", both, {1000, 1000, 1000, 1000, 1000, 1000}, "------"},
      {"a dip back under the limit restarts the hold",
       both,
       {1001, 1002, 1003, 999, 1001, 1002, 1003, 1004, 1005},
       "--------H"},
      {"noise inside the band does not clear",
       both,
       {1001, 1001, 1001, 1001, 1001, 999.5, 1000.5, 999.1, 999.9, 999.0, 999.5, 999.2},
       "----HHHHHHHH"},
      {"cleared after 2 s more than 1 °C back inside",
       both,
       {1001, 1001, 1001, 1001, 1001, 998.9, 998.5, 998, 997, 996},
       "----HHHHH-"},
      {"a return beyond the limit during the clearing hold keeps the alarm",
       both,
       {1001, 1001, 1001, 1001, 1001, 998, 998, 998, 1001, 998, 998, 998, 998, 998},
       "----HHHHHHHHH-"},
      {"low limit, mirrored",
       both,
       {510, 499, 499, 499, 499, 499, 500.5, 501.5, 502, 502, 502, 502},
       "-----LLLLLL-"},
      {"straight from high to low",
       both,
       {1001, 1001, 1001, 1001, 1001, 400, 400, 400, 400, 400},
       "----HHHHHL"},
      {"only a high limit: low temperatures are nothing", highOnly, {100, 100, 100, 100, 100, 100}, "------"},
      {"only a low limit", lowOnly, {100, 100, 100, 100, 100, 100}, "----LL"},
      {"no limits at all", {}, {5000, 5000, 5000, 5000, 5000}, "-----"},
  };
  // The case's description is printed with any mismatch, so a failing row can be found.
  for (const Case& c : cases) EXPECT_EQ(Trace(c.limits, Every500(c.readings)), c.trace) << c.what;
}

TEST(LimitWatch, HoldCountsTimeNotReadings) {
  const logformat::AlarmLimits high{1000.0, std::nullopt};
  // Two readings 2 s apart are enough; ten readings within 1.9 s are not.
  EXPECT_EQ(Trace(high, {{0, 1001}, {2000, 1001}}), "-H");
  // Ten readings 211 ms apart span 9 × 211 = 1899 ms, just short of the 2000 ms hold.
  std::vector<Step> fast;
  // The last case restarts the hold at 5000 ms, earlier than 11000. The alarm then rises at 7000
  // ms, 2000 ms later; 6500 is only 1500 ms in.
  for (int i = 0; i < 10; ++i) fast.push_back({i * 211, 1001});
  EXPECT_EQ(Trace(high, fast), "----------");
  // A silence keeps the state: the next reading beyond, 60 s later, settles it.
  EXPECT_EQ(Trace(high, {{0, 1001}, {60000, 1001}}), "-H");
  // The clock set back during the hold starts it again.
  EXPECT_EQ(Trace(high, {{10000, 1001}, {11000, 1001}, {5000, 1001}, {6500, 1001}, {7000, 1001}}), "----H");
}

// Feed returns an event only on a change of state. It carries the new state, the old one, the
// reading, its time and the limit crossed.
TEST(LimitWatch, EventNamesTheLimitAndTheReading) {
  LimitWatch watch(logformat::AlarmLimits{1000.0, 500.0});
  EXPECT_FALSE(watch.Feed(0, 1010.5));
  const std::optional<LimitEvent> raised = watch.Feed(2000, 1012.0);
  ASSERT_TRUE(raised);
  EXPECT_EQ(*raised, (LimitEvent{Alarm::High, Alarm::None, 1012.0, 2000, 1000.0}));
  EXPECT_FALSE(watch.Feed(2500, 1013.0));  // once
  EXPECT_FALSE(watch.Feed(3000, 900.0));
  // Clearing began with 900.0 at 3000 ms, so 5000 ms is the end of the 2 s hold.
  const std::optional<LimitEvent> cleared = watch.Feed(5000, 901.0);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(*cleared, (LimitEvent{Alarm::None, Alarm::High, 901.0, 5000, 1000.0}));
  // New limits at Start forget the state.
  watch.Feed(6000, 1100.0);
  watch.Feed(8000, 1100.0);
  ASSERT_EQ(watch.Current(), Alarm::High);
  // 1100 is under the new high limit of 2000 and there is no low limit, so the reading after Reset
  // raises nothing.
  watch.Reset(logformat::AlarmLimits{2000.0, std::nullopt});
  EXPECT_EQ(watch.Current(), Alarm::None);
  EXPECT_FALSE(watch.Feed(9000, 1100.0));
}

}  // namespace
}  // namespace limits

}  // namespace monitor
