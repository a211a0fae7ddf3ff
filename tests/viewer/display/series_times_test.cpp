#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/series_times.h"

using platform::CalendarTime;
using testing_support::FillDoc;
using testing_support::ScopedTimeZone;

namespace {

// The readings' offsets from the log's start, in time order.
std::vector<double> OrderedOffsets(const CSolvantaDoc& doc, const display::SeriesTimes& times) {
  std::vector<double> out;
  const CalendarTime s = doc.GetStartTime();
  for (size_t k = 0; k < times.size(); ++k) {
    out.push_back(static_cast<double>(times.TimeAt(k) - s) + times.MillisecondsAt(k) * 0.001);
  }
  return out;
}

// Takes the readings at positions `unplaced` out of the calendar, as a load
// does with a reading it cannot place.
void Unplace(CSolvantaDoc& doc, std::initializer_list<size_t> unplaced) {
  CSolvantaDoc out;
  out.m_startTime = doc.m_startTime;
  out.m_headerText = doc.m_headerText;
  for (size_t i = 0; i < doc.ReadingCount(); ++i) {
    const bool take = std::find(unplaced.begin(), unplaced.end(), i) != unplaced.end();
    out.Append(doc.ReadingAt(i), take ? CSolvantaDoc::kUnplaced : doc.CalendarAt(i));
  }
  doc = std::move(out);
}

}  // namespace

TEST(SeriesTimes, OrdersOncePerSeriesAndNoticesANewOne) {
  ScopedTimeZone tz("UTC");
  CSolvantaDoc doc;
  FillDoc(doc, {{0.0, 1.0}, {10.5, 2.0}, {20.0, 3.0}});
  display::SeriesTimes times;
  times.Update(doc);
  EXPECT_EQ(OrderedOffsets(doc, times), (std::vector<double>{0.0, 10.5, 20.0}));

  // Replaced in place with the same length: noticed by its times.
  FillDoc(doc, {{100.0, 1.0}, {90.0, 2.0}, {120.0, 3.0}});
  times.Update(doc);
  EXPECT_EQ(OrderedOffsets(doc, times), (std::vector<double>{90.0, 100.0, 120.0}));
  EXPECT_EQ(times.Index(0), 1u);
}

TEST(SeriesTimes, AClockSetBackIsOrderedAndUnplacedReadingsLeftOut) {
  ScopedTimeZone tz("UTC");
  CSolvantaDoc doc;
  // An hour, then the clock set back by an hour, then on; equal times keep
  // their load order.
  FillDoc(doc, {{0, 1}, {1800, 2}, {3600, 3}, {0, 4}, {1800.5, 5}, {3600, 6}, {5400, 7}});
  Unplace(doc, {1});
  display::SeriesTimes times;
  times.Update(doc);
  ASSERT_EQ(times.size(), 6u);
  std::vector<double> temperatures;
  for (size_t k = 0; k < times.size(); ++k) {
    temperatures.push_back(doc.TemperatureAt(times.Index(k)));
  }
  EXPECT_EQ(temperatures, (std::vector<double>{1, 4, 5, 3, 6, 7}));
}

TEST(SeriesTimes, TheCurveRunsFromTheReadingBeforeTheLeftEdgeToTheOneAfterTheRightEdge) {
  ScopedTimeZone tz("UTC");
  CSolvantaDoc doc;
  // Three readings share second 30: only the one exactly on it is at the edge.
  FillDoc(doc, {{10, 0}, {20, 0}, {30, 0}, {30.25, 0}, {30.5, 0}, {40, 0}, {50, 0}});
  display::SeriesTimes times;
  times.Update(doc);
  const CalendarTime s = doc.GetStartTime();
  struct Case {
    CalendarTime left, right;
    size_t first, last;
  };
  const Case cases[] = {
      {s + 25, s + 45, 1, 6},  // 20 s before the edge, 50 s after it
      {s + 30, s + 40, 2, 5},  // on both edges: exactly those
      {s + 31, s + 39, 4, 5},  // the last reading of second 30 precedes 31
      {s + 0, s + 15, 0, 1},   // nothing before the left edge: the first reading
      {s + 45, s + 99, 5, 6},  // nothing after the right edge: the last
      {s + 60, s + 99, 6, 6},  // everything earlier: the last alone
      {s - 99, s + 5, 0, 0},   // everything later: the first alone
  };
  for (const Case& c : cases) {
    const auto range = times.CurveRange(c.left, c.right);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, c.first) << c.left - s;
    EXPECT_EQ(range->last, c.last) << c.left - s;
  }

  FillDoc(doc, {{10, 0}, {20, 0}});
  Unplace(doc, {0, 1});
  times.Update(doc);
  EXPECT_FALSE(times.CurveRange(s, s + 300));
}

TEST(SeriesTimes, ExtremesOfAnyRangeMatchAPassOverItsReadings) {
  // Three levels of blocks (more than 64 * 64 positions), a clock set back
  // halfway (an order of its own), readings without a number and spikes.
  ScopedTimeZone tz("UTC");
  std::vector<std::pair<double, double>> readings;
  uint32_t noise = 99;
  for (int i = 0; i < 3 * 64 * 64 + 37; ++i) {
    noise = noise * 1664525u + 1013904223u;
    double t = 1000.0 + static_cast<double>(noise >> 20) / 64.0;
    if (i % 1000 == 17) t = 1500.0 + i;
    if (i % 777 == 5) t = std::nan("");
    const double offset = i < 6000 ? i * 0.5 : i * 0.5 - 1000.0;
    readings.push_back({offset, t});
  }
  CSolvantaDoc doc;
  FillDoc(doc, readings);
  display::SeriesTimes times;
  times.Update(doc);
  ASSERT_EQ(times.size(), readings.size());

  std::vector<std::pair<size_t, size_t>> ranges = {{0, 0},
                                                   {0, 1},
                                                   {0, times.size()},
                                                   {5, 6},
                                                   {63, 65},
                                                   {64, 128},
                                                   {64, 4096},
                                                   {4095, 8193},
                                                   {1, times.size() - 1},
                                                   {times.size() - 1, times.size()}};
  for (int r = 0; r < 300; ++r) {
    noise = noise * 1664525u + 1013904223u;
    const size_t a = (noise >> 8) % times.size();
    noise = noise * 1664525u + 1013904223u;
    const size_t b = a + (noise >> 8) % (times.size() - a + 1);
    ranges.push_back({a, b});
  }
  for (const auto& [a, b] : ranges) {
    double low = INFINITY, high = -INFINITY;
    for (size_t k = a; k < b; ++k) {
      const double t = doc.TemperatureAt(times.Index(k));
      if (t < low) low = t;
      if (t > high) high = t;
    }
    const display::SeriesTimes::Extremes e = times.ExtremesOf(a, b);
    EXPECT_EQ(e.low, low) << a << ".." << b;
    EXPECT_EQ(e.high, high) << a << ".." << b;
  }
  // A range of nothing but readings without a number has no extremes.
  const size_t nan = [&] {
    for (size_t k = 0;; ++k) {
      if (std::isnan(doc.TemperatureAt(times.Index(k)))) return k;
    }
  }();
  const display::SeriesTimes::Extremes none = times.ExtremesOf(nan, nan + 1);
  EXPECT_GT(none.low, none.high);
}

// Follow grows the series in place: the order, the extremes and the interval
// taken in where it grew must be what a new series of the same readings gives,
// whether the new readings go on from the last ones or step back in time.
TEST(SeriesTimes, AGrowingSeriesIsTakenInAsIfNew) {
  ScopedTimeZone tz("UTC");
  std::mt19937 random(27);
  CSolvantaDoc doc;
  display::SeriesTimes grown;
  platform::CalendarTime clock = 1'200'000'000;
  int ms = 0;
  const auto append = [&](size_t n, int backEvery, int unplacedEvery) {
    for (size_t i = 0; i < n; ++i) {
      ms += 100 + static_cast<int>(random() % 7);
      if (backEvery > 0 && random() % static_cast<unsigned>(backEvery) == 0) ms -= 60'000;
      const double temperature =
          random() % 50 == 0 ? NAN : 800.0 + static_cast<double>(random() % 4000) / 10.0;
      const bool unplaced = unplacedEvery > 0 && random() % static_cast<unsigned>(unplacedEvery) == 0;
      const platform::CalendarTime at = clock + ms / 1000;
      logformat::PlacedTime placed;
      placed.seconds = unplaced ? logformat::kUnplacedTime : at;
      placed.ms = static_cast<uint16_t>(((ms % 1000) + 1000) % 1000);
      doc.Append(placed, temperature);
    }
  };
  const auto expectSame = [&](const char* step) {
    display::SeriesTimes fresh;
    CSolvantaDoc copy = doc;  // another series with the same readings
    fresh.Update(copy);
    grown.Update(doc);
    ASSERT_EQ(grown.size(), fresh.size()) << step;
    for (size_t k = 0; k < fresh.size(); ++k) ASSERT_EQ(grown.Index(k), fresh.Index(k)) << step << " " << k;
    EXPECT_EQ(grown.IntervalMs(), fresh.IntervalMs()) << step;
    for (size_t a = 0; a < fresh.size(); a += 1 + random() % 3000) {
      const size_t b = std::min(fresh.size(), a + 1 + random() % 9000);
      const auto g = grown.ExtremesOf(a, b);
      const auto f = fresh.ExtremesOf(a, b);
      ASSERT_EQ(g.low, f.low) << step << " " << a << ".." << b;
      ASSERT_EQ(g.high, f.high) << step << " " << a << ".." << b;
    }
  };
  append(3000, 0, 0);
  expectSame("in order");
  for (int round = 0; round < 6; ++round) {
    append(1 + random() % 2000, 0, 0);
    expectSame("on in order");
  }
  append(500, 300, 0);
  expectSame("a clock set back");
  for (int round = 0; round < 6; ++round) {
    append(1 + random() % 2000, round % 2 == 0 ? 500 : 0, 400);
    expectSame("on, out of order, some unplaced");
  }
  // A series that changed otherwise is ordered anew.
  doc.TruncateSeries(100);
  expectSame("truncated");
}
