#pragma once
#include <string>
#include <vector>

#include "logformat/reading.h"
#include "platform/calendar_time.h"

// The viewer's one document: the series loaded from a log folder, the first
// header line of "0000" as read, and the start time from that header.
class CSolvantaDoc {
 public:
  // Calendar time of m_startTime. Throws the C string "No data!" on an empty
  // series; std::invalid_argument where the calendar conversion rejects it.
  platform::CalendarTime GetStartTime() const;
  // Calendar time of the last reading, whole seconds. Same failures.
  platform::CalendarTime GetEndTime() const;

  std::vector<Reading> m_readings;
  std::string m_headerText;
  platform::SystemTime m_startTime{};
};
