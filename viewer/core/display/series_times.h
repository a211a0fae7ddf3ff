#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/calendar_time.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/step_median.h"

namespace display {

// Neighbouring readings further apart than this many reading intervals have
// a gap between them: the curve breaks there, and the cursor reads nothing.
// The same rule as the log analysis (solvanta-cli events and info).
inline constexpr int64_t kGapIntervals = 3;
inline bool IsCurveGap(int64_t stepMs, int64_t intervalMs) {
  // An interval a third of the type's range or more has no longer step.
  return intervalMs > 0 && intervalMs <= INT64_MAX / kGapIntervals && stepMs > kGapIntervals * intervalMs;
}

// The readings of a series in the order of their calendar times, as the
// loader placed them. A series whose clock went back during the recording
// is not in time order; its order is sorted once per series (equal times
// keep their load order), and a series already in order costs nothing.
// Readings the calendar could not place have no position and are left out.
// A series that only grew at its end (Follow) is taken in where it changed:
// readings after the last time so far are added at the end, earlier ones
// merged into the positions after the earliest of them; nothing is sorted
// again and the extremes and the interval are redone only from there.
class SeriesTimes {
 public:
  // Forget the series: the next Update orders it again. Called after a load.
  void Invalidate();

  // Makes the order belong to doc's series, ordering it if it is new. A
  // series that changed without Invalidate is noticed by the document's
  // content id and its length.
  void Update(const CSolvantaDoc& doc);

  // Placed readings.
  size_t size() const { return count_; }
  // The reading at position k of the time order.
  size_t Index(size_t k) const { return identity_ ? k : order_[k]; }
  // Calendar time and milliseconds of the reading at position k.
  platform::CalendarTime TimeAt(size_t k) const {
    return viewer::StoredSeconds(series_[Index(k)].calendarMs);
  }
  int MillisecondsAt(size_t k) const { return viewer::StoredMilliseconds(series_[Index(k)].calendarMs); }

  // Positions first..last (both included) of the curve across the whole
  // seconds left..right: from the last reading at or before left (the first
  // reading when none is) to the first reading at or after right (the last
  // reading when none is). Milliseconds count, so of the readings within
  // left's second only one exactly on it is at the edge. Nothing when no
  // reading is placed.
  struct Range {
    size_t first;
    size_t last;
  };
  std::optional<Range> CurveRange(platform::CalendarTime left, platform::CalendarTime right) const;

  // Temperature of the reading at position k.
  double TemperatureAt(size_t k) const { return series_[Index(k)].temperature; }

  // Lowest and highest temperature among positions a..b-1, temperatures that
  // are not a number left out; low > high when none is left. Costs
  // O(log n) block look-ups rather than a pass over the positions.
  struct Extremes {
    double low;
    double high;
  };
  Extremes ExtremesOf(size_t a, size_t b) const;

  // The log's reading interval in milliseconds: the median of the steps
  // forward in time between neighbouring readings with a temperature (the
  // lower of the middle two of an even count); 0 when there is none.
  int64_t IntervalMs() const { return intervalMs_; }
  // Calendar milliseconds of the reading at position k.
  int64_t MillisAt(size_t k) const { return series_[Index(k)].calendarMs; }
  // No line joins positions k and k + 1: they lie further apart than
  // kGapIntervals reading intervals. The log has no reading between them.
  bool GapAfter(size_t k) const { return IsCurveGap(MillisAt(k + 1) - MillisAt(k), intervalMs_); }

  // Positions per block of the lowest level of the extremes kept per block.
  static constexpr size_t kBlock = 64;

 private:
  // Number of positions whose time lies before (t, 0), or at it as well.
  size_t CountBefore(platform::CalendarTime t, bool orAt) const;
  // Takes in the readings from length_ on of a series that grew.
  void Extend(const std::vector<viewer::StoredReading>& series);
  // Adds (sign +1) or removes (-1) the interval's steps between positions
  // from..count_-1, each taken from the reading before it.
  void CountSteps(size_t from, int sign);
  // The extremes of the blocks from the one holding position `from` on.
  void BuildLevels(size_t from);

  const viewer::StoredReading* series_ = nullptr;
  uint64_t contentId_ = 0;
  size_t length_ = 0;          // of the series, placed or not
  size_t count_ = 0;           // placed readings
  bool identity_ = true;       // every reading placed, in time order: the series is its own order
  std::vector<size_t> order_;  // the order otherwise
  // Extremes per block of kBlock positions, then per block of kBlock of
  // those, and so on; worked out once per series.
  std::vector<std::vector<Extremes>> levels_;
  StepMedian steps_;
  int64_t intervalMs_ = 0;
  bool valid_ = false;
};

}  // namespace display
