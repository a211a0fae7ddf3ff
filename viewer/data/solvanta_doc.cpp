#include "viewer/data/solvanta_doc.h"

platform::CalendarTime CSolvantaDoc::GetStartTime() const {
  if (m_readings.empty()) throw "No data!";
  return platform::ToCalendarTime(m_startTime);
}

platform::CalendarTime CSolvantaDoc::GetEndTime() const {
  if (m_readings.empty()) throw "No data!";
  return platform::ToCalendarTime(m_readings.back().time);
}
