/*
 * Works out the shift that puts a reference run on the log's time axis, either matching their
 * start times or their first crossings of a temperature, and builds a copy of the reference moved
 * by that shift. AlignReference reports which run never crosses when crossings are asked for;
 * ShiftedCopy rebuilds the readings one by one and moves the start time too.
 */
#include "viewer/core/analysis/compare_alignment.h"

#include "platform/calendar_time.h"
#include "viewer/core/analysis/crossings.h"

namespace analysis {

std::optional<int64_t> FirstCrossingMs(const PlacedReadings& samples, double temperature) {
  // Only the first is wanted, but the interval decides where the gaps are.
  const std::vector<Crossing> crossings = CrossingsAbove(samples, temperature, ReadingInterval(samples));
  if (crossings.empty()) return std::nullopt;
  return crossings.front().ms;
}

AlignmentResult AlignReference(const CSolvantaDoc& log, const CSolvantaDoc& reference, const Alignment& how) {
  AlignmentResult result;
  if (!how.atCrossing) {
    // Start times are multiplied by 1000 into milliseconds: a log starting 100 later gives a shift
    // of 100000.
    result.shiftMs = (log.GetStartTime() - reference.GetStartTime()) * 1000;
    return result;
  }
  const std::optional<int64_t> ours = FirstCrossingMs(PlacedReadings(log), how.temperature);
  if (!ours) {
    result.failure = AlignmentResult::Failure::LogNeverCrosses;
    return result;
  }
  const std::optional<int64_t> theirs = FirstCrossingMs(PlacedReadings(reference), how.temperature);
  if (!theirs) {
    result.failure = AlignmentResult::Failure::ReferenceNeverCrosses;
    return result;
  }
  // The log crossing at 600000 ms and the reference at 420000 ms gives a shift of 180000, added to
  // each reference time.
  result.shiftMs = *ours - *theirs;
  return result;
}

CSolvantaDoc ShiftedCopy(const CSolvantaDoc& reference, int64_t shiftMs) {
  CSolvantaDoc copy;
  copy.m_headerText = reference.m_headerText;
  copy.m_startTime = reference.m_startTime;
  copy.Reserve(reference.ReadingCount());
  for (const viewer::StoredReading& r : reference.Series()) {
    logformat::PlacedTime at;
    if (viewer::IsPlaced(r.calendarMs)) {
      const int64_t ms = r.calendarMs + shiftMs;
      // Floor division: a time before 1970 is left unplaced by the document.
      const int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
      at.seconds = seconds;
      at.ms = static_cast<uint16_t>(ms - seconds * 1000);
    } else {
      // An unplaced reading stays unplaced; only its stored millisecond part is carried over.
      at.ms = viewer::StoredMilliseconds(r.calendarMs);
    }
    copy.Append(at, r.temperature);
  }
  // An empty reference keeps the start time copied above.
  if (!reference.Empty()) {
    platform::SystemTime moved{};
    const int64_t startMs = reference.GetStartTime() * 1000 + shiftMs;
    // A moved start before zero, or one the local calendar cannot break down, leaves the
    // reference's own start.
    if (startMs >= 0 && platform::BreakDownLocal(startMs / 1000, moved)) copy.m_startTime = moved;
  }
  return copy;
}

}  // namespace analysis
