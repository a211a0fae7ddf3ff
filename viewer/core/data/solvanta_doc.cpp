#include "viewer/core/data/solvanta_doc.h"

platform::CalendarTime CSolvantaDoc::GetStartTime() const {
  if (m_series.empty()) throw "No data!";
  return platform::ToCalendarTime(m_startTime);
}

platform::CalendarTime CSolvantaDoc::GetEndTime() const {
  if (m_series.empty()) throw "No data!";
  // The latest, not the last: a series whose clock went back must still be
  // reachable to its end. Unplaced readings are below every placed one.
  int64_t latest = kUnplacedMs;
  for (const viewer::StoredReading& r : m_series) latest = r.calendarMs > latest ? r.calendarMs : latest;
  return viewer::IsPlaced(latest) ? viewer::StoredSeconds(latest) : GetStartTime();
}

void CSolvantaDoc::ClearSeries() {
  std::vector<viewer::StoredReading>().swap(m_series);
  content_.Renew();
}

platform::SystemTime CSolvantaDoc::LocalTimeAt(size_t i) const {
  logformat::BreakDownCache once;
  return LocalTimeAt(i, once);
}

platform::SystemTime CSolvantaDoc::LocalTimeAt(size_t i, logformat::BreakDownCache& cache) const {
  const int64_t ms = m_series[i].calendarMs;
  const uint16_t fraction = viewer::StoredMilliseconds(ms);
  if (!viewer::IsPlaced(ms)) return logformat::FailedReadingTime(fraction);
  return logformat::PlacedReadingTime(viewer::StoredSeconds(ms), fraction, &cache);
}
