#include "viewer/data/solvanta_doc.h"

#include <stdexcept>

platform::CalendarTime CSolvantaDoc::GetStartTime() const {
  if (m_readings.empty()) throw "No data!";
  return platform::ToCalendarTime(m_startTime);
}

platform::CalendarTime CSolvantaDoc::GetEndTime() const {
  if (m_readings.empty()) throw "No data!";
  if (m_times.size() != m_readings.size()) throw std::logic_error("Readings without their times.");
  // The latest, not the last: a series whose clock went back must still be
  // reachable to its end.
  platform::CalendarTime latest = kUnplaced;
  for (const platform::CalendarTime t : m_times) latest = t > latest ? t : latest;
  return latest == kUnplaced ? GetStartTime() : latest;
}

void CSolvantaDoc::ClearSeries() {
  std::vector<Reading>().swap(m_readings);
  std::vector<platform::CalendarTime>().swap(m_times);
}
