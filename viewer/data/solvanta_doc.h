#pragma once
#include <string>
#include <vector>

#include "logformat/reading.h"
#include "logformat/reading_time.h"
#include "platform/calendar_time.h"

// The viewer's one document: the series loaded from a log folder with the
// calendar time of each reading, the first header line as read, and the
// start time from that header.
class CSolvantaDoc {
 public:
  // m_times holds this for a reading the calendar cannot place (an offset
  // that is not a number, or a time outside the calendar's range).
  static constexpr platform::CalendarTime kUnplaced = logformat::kUnplacedTime;

  // Calendar time of m_startTime. Throws the C string "No data!" on an empty
  // series; std::invalid_argument where the calendar conversion rejects it.
  platform::CalendarTime GetStartTime() const;
  // The latest calendar time of any reading, whole seconds; the start time
  // when no reading could be placed. Same failures; std::logic_error when
  // m_times does not match m_readings.
  platform::CalendarTime GetEndTime() const;

  // Empties the series and its times, releasing their storage.
  void ClearSeries();
  // Appends a reading with the calendar time it was placed at.
  void Append(const Reading& reading, platform::CalendarTime time) {
    m_readings.push_back(reading);
    m_times.push_back(time);
  }

  // Read access to the series; code outside the loader goes through these
  // rather than the storage below, which may change shape.
  size_t ReadingCount() const { return m_readings.size(); }
  bool Empty() const { return m_readings.empty(); }
  double TemperatureAt(size_t i) const { return m_readings[i].temperature; }
  // The reading's local date-time, as the loader worked it out.
  platform::SystemTime LocalTimeAt(size_t i) const { return m_readings[i].time; }
  // Whole calendar seconds, or kUnplaced.
  platform::CalendarTime CalendarAt(size_t i) const { return m_times[i]; }
  Reading ReadingAt(size_t i) const { return m_readings[i]; }

  std::vector<Reading> m_readings;
  // The calendar time of each reading as the loader worked it out from its
  // file's header and its offset (not from the local date-time, which is
  // ambiguous in the hour that repeats when the clocks go back).
  std::vector<platform::CalendarTime> m_times;
  std::string m_headerText;
  platform::SystemTime m_startTime{};
};
