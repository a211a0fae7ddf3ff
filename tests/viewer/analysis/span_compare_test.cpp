// Figures of a span and the alignment of a reference run.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/analysis/compare_alignment.h"
#include "viewer/core/analysis/span_figures.h"
#include "viewer/core/analysis/span_time.h"

namespace {

using analysis::Sample;
using analysis::SpanFigures;
using testing_support::FillDoc;

// One reading a second, then a gap of seven seconds.
const std::vector<Sample> kRun = {{0, 100},    {1000, 200},  {2000, 300},
                                  {3000, 200}, {10000, 500}, {11000, 500}};

TEST(SpanFigures, EdgesGapsAndTheTimeAboveAsATable) {
  struct Case {
    const char* what;
    int64_t from, to;
    std::optional<double> threshold;
    size_t readings;
    double min, max, mean, millisAbove;
  };
  const Case cases[] = {
      {"whole log", 0, 11000, 250, 6, 100, 500, 300, 2000},
      {"given backwards", 11000, 0, 250, 6, 100, 500, 300, 2000},
      // The steps through 250 are cut by the edges: half of each is inside.
      {"edges inside steps", 1500, 2500, 250, 1, 300, 300, 300, 1000},
      {"edges on readings", 1000, 3000, 250, 3, 200, 300, 700.0 / 3, 1000},
      {"one moment", 2000, 2000, 250, 1, 300, 300, 300, 0},
      // Nothing is known inside a gap, nothing is counted there.
      {"inside the gap", 4000, 9000, 100, 0, 0, 0, 0, 0},
      {"across the gap", 2500, 10500, 250, 2, 200, 500, 350, 500},
      {"before the log", -5000, -1000, 0, 0, 0, 0, 0, 0},
      {"no threshold", 0, 11000, std::nullopt, 6, 100, 500, 300, 0},
      // Strictly above: a line that only touches the threshold adds nothing.
      {"touching", 0, 11000, 500, 6, 100, 500, 300, 0},
  };
  for (const Case& c : cases) {
    const SpanFigures f = analysis::FiguresOfSpan(kRun, c.from, c.to, c.threshold, 1000);
    EXPECT_EQ(f.readings, c.readings) << c.what;
    EXPECT_EQ(f.fromMs, std::min(c.from, c.to)) << c.what;
    EXPECT_EQ(f.threshold, c.threshold) << c.what;
    if (c.readings > 0) {
      EXPECT_DOUBLE_EQ(f.minimum, c.min) << c.what;
      EXPECT_DOUBLE_EQ(f.maximum, c.max) << c.what;
      EXPECT_DOUBLE_EQ(f.mean, c.mean) << c.what;
    }
    EXPECT_NEAR(f.millisAbove, c.millisAbove, 1e-6) << c.what;
  }
}

TEST(SpanFigures, ReadingsWithoutAPlaceOrANumberTakeNoPart) {
  testing_support::ScopedTimeZone zone("UTC0");
  CSolvantaDoc doc;
  FillDoc(doc, {{0, 100}, {1, 200}, {2, NAN}, {3, 400}});
  // A reading whose header the calendar could not place, with a temperature
  // that would be the highest and the lowest.
  doc.Append(logformat::PlacedTime{}, 99999);
  doc.Append(logformat::PlacedTime{}, -99999);
  const int64_t start = doc.GetStartTime() * 1000;
  const analysis::PlacedReadings placed(doc);
  const SpanFigures f =
      analysis::FiguresOfSpan(placed, start, start + 3000, 150.0, analysis::ReadingInterval(placed));
  EXPECT_EQ(f.readings, 3u);
  EXPECT_EQ(f.minimum, 100);
  EXPECT_EQ(f.maximum, 400);
  EXPECT_NEAR(f.mean, 700.0 / 3, 1e-9);
  // From 100 to 200 over a second, above 150 for half of it; the unknown
  // reading at 2 s leaves the line from 200 at 1 s to 400 at 3 s.
  EXPECT_NEAR(f.millisAbove, 500 + 2000, 1e-6);
}

class AlignmentTest : public ::testing::Test {
 protected:
  testing_support::ScopedTimeZone zone_{"UTC0"};
  CSolvantaDoc log_;
  CSolvantaDoc reference_;
  const platform::SystemTime earlier_ = platform::MakeSystemTime(2006, 3, 4, 10, 0, 0);
};

TEST_F(AlignmentTest, StartsMeetOrFirstCrossingsMeetAsATable) {
  // The log heats through 500 half-way between 0 s and 60 s; the reference,
  // a day earlier, after 10 s, falls back and heats again.
  FillDoc(log_, {{0, 400}, {60, 600}, {120, 700}});
  FillDoc(reference_, {{0, 400}, {20, 600}, {40, 450}, {60, 650}}, earlier_);
  const int64_t day =
      (platform::ToCalendarTime(testing_support::kLogStart) - platform::ToCalendarTime(earlier_)) * 1000;
  struct Case {
    const char* what;
    analysis::Alignment how;
    analysis::AlignmentResult::Failure failure;
    int64_t shift;
  };
  using Failure = analysis::AlignmentResult::Failure;
  const Case cases[] = {
      {"starts", {false, 0}, Failure::None, day},
      {"first rise through 500", {true, 500}, Failure::None, day + 30000 - 10000},
      // 625 only on the last steps: the log's at 75 s, the reference's at 57.5 s.
      {"first pass through 625", {true, 625}, Failure::None, day + 75000 - 57500},
      {"the log never gets there", {true, 800}, Failure::LogNeverCrosses, 0},
      {"the reference never gets there", {true, 680}, Failure::ReferenceNeverCrosses, 0},
  };
  for (const Case& c : cases) {
    const analysis::AlignmentResult r = analysis::AlignReference(log_, reference_, c.how);
    EXPECT_EQ(r.failure, c.failure) << c.what;
    if (c.failure == Failure::None) {
      EXPECT_EQ(r.shiftMs, c.shift) << c.what;
    }
  }
}

TEST_F(AlignmentTest, AFallIsAFirstCrossingToo) {
  FillDoc(log_, {{0, 900}, {10, 700}});
  FillDoc(reference_, {{0, 900}, {100, 700}}, earlier_);
  const analysis::AlignmentResult r = analysis::AlignReference(log_, reference_, {true, 800});
  ASSERT_EQ(r.failure, analysis::AlignmentResult::Failure::None);
  const int64_t logCrossing = platform::ToCalendarTime(testing_support::kLogStart) * 1000 + 5000;
  const int64_t refCrossing = platform::ToCalendarTime(earlier_) * 1000 + 50000;
  EXPECT_EQ(r.shiftMs, logCrossing - refCrossing);
}

TEST_F(AlignmentTest, TheShiftedCopyLiesOnTheLogsAxisAndKeepsItsUnplacedReadings) {
  FillDoc(reference_, {{0, 400}, {20.5, 600}}, earlier_);
  reference_.Append(logformat::PlacedTime{logformat::kUnplacedTime, 7}, 800);
  const CSolvantaDoc copy = analysis::ShiftedCopy(reference_, 86400000 + 250);
  ASSERT_EQ(copy.ReadingCount(), 3u);
  const int64_t base = platform::ToCalendarTime(earlier_) * 1000 + 86400000 + 250;
  EXPECT_EQ(copy.CalendarMsAt(0), base);
  EXPECT_EQ(copy.CalendarMsAt(1), base + 20500);
  EXPECT_EQ(copy.CalendarMsAt(2), CSolvantaDoc::kUnplacedMs);
  EXPECT_EQ(copy.TemperatureAt(1), 600);
  EXPECT_EQ(copy.GetStartTime(), platform::ToCalendarTime(earlier_) + 86400);
  // Moved before the calendar's start, a reading has no place.
  const CSolvantaDoc before =
      analysis::ShiftedCopy(reference_, -platform::ToCalendarTime(earlier_) * 1000 - 1);
  EXPECT_EQ(before.CalendarMsAt(0), CSolvantaDoc::kUnplacedMs);
  EXPECT_EQ(before.CalendarMsAt(1), 20499);
}

}  // namespace

namespace {

TEST(SpanTime, DateTimesAndClockTimesOnTheFirstDayAsATable) {
  testing_support::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const platform::SystemTime first = platform::MakeSystemTime(2006, 3, 5, 13, 59, 58);
  const int64_t day = platform::ToCalendarTime(platform::MakeSystemTime(2006, 3, 5, 0, 0, 0)) * 1000;
  struct Case {
    const char* text;
    std::optional<int64_t> ms;
  };
  const Case cases[] = {
      {"2006-03-05T14:01:00", day + (14 * 3600 + 60) * 1000},
      {"2006-03-05 14:01:00.5", day + (14 * 3600 + 60) * 1000 + 500},
      {"14:01:00", day + (14 * 3600 + 60) * 1000},
      {"00:00:00.125", day + 125},
      {"2006-03-06T00:00:00", day + 86400000},
      // In summer the offset is an hour more: the local clock time counts.
      {"2006-07-01T12:00:00",
       platform::ToCalendarTime(platform::MakeSystemTime(2006, 7, 1, 12, 0, 0)) * 1000},
      {"2006-02-29T00:00:00", std::nullopt},
      {"2004-02-29T00:00:00",
       platform::ToCalendarTime(platform::MakeSystemTime(2004, 2, 29, 0, 0, 0)) * 1000},
      {"24:00:00", std::nullopt},
      {"14:60:00", std::nullopt},
      {"14:01", std::nullopt},
      {"14:01:00.1234", std::nullopt},
      {"14:01:00Z", std::nullopt},
      {"1969-12-31T23:59:59", std::nullopt},
      {"3001-01-01T00:00:00", std::nullopt},
      {"", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(analysis::ParseSpanTime(c.text, first), c.ms) << c.text;
}

}  // namespace

namespace {

TEST(SpanFiguresCache, GivesWhatTheWholeSeriesGivesForAnySpan) {
  testing_support::ScopedTimeZone zone("UTC0");
  // In time order with a gap and readings that are not numbers, one at an
  // edge of the spans below; then the same after a step back in time.
  std::vector<std::pair<double, double>> readings;
  for (int s = 0; s < 200; ++s) {
    if (s >= 80 && s < 95) continue;
    readings.emplace_back(s * 0.5, (s == 40 || s == 41 || s == 120) ? NAN : 1000 + 30 * std::sin(s / 7.0));
  }
  CSolvantaDoc inOrder;
  FillDoc(inOrder, readings);
  readings.emplace_back(3, 1010);
  CSolvantaDoc stepBack;
  FillDoc(stepBack, readings);
  for (const CSolvantaDoc* doc : {&inOrder, &stepBack}) {
    analysis::SpanFiguresCache cache;
    const analysis::PlacedReadings placed(*doc);
    const int64_t interval = analysis::ReadingInterval(placed);
    const int64_t start = doc->GetStartTime() * 1000;
    for (const auto& [from, to] : std::vector<std::pair<int64_t, int64_t>>{{0, 99500},
                                                                           {20000, 20500},
                                                                           {20250, 21000},
                                                                           {39000, 48000},
                                                                           {41000, 46000},
                                                                           {-500, 100},
                                                                           {60000, 59000},
                                                                           {99500, 200000},
                                                                           {150000, 160000}}) {
      for (const std::optional<double> threshold : {std::optional<double>(), std::optional<double>(1010.0)}) {
        const SpanFigures whole =
            analysis::FiguresOfSpan(placed, start + from, start + to, threshold, interval);
        const SpanFigures quick = cache.Figures(*doc, start + from, start + to, threshold);
        EXPECT_EQ(quick.readings, whole.readings) << from << ".." << to;
        EXPECT_EQ(quick.minimum, whole.minimum) << from << ".." << to;
        EXPECT_EQ(quick.maximum, whole.maximum) << from << ".." << to;
        EXPECT_NEAR(quick.mean, whole.mean, 1e-9) << from << ".." << to;
        EXPECT_NEAR(quick.millisAbove, whole.millisAbove, 1e-6) << from << ".." << to;
      }
    }
  }
}

}  // namespace
