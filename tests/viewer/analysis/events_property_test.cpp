// The events query against a small, plain reference written here, on log
// folders generated from a seed: several data files, random intervals,
// noise, ramps, holds, gaps, steps back in time, readings at the same
// moment, logs of one and two readings. Any disagreement names its seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/user_prompts.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "viewer/core/analysis/events.h"
#include "viewer/core/data/log_loader.h"

namespace {

using analysis::Sample;
using Samples = std::vector<Sample>;

// ---- The reference: each rule as the man page words it, computed the long way.

int64_t RefInterval(const Samples& s) {
  std::vector<int64_t> forward;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i].ms > s[i - 1].ms) forward.push_back(s[i].ms - s[i - 1].ms);
  }
  if (forward.empty()) return 0;
  std::sort(forward.begin(), forward.end());
  return forward[(forward.size() - 1) / 2];  // of an even count the lower middle
}

// A gap: a step back in time or one longer than three intervals.
bool RefGap(const Samples& s, size_t i, int64_t interval) {
  const int64_t step = s[i].ms - s[i - 1].ms;
  return step < 0 || step > 3 * interval;
}

// The stretches between gaps, as [first, last] indexes.
std::vector<std::pair<size_t, size_t>> RefRuns(const Samples& s, int64_t interval) {
  std::vector<std::pair<size_t, size_t>> runs;
  size_t first = 0;
  for (size_t i = 1; i <= s.size(); ++i) {
    if (i == s.size() || RefGap(s, i, interval)) {
      runs.push_back({first, i - 1});
      first = i;
    }
  }
  if (s.empty()) runs.clear();
  return runs;
}

struct RefCrossing {
  int64_t ms;
  bool entering;
  bool afterGap;
};

// Entering and leaving the side (strictly above, or strictly below).
std::vector<RefCrossing> RefCrossings(const Samples& s, double t, bool above, int64_t interval) {
  const auto onSide = [&](double v) { return above ? v > t : v < t; };
  std::vector<RefCrossing> out;
  for (size_t i = 1; i < s.size(); ++i) {
    const bool was = onSide(s[i - 1].temperature);
    const bool is = onSide(s[i].temperature);
    if (was == is) continue;
    if (RefGap(s, i, interval)) {
      out.push_back({s[i].ms, is, true});
      continue;
    }
    // Linear interpolation between the two readings.
    const double share = (t - s[i - 1].temperature) / (s[i].temperature - s[i - 1].temperature);
    const double at = static_cast<double>(s[i - 1].ms) + share * static_cast<double>(s[i].ms - s[i - 1].ms);
    out.push_back({static_cast<int64_t>(std::llround(at)), is, false});
  }
  return out;
}

// Milliseconds on the side, integrated in small slices along the lines.
double RefMillisOnSide(const Samples& s, double t, bool above, int64_t interval) {
  double total = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (RefGap(s, i, interval) || s[i].ms == s[i - 1].ms) continue;
    const double a = s[i - 1].temperature, b = s[i].temperature;
    const double length = static_cast<double>(s[i].ms - s[i - 1].ms);
    const auto side = [&](double v) { return above ? v - t : t - v; };  // > 0 on the side
    const double sa = side(a), sb = side(b);
    if (sa > 0 && sb > 0) {
      total += length;
    } else if (sa > 0 || sb > 0) {
      total += length * std::max(sa, sb) / std::fabs(sa - sb);
    }
  }
  return total;
}

// The curve within a run: straight between readings; at a moment with
// several readings, the last of them.
double RefValueAt(const Samples& s, size_t first, size_t last, int64_t ms) {
  size_t j = first;
  for (size_t k = first; k <= last; ++k) {
    if (s[k].ms <= ms) j = k;
  }
  if (s[j].ms == ms || j == last) return s[j].temperature;
  const double f = static_cast<double>(ms - s[j].ms) / static_cast<double>(s[j + 1].ms - s[j].ms);
  return s[j].temperature + f * (s[j + 1].temperature - s[j].temperature);
}

// The steepest heating (sign +1) or cooling (-1) over windows of w that
// start or end at a reading, within a run.
std::optional<double> RefSteepest(const Samples& s, int64_t w, int64_t interval, int sign) {
  std::optional<double> best;
  for (const auto& [first, last] : RefRuns(s, interval)) {
    for (size_t k = first; k <= last; ++k) {
      for (const int64_t from : {s[k].ms - w, s[k].ms}) {
        if (from < s[first].ms || from + w > s[last].ms) continue;
        const double rate = (RefValueAt(s, first, last, from + w) - RefValueAt(s, first, last, from)) /
                            (static_cast<double>(w) / 60000.0);
        if (rate * sign > 0 && (!best || rate * sign > *best * sign)) best = rate;
      }
    }
  }
  return best;
}

// The rates the curve gives for [from, from + w] in each run that holds it
// (runs overlap in time where a file starts before the one ahead ended).
std::vector<double> RefRatesOver(const Samples& s, int64_t from, int64_t w, int64_t interval) {
  std::vector<double> rates;
  for (const auto& [first, last] : RefRuns(s, interval)) {
    if (from >= s[first].ms && from + w <= s[last].ms) {
      rates.push_back((RefValueAt(s, first, last, from + w) - RefValueAt(s, first, last, from)) /
                      (static_cast<double>(w) / 60000.0));
    }
  }
  return rates;
}

// Within the band as the log's numbers are written: in tenths of a degree.
bool RefWithin(double v, double target, double band) {
  return std::llabs(std::llround(v * 10) - std::llround(target * 10)) <= std::llround(band * 10);
}

// Runs of readings within the band; readings outside it for longer than
// three intervals (first to last of them) or a gap end one.
std::vector<analysis::Hold> RefHolds(const Samples& s, const analysis::HoldQuery& q, int64_t interval) {
  constexpr size_t kNone = SIZE_MAX;
  std::vector<analysis::Hold> holds;
  for (const auto& [first, last] : RefRuns(s, interval)) {
    size_t from = kNone, to = kNone, firstOut = kNone;
    const auto close = [&] {
      if (from != kNone && s[to].ms - s[from].ms >= q.minMs) holds.push_back({s[from].ms, s[to].ms});
      from = to = kNone;
    };
    for (size_t k = first; k <= last; ++k) {
      if (!RefWithin(s[k].temperature, q.target, q.band)) {
        if (firstOut == kNone) firstOut = k;
        continue;
      }
      if (firstOut != kNone && s[k - 1].ms - s[firstOut].ms > 3 * interval) close();
      if (from == kNone) from = k;
      to = k;
      firstOut = kNone;
    }
    close();
  }
  return holds;
}

// ---- Generated logs.

struct Generated {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  analysis::EventsQuery query;
};

// A temperature as the pyrometer gives it: tenths of a degree.
double Tenths(double v) { return std::round(v * 10) / 10; }

Generated Generate(uint32_t seed) {
  std::mt19937 rng(seed);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  Generated g;
  // Some logs have one or two readings only.
  const int shape = pick(0, 9);
  const int totalReadings = shape == 0 ? 1 : shape == 1 ? 2 : pick(3, 400);
  const int fileCount = std::min(totalReadings, pick(1, 4));
  const int64_t step = std::vector<int64_t>{100, 250, 500, 1000, 2000, 5000}[static_cast<size_t>(pick(0, 5))];
  const double holdAt = Tenths(uniform(600, 1500));

  // The start: some seasons, among them the two clock changes of Prague.
  const platform::SystemTime starts[] = {
      platform::MakeSystemTime(2006, 3, 5, 14, 7, 9), platform::MakeSystemTime(2006, 3, 26, 1, 50, 0),
      platform::MakeSystemTime(2006, 10, 29, 1, 50, 0), platform::MakeSystemTime(2006, 10, 29, 2, 30, 0),
      platform::MakeSystemTime(2026, 12, 17, 4, 50, 57)};
  platform::CalendarTime fileStart = platform::ToCalendarTime(starts[pick(0, 4)]);

  double temperature = Tenths(uniform(500, 1400));
  int segmentLeft = 0;
  double slope = 0;  // degrees a reading
  int made = 0;
  for (int f = 0; f < fileCount; ++f) {
    const int count = f + 1 == fileCount ? totalReadings - made : pick(0, (totalReadings - made) / 2);
    platform::SystemTime header;
    platform::BreakDownLocal(fileStart, header);
    std::string bytes = logformat::HeaderLine(header) + std::string(logformat::kLineEnd);
    double offset = uniform(-2, 1);  // a little before the header too
    for (int i = 0; i < count; ++i, ++made) {
      if (segmentLeft-- <= 0) {
        segmentLeft = pick(5, 80);
        switch (pick(0, 3)) {
          case 0:  // a hold at one temperature
            temperature = holdAt;
            slope = 0;
            break;
          case 1:
            slope = uniform(-3, 3);
            break;
          case 2:
            slope = uniform(-30, 30);
            break;
          default:
            slope = 0;
        }
      }
      const double noise = pick(0, 3) == 0 ? Tenths(uniform(-1, 1)) : 0;
      temperature = std::clamp(temperature + slope, -273.2, 6280.3);
      bytes += logformat::ReadingLine(offset, Tenths(temperature + noise)) + std::string(logformat::kLineEnd);
      // The next reading: mostly one step on, sometimes jitter, the same
      // moment, a gap, or a step back.
      const int what = pick(0, 99);
      double next = static_cast<double>(step) / 1000.0;
      if (what < 15) next *= uniform(0.5, 1.5);
      if (what >= 15 && what < 18) next = 0;
      if (what >= 18 && what < 20) next *= uniform(4, 50);
      if (what == 20) next = -next * pick(1, 5);
      offset += next;
    }
    g.files.push_back({logformat::DataFileName(f), bytes});
    // The next file: after this one, or overlapping it, or after a pause.
    const int64_t length = static_cast<int64_t>(std::ceil(offset));
    fileStart += pick(0, 5) == 0 ? length - pick(1, 30) : length + (pick(0, 4) == 0 ? pick(10, 600) : 0);
  }

  // Thresholds about the data, one of them the hold's own temperature.
  g.query.thresholds.push_back({holdAt, pick(0, 1) == 0});
  for (int k = pick(0, 3); k > 0; --k)
    g.query.thresholds.push_back({Tenths(uniform(500, 1500)), pick(0, 1) == 0});
  g.query.rateWindowMs = std::vector<int64_t>{1, 500, 1000, 5000, 60000}[static_cast<size_t>(pick(0, 4))];
  g.query.hold =
      analysis::HoldQuery{holdAt + std::vector<double>{0, 0.3, -0.5}[static_cast<size_t>(pick(0, 2))],
                          std::vector<double>{0, 0.3, 0.5, 2}[static_cast<size_t>(pick(0, 3))],
                          std::vector<int64_t>{0, 1000, 30000}[static_cast<size_t>(pick(0, 2))]};
  return g;
}

// ---- The comparison.

void ExpectSameRate(const Samples& s, const std::optional<analysis::RateWindow>& got,
                    std::optional<double> want, int64_t w, int64_t interval) {
  ASSERT_EQ(got.has_value(), want.has_value()) << (want ? *want : got->perMinute);
  if (!got) return;
  const double tolerance = 1e-9 * std::max(1.0, std::fabs(*want));
  EXPECT_NEAR(got->perMinute, *want, tolerance);
  // The window given is one that has that rate.
  EXPECT_EQ(got->toMs - got->fromMs, w);
  const std::vector<double> own = RefRatesOver(s, got->fromMs, w, interval);
  EXPECT_TRUE(std::any_of(own.begin(), own.end(),
                          [&](double r) { return std::fabs(r - got->perMinute) <= tolerance; }))
      << "no run gives " << got->perMinute << " over " << got->fromMs << " to " << got->toMs;
}

TEST(EventsProperty, AgreesWithThePlainReferenceOnGeneratedLogs) {
  testing_support::ScopedTimeZone tz("Europe/Prague");
  testing_support::TempDir dir;
  // How many logs showed each thing, so that the generator is known to reach them.
  int withGap = 0, withStepBack = 0, withSameMoment = 0, withCrossing = 0, withHold = 0, tiny = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Generated g = Generate(seed);
    const std::string folder = dir.Path("log" + std::to_string(seed));
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : g.files) testing_support::WriteFileBytes(folder + "/" + name, bytes);

    CSolvantaDoc doc;
    platform::SilentPrompts prompts;
    ASSERT_EQ(viewer::LoadLogFolder(folder, doc, prompts).outcome, viewer::LoadResult::Outcome::Complete);
    const Samples s = analysis::PlacedSamples(doc);
    const analysis::Events e = analysis::FindEvents(s, g.query);
    // Read from the document's series in place: the same answers to the bit.
    EXPECT_TRUE(analysis::FindEvents(analysis::PlacedReadings(doc), g.query) == e);

    const int64_t interval = RefInterval(s);
    ASSERT_EQ(e.summary.interval, interval);
    size_t gaps = 0;
    for (size_t i = 1; i < s.size(); ++i) gaps += RefGap(s, i, interval) ? 1 : 0;
    EXPECT_EQ(e.summary.gaps, gaps);

    ASSERT_EQ(e.thresholds.size(), g.query.thresholds.size());
    for (size_t k = 0; k < e.thresholds.size(); ++k) {
      const analysis::Threshold& t = g.query.thresholds[k];
      SCOPED_TRACE((t.above ? "above " : "below ") + std::to_string(t.temperature));
      const std::vector<RefCrossing> want = RefCrossings(s, t.temperature, t.above, interval);
      const std::vector<analysis::Crossing>& got = e.thresholds[k].crossings;
      ASSERT_EQ(got.size(), want.size());
      for (size_t c = 0; c < want.size(); ++c) {
        EXPECT_NEAR(static_cast<double>(got[c].ms), static_cast<double>(want[c].ms), 1) << "crossing " << c;
        EXPECT_EQ(got[c].rising, want[c].entering) << "crossing " << c;
        EXPECT_EQ(got[c].afterGap, want[c].afterGap) << "crossing " << c;
      }
      const double millis = RefMillisOnSide(s, t.temperature, t.above, interval);
      EXPECT_NEAR(e.thresholds[k].millisOnSide, millis, 1e-6 * std::max(1.0, millis));
    }

    ExpectSameRate(s, e.rates.heating, RefSteepest(s, g.query.rateWindowMs, interval, +1),
                   g.query.rateWindowMs, interval);
    ExpectSameRate(s, e.rates.cooling, RefSteepest(s, g.query.rateWindowMs, interval, -1),
                   g.query.rateWindowMs, interval);

    const std::vector<analysis::Hold> holds = RefHolds(s, *g.query.hold, interval);
    ASSERT_EQ(e.holds.size(), holds.size());
    for (size_t h = 0; h < holds.size(); ++h) EXPECT_EQ(e.holds[h], holds[h]) << "hold " << h;
    if (HasFailure()) break;  // one seed's story is enough to read

    bool stepBack = false, sameMoment = false, crossing = false;
    for (size_t i = 1; i < s.size(); ++i) {
      stepBack = stepBack || s[i].ms < s[i - 1].ms;
      sameMoment = sameMoment || s[i].ms == s[i - 1].ms;
    }
    for (const analysis::ThresholdEvents& t : e.thresholds) crossing = crossing || !t.crossings.empty();
    withGap += gaps > 0;
    withStepBack += stepBack;
    withSameMoment += sameMoment;
    withCrossing += crossing;
    withHold += !e.holds.empty();
    tiny += s.size() <= 2;
  }
  if (HasFailure()) return;  // the loop stopped early
  EXPECT_GT(withGap, 20);
  EXPECT_GT(withStepBack, 10);
  EXPECT_GT(withSameMoment, 20);
  EXPECT_GT(withCrossing, 50);
  EXPECT_GT(withHold, 20);
  EXPECT_GT(tiny, 10);
}

}  // namespace
