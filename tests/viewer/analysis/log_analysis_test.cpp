/*
 * Tests the log analysis functions on small sample lists whose answers are worked out by hand: the
 * reading interval and summary, which readings of a document become samples, threshold crossings
 * and time on each side, the steepest heating and cooling windows, and holds within a band. A
 * sample is a time in milliseconds and a temperature. Most tests first take ReadingInterval of
 * their samples and pass it on, because gaps and breaks are judged against it. EverySecond and
 * Corners build evenly spaced samples, and the PrintTo overloads let gtest print a failing
 * Crossing or Hold as its numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/analysis/crossings.h"
#include "viewer/core/analysis/events.h"
#include "viewer/core/analysis/holds.h"
#include "viewer/core/analysis/rates.h"
#include "viewer/core/analysis/samples.h"

namespace analysis {
// Readable failures.
inline void PrintTo(const Crossing& c, std::ostream* os) {
  *os << c.ms << (c.rising ? " rising" : " falling") << (c.afterGap ? " after a gap" : "");
}
// Kept in namespace analysis beside the types, where gtest's printer finds them by
// argument-dependent lookup.
inline void PrintTo(const Hold& h, std::ostream* os) { *os << h.fromMs << ".." << h.toMs; }
}  // namespace analysis

namespace {

using analysis::Crossing;
using analysis::Hold;
using analysis::Sample;
using Samples = std::vector<Sample>;

// Samples one second apart from time 0, with the temperatures given.
Samples EverySecond(const std::vector<double>& temperatures) {
  Samples s;
  // Reading i is placed at i seconds, so {1, 2, 3} gives (0, 1), (1000, 2), (2000, 3).
  for (size_t i = 0; i < temperatures.size(); ++i)
    s.push_back({static_cast<int64_t>(i) * 1000, temperatures[i]});
  return s;
}

// A piecewise straight curve through (seconds, temperature) corners, sampled
// every second.
Samples Corners(const std::vector<std::pair<int, double>>& corners) {
  Samples s;
  for (size_t c = 1; c < corners.size(); ++c) {
    const auto [t0, v0] = corners[c - 1];
    const auto [t1, v1] = corners[c];
    // Each segment stops short of its end corner, which the next segment starts from, so no second
    // is sampled twice; only the last segment includes its end. For {{0, 900}, {200, 940}} that is
    // 201 samples, with 920 at t = 100.
    for (int t = t0; t < t1 || (c + 1 == corners.size() && t == t1); ++t) {
      s.push_back({int64_t{t} * 1000, v0 + (v1 - v0) * (t - t0) / (t1 - t0)});
    }
  }
  return s;
}

TEST(ReadingIntervalTest, MedianOfTheStepsForward) {
  struct Case {
    const char* name;
    Samples samples;
    int64_t interval;
  };
  // Traced: the long gap's forward steps sort to 500, 500, 500, 88500 and index (4 - 1) / 2 picks
  // 500; steps 1000 and 300000 give index 0, 1000; in the last case the 0 and -400 steps are
  // dropped, leaving three steps of 500.
  const std::vector<Case> cases = {
      {"none", {}, 0},
      {"one", {{5, 1}}, 0},
      {"even steps", EverySecond({1, 2, 3, 4}), 1000},
      {"a long gap does not count", {{0, 1}, {500, 1}, {1000, 1}, {1500, 1}, {90000, 1}}, 500},
      {"the lower middle of an even count", {{0, 1}, {1000, 1}, {301000, 1}}, 1000},
      {"steps back and none are left out", {{0, 1}, {500, 1}, {500, 1}, {100, 1}, {600, 1}, {1100, 1}}, 500},
  };
  for (const Case& c : cases) EXPECT_EQ(analysis::ReadingInterval(c.samples), c.interval) << c.name;
}

// The median is found by counting steps, one by one up to a minute and by
// ranges above: against sorting them, for steps short and long, ties, odd
// and even counts, steps back and readings at one moment.
TEST(ReadingIntervalTest, CountedMedianIsTheSortedOne) {
  // A fixed seed, so every run checks the same steps.
  std::mt19937_64 random(11);
  const auto uniform = [&random](int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
  };
  struct Mix {
    const char* name;
    std::function<int64_t()> step;
  };
  const std::vector<Mix> mixes = {
      {"short", [&] { return uniform(1, 300); }},
      {"short, some zero and back", [&] { return uniform(-50, 150); }},
      {"about a minute", [&] { return uniform(65000, 66100); }},
      {"short and long", [&] { return uniform(0, 1) ? uniform(1, 65535) : uniform(65536, 1 << 22); }},
      {"hours to years", [&] { return uniform(3'600'000, 40'000'000'000); }},
      {"a minute with long gaps",
       [&] { return uniform(0, 9) ? uniform(59'000, 61'000) : uniform(200'000, 900'000); }},
      {"ties across a range", [&] { return int64_t{1} << uniform(16, 40); }},
      {"the largest", [&] { return uniform((int64_t{1} << 62) - 1000, int64_t{1} << 62); }},
  };
  for (const Mix& mix : mixes) {
    for (const size_t count : {1, 2, 3, 4, 101, 1000}) {
      Samples s = {{0, 1}};
      std::vector<int64_t> forward;
      for (size_t i = 0; i < count; ++i) {
        const int64_t step = mix.step();
        // Very long steps go from 0 and back there, to stay within 64 bits.
        const int64_t from = step > (int64_t{1} << 50) ? 0 : s.back().ms;
        // The jump back to 0 adds a reading there first, so the list has a step back that the
        // median must skip.
        if (from != s.back().ms) s.push_back({from, 1});
        s.push_back({from + step, 1});
      }
      for (size_t i = 1; i < s.size(); ++i) {
        if (s[i].ms > s[i - 1].ms) forward.push_back(s[i].ms - s[i - 1].ms);
      }
      std::sort(forward.begin(), forward.end());
      // The expected median is taken the plain way: sort the forward steps and take the lower
      // middle.
      const int64_t expected = forward.empty() ? 0 : forward[(forward.size() - 1) / 2];
      EXPECT_EQ(analysis::ReadingInterval(s), expected) << mix.name << ", " << count << " steps";
      const analysis::LogSummary summary = analysis::Summarise(s);
      EXPECT_EQ(summary.interval, expected) << mix.name << ", " << count << " steps";
      // The summary's gap count must equal the steps IsBreak marks against the same interval.
      size_t breaks = 0;
      for (size_t i = 1; i < s.size(); ++i)
        breaks += analysis::IsBreak(s[i].ms - s[i - 1].ms, expected) ? 1 : 0;
      EXPECT_EQ(summary.gaps, breaks) << mix.name << ", " << count << " steps";
    }
  }
}

TEST(SummaryTest, DurationMeanRateAndGaps) {
  // Half-second steps; steps of 1.5 s are not gaps, 1.501 s are.
  const Samples s = {{0, 900},    {500, 901},  {1000, 902}, {2500, 903},
                     {3000, 904}, {4501, 905}, {5001, 906}, {65001, 910}};
  const analysis::LogSummary summary = analysis::Summarise(s);
  // The steps sort to 500, 500, 500, 500, 1500, 1501, 60000, and the middle of seven is 500; with
  // three intervals being 1500, the gaps are the 1501 step and the 60000 step.
  EXPECT_EQ(summary.interval, 500);
  EXPECT_EQ(summary.gaps, 2u);
  EXPECT_EQ(summary.durationMs, 65001);
  ASSERT_TRUE(summary.haveRate);
  // Ten degrees over 65.001 s, scaled to a minute.
  EXPECT_DOUBLE_EQ(summary.meanRatePerMin, 10.0 / 65.001 * 60);

  // With one reading or none there is no span to divide by, so no rate.
  EXPECT_FALSE(analysis::Summarise({{7, 900}}).haveRate);
  EXPECT_FALSE(analysis::Summarise({}).haveRate);
}

// The gaps counted are those nothing is joined across: long steps forward and
// steps back in time (a clock set back, a file timed before the one ahead).
TEST(SummaryTest, GapsAreTheBreaksOfTheCurve) {
  struct Case {
    const char* name;
    Samples samples;
    size_t gaps;
  };
  // In the second case the steps are 1000, 1000, -1500, 1000, 7500; the forward ones give an
  // interval of 1000, and both -1500 and 7500 (more than 3000) are gaps.
  const std::vector<Case> cases = {
      {"even steps", EverySecond({1, 2, 3, 4}), 0},
      {"a step back", {{0, 1}, {1000, 1}, {2000, 1}, {1500, 1}, {2500, 1}}, 1},
      {"a step back and a long step", {{0, 1}, {1000, 1}, {2000, 1}, {500, 1}, {1500, 1}, {9000, 1}}, 2},
      {"equal times are no gap", {{0, 1}, {1000, 1}, {1000, 1}, {2000, 1}}, 0},
  };
  for (const Case& c : cases) {
    const analysis::LogSummary summary = analysis::Summarise(c.samples);
    EXPECT_EQ(summary.gaps, c.gaps) << c.name;
    size_t breaks = 0;
    for (size_t i = 1; i < c.samples.size(); ++i) {
      breaks += analysis::IsBreak(c.samples[i].ms - c.samples[i - 1].ms, summary.interval) ? 1 : 0;
    }
    EXPECT_EQ(summary.gaps, breaks) << c.name;
  }
}

// Readings the calendar could not place and temperatures that are not
// numbers are left out of the arithmetic.
TEST(SamplesTest, OnlyPlacedReadingsWithFiniteTemperatures) {
  // A fixed time zone, so turning the log's start into calendar time gives the same milliseconds
  // on every machine.
  testing_support::ScopedTimeZone tz{"Europe/Prague"};
  CSolvantaDoc doc;
  testing_support::FillDoc(doc, {{0, 900}, {1.25, NAN}, {2.5, 910}, {3, INFINITY}});
  Reading failed{};
  failed.temperature = 5;
  doc.Append(failed, CSolvantaDoc::kUnplaced);
  // The fill offsets are seconds after kLogStart, so 2.5 becomes start + 2500 ms; the NaN, the
  // infinity and the unplaced reading all drop out.
  const int64_t start = platform::ToCalendarTime(testing_support::kLogStart) * 1000;
  EXPECT_EQ(analysis::PlacedSamples(doc), (Samples{{start, 900}, {start + 2500, 910}}));
}

TEST(CrossingsTest, TimesOnTheLineBetweenTheReadingsEitherSide) {
  struct Case {
    const char* name;
    Samples samples;
    double threshold;
    std::vector<Crossing> above;
    std::vector<Crossing> below;
  };
  // Traced: 990 to 1020 reaches 1000 after 10/30 of the second, 333.3 ms, kept as 333; 980 to 1010
  // after 20/30, 666.7, rounded to 667. In the gap case the 3001 ms step is over three intervals
  // of 1000, so the crossing is put at the reading after it and flagged, and the next fall 1010 to
  // 990 is halfway, at 5501.
  const std::vector<Case> cases = {
      {"rise halfway", EverySecond({990, 1010}), 1000, {{500, true, false}}, {{500, false, false}}},
      {"fall halfway", EverySecond({1010, 990}), 1000, {{500, false, false}}, {{500, true, false}}},
      {"a third, to the millisecond",
       EverySecond({990, 1020}),
       1000,
       {{333, true, false}},
       {{333, false, false}}},
      {"two thirds, rounded", EverySecond({980, 1010}), 1000, {{667, true, false}}, {{667, false, false}}},
      // Strictly above or below: touching from below leaves "below" for an instant.
      {"touching is not crossing",
       EverySecond({990, 1000, 990}),
       1000,
       {},
       {{1000, false, false}, {1000, true, false}}},
      {"leaving from the threshold",
       EverySecond({1000, 1010, 1000}),
       1000,
       {{0, true, false}, {2000, false, false}},
       {}},
      {"starting above", EverySecond({1010, 1020}), 1000, {}, {}},
      {"across a gap: at the first reading after it",
       {{0, 990}, {1000, 995}, {2000, 998}, {5001, 1010}, {6001, 990}},
       1000,
       {{5001, true, true}, {5501, false, false}},
       {{5001, false, true}, {5501, true, false}}},
      {"across a step back in time",
       {{0, 990}, {1000, 995}, {2000, 998}, {1500, 1010}},
       1000,
       {{1500, true, true}},
       {{1500, false, true}}},
  };
  for (const Case& c : cases) {
    const int64_t interval = analysis::ReadingInterval(c.samples);
    EXPECT_EQ(analysis::CrossingsAbove(c.samples, c.threshold, interval), c.above) << c.name;
    EXPECT_EQ(analysis::CrossingsBelow(c.samples, c.threshold, interval), c.below) << c.name;
  }
}

TEST(CrossingsTest, TimeOnEachSide) {
  struct Case {
    const char* name;
    Samples samples;
    double threshold;
    double above;
    double below;
  };
  // "A quarter": 990 to 1030 is below 1000 for 10/40 of the second, 250 ms, and above for 750. In
  // the gap case the 7000 ms step counts for neither side; the two flat seconds give 2000 above
  // and the last fall 1010 to 990 splits 500 and 500.
  const std::vector<Case> cases = {
      {"a peak", EverySecond({990, 1010, 990}), 1000, 1000, 1000},
      {"flat on the threshold is neither", EverySecond({1000, 1000, 1000}), 1000, 0, 0},
      {"a quarter", EverySecond({990, 1030}), 1000, 750, 250},
      {"nothing across a gap",
       {{0, 1010}, {1000, 1010}, {2000, 1010}, {9000, 1010}, {10000, 990}},
       1000,
       2500,
       500},
  };
  for (const Case& c : cases) {
    const int64_t interval = analysis::ReadingInterval(c.samples);
    EXPECT_DOUBLE_EQ(analysis::MillisAbove(c.samples, c.threshold, interval), c.above) << c.name;
    EXPECT_DOUBLE_EQ(analysis::MillisBelow(c.samples, c.threshold, interval), c.below) << c.name;
  }
}

TEST(RatesTest, SteepestWindowsOfAKnownCurve) {
  // 12 °C/min, then 18 °C/min for a minute, 12 again, a plateau, -30, then
  // -60 for a minute and -30 again.
  const Samples s = Corners(
      {{0, 900}, {200, 940}, {260, 958}, {470, 1000}, {1100, 1000}, {1200, 950}, {1260, 890}, {1300, 870}});
  // Windows of one minute, readings one second apart.
  const analysis::MaxRates rates = analysis::SteepestRates(s, 60000, 1000);
  ASSERT_TRUE(rates.heating && rates.cooling);
  EXPECT_NEAR(rates.heating->perMinute, 18, 1e-9);
  EXPECT_EQ(rates.heating->fromMs, 200000);
  EXPECT_EQ(rates.heating->toMs, 260000);
  EXPECT_NEAR(rates.cooling->perMinute, -60, 1e-9);
  EXPECT_EQ(rates.cooling->fromMs, 1200000);
  EXPECT_EQ(rates.cooling->toMs, 1260000);

  // Over a longer window the rate is the mean over it.
  const analysis::MaxRates wide = analysis::SteepestRates(s, 120000, 1000);
  ASSERT_TRUE(wide.heating);
  // The best two-minute window takes the minute at 18 and a minute at 12: 36 degrees over 2
  // minutes.
  EXPECT_NEAR(wide.heating->perMinute, (18 + 12) / 2.0, 1e-9);
}

TEST(RatesTest, WindowsBetweenReadingsAndGaps) {
  // The steepest 1.5 s window starts between two readings.
  const Samples step = {{0, 0}, {1000, 0}, {2000, 100}};
  const analysis::MaxRates r = analysis::SteepestRates(step, 1500, 1000);
  ASSERT_TRUE(r.heating);
  EXPECT_FALSE(r.cooling);
  // From 500 the curve is at 0 and reaches 100 at 2000: 100 degrees in 1.5 s. A window starting at
  // the reading 0 would end at 1500, where the curve is 50, half as steep.
  EXPECT_NEAR(r.heating->perMinute, 100 / 1.5 * 60, 1e-9);
  EXPECT_EQ(r.heating->fromMs, 500);
  EXPECT_EQ(r.heating->toMs, 2000);

  // A jump across a gap is no rate; nor is a window longer than any run.
  const Samples jump = {{0, 900}, {1000, 900}, {2000, 900}, {60000, 1000}, {61000, 1000}};
  // The 58000 ms step is a gap, so the runs are flat on both sides of it and no window spans the
  // jump.
  const analysis::MaxRates none = analysis::SteepestRates(jump, 1000, 1000);
  EXPECT_FALSE(none.heating);
  EXPECT_FALSE(none.cooling);
  // Three readings span only 2000 ms, shorter than a 3000 ms window.
  EXPECT_FALSE(analysis::SteepestRates(EverySecond({1, 2, 3}), 3000, 1000).heating);
  // Of equally steep windows, the first.
  const analysis::MaxRates even = analysis::SteepestRates(EverySecond({1, 2, 3, 4, 5, 6}), 2000, 1000);
  ASSERT_TRUE(even.heating);
  EXPECT_EQ(even.heating->fromMs, 0);
  EXPECT_EQ(even.heating->toMs, 2000);
}

TEST(HoldsTest, RunsWithinTheBand) {
  struct Case {
    const char* name;
    Samples samples;
    int64_t minMs;
    std::vector<Hold> holds;
  };
  // Target 1000, band 5. In the spike case the readings out of the band go from 2000 to 5000, 3000
  // ms, not over three intervals, so the run goes on to 6000; in the longer excursion they go from
  // 2000 to 6000 and the run ends at 1000. With a minimum of 1500 the first run, 1000 ms long, is
  // dropped.
  const std::vector<Case> cases = {
      {"bounds included", EverySecond({990, 995, 1000, 1005, 1006}), 0, {{1000, 3000}}},
      {"a spike out of the band", EverySecond({1000, 1001, 1010, 900, 1010, 1010, 999}), 0, {{0, 6000}}},
      {"a longer excursion",
       EverySecond({1000, 1001, 1010, 1010, 1010, 1010, 1010, 999, 998, 997}),
       0,
       {{0, 1000}, {7000, 9000}}},
      {"too short",
       EverySecond({1000, 1001, 1010, 1010, 1010, 1010, 1010, 999, 998, 997}),
       1500,
       {{7000, 9000}}},
      {"leaving for good", EverySecond({1000, 1001, 1010}), 0, {{0, 1000}}},
      {"a lone reading at the minimum of 0", EverySecond({990, 1000, 1010}), 0, {{1000, 1000}}},
      {"a gap ends a run",
       {{0, 1000}, {1000, 1000}, {2000, 1000}, {9000, 1000}, {10000, 1000}},
       0,
       {{0, 2000}, {9000, 10000}}},
      {"never within", EverySecond({900, 1100}), 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(analysis::Holds(c.samples, 1000, 5, c.minMs, analysis::ReadingInterval(c.samples)), c.holds)
        << c.name;
  }
}

// Two readings at one moment: the curve's value there is the last of them,
// the one it goes on from, at either end of a window.
TEST(RatesTest, AWindowEndAtAMomentOfTwoReadingsTakesTheCurvesValue) {
  struct Case {
    const char* name;
    Samples samples;
    double rate;  // the steepest heating, or cooling when negative
  };
  // If the first of two readings at one moment were taken, "heating, ending there" would give 30
  // degrees in a second, 1800 per minute; the last gives 10, that is 600.
  const std::vector<Case> cases = {
      {"heating, ending there", {{0, 1000}, {1000, 1030}, {1000, 1010}}, 600},
      {"heating, starting there", {{0, 1000}, {0, 1030}, {1000, 1040}}, 600},
      {"cooling, ending there", {{0, 1000}, {1000, 970}, {1000, 990}}, -600},
      {"cooling, starting there", {{0, 1000}, {0, 970}, {1000, 960}}, -600},
  };
  for (const Case& c : cases) {
    const analysis::MaxRates r = analysis::SteepestRates(c.samples, 1000, 1000);
    const std::optional<analysis::RateWindow>& w = c.rate > 0 ? r.heating : r.cooling;
    ASSERT_TRUE(w) << c.name;
    EXPECT_NEAR(w->perMinute, c.rate, 1e-9) << c.name;
    EXPECT_EQ(w->fromMs, 0) << c.name;
    EXPECT_EQ(w->toMs, 1000) << c.name;
  }
}

// The band's bounds are included as a reader of the log counts them: 1450.4
// is within 1450 ± 0.4 although the difference of the two doubles is a
// little more than the double nearest 0.4.
TEST(HoldsTest, BoundsAsWrittenAreWithinTheBand) {
  struct Case {
    double target, band, reading;
    bool within;
  };
  // Bounds written in tenths must count as within while a reading just past them, 1450.41, must
  // not, and the same must hold at 1e-5 ± 1e-6, so no fixed rounding to tenths passes every case.
  const Case cases[] = {
      {1450, 0.4, 1450.4, true},   {1450, 0.4, 1449.6, true},   {1450, 0.4, 1450.5, false},
      {1450, 0.4, 1450.41, false}, {1450, 0, 1450, true},       {0.1, 0.2, 0.3, true},
      {-273.2, 0.1, -273.1, true}, {1000.1, 0.2, 1000.3, true}, {6280.3, 0.1, 6280.2, true},
      {1e-5, 1e-6, 1.1e-5, true},  {1e-5, 1e-6, 1.2e-5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(analysis::WithinBand(c.reading, c.target, c.band), c.within)
        << c.reading << " in " << c.target << " ± " << c.band;
  }
  // 121 readings a second apart, all on the upper bound: one hold of two minutes.
  const Samples flat = EverySecond(std::vector<double>(121, 1450.4));
  // The readings run from 0 to 120000 ms, over the 60000 minimum, with no reading out of the band
  // to end the run.
  EXPECT_EQ(analysis::Holds(flat, 1450, 0.4, 60000, 1000), (std::vector<Hold>{{0, 120000}}));
}

TEST(EventsTest, AllQuestionsOfOneLog) {
  const Samples s = Corners(
      {{0, 900}, {200, 940}, {260, 958}, {470, 1000}, {1100, 1000}, {1200, 950}, {1260, 890}, {1300, 870}});
  analysis::EventsQuery q;
  q.thresholds = {{950.05, true}, {880, false}};
  q.hold = analysis::HoldQuery{1000, 2, 60000};
  const analysis::Events e = analysis::FindEvents(s, q);
  ASSERT_EQ(e.thresholds.size(), 2u);
  // 950.05 is crossed on the rise 940 to 958 (18 degrees in 60 s from 200 s) after 10.05 / 18 of
  // 60 s, at 233.5 s, and on the fall 1000 to 950 (in 100 s from 1100 s) after 49.95 / 50 of 100
  // s, at 1199.9 s; between them lie the 966400 ms above.
  EXPECT_EQ(e.thresholds[0].crossings,
            (std::vector<Crossing>{{233500, true, false}, {1199900, false, false}}));
  EXPECT_NEAR(e.thresholds[0].millisOnSide, 966400, 1e-6);
  // 890 to 870 over the last 40 s passes 880 halfway, at 1280 s, and stays below until the end at
  // 1300 s.
  EXPECT_EQ(e.thresholds[1].crossings, (std::vector<Crossing>{{1280000, true, false}}));
  EXPECT_NEAR(e.thresholds[1].millisOnSide, 20000, 1e-6);
  // The band 998 to 1002 is entered on the rise of 0.2 degrees a second at 460 s and left on the
  // fall of 0.5 a second at 1104 s.
  EXPECT_EQ(e.holds, (std::vector<Hold>{{460000, 1104000}}));
  EXPECT_EQ(e.summary.gaps, 0u);
  EXPECT_EQ(e.summary.durationMs, 1300000);
}

}  // namespace
