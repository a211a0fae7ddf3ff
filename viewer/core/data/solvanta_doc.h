#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "logformat/reading.h"
#include "logformat/reading_time.h"
#include "platform/calendar_time.h"
#include "viewer/core/data/stored_reading.h"
#include "viewer/core/data/run_files.h"

// The viewer's one document: the series loaded from a log folder with the
// calendar time of each reading, the first header line as read, and the
// start time from that header.
class CSolvantaDoc {
 public:
  // CalendarAt gives this for a reading the calendar cannot place (an offset
  // that is not a number, or a time outside the calendar's range).
  static constexpr platform::CalendarTime kUnplaced = logformat::kUnplacedTime;
  // CalendarMsAt gives this for such a reading.
  static constexpr int64_t kUnplacedMs = viewer::kUnplacedMs;

  // Calendar time of m_startTime. Throws the C string "No data!" on an empty
  // series; std::invalid_argument where the calendar conversion rejects it.
  platform::CalendarTime GetStartTime() const;
  // The latest calendar time of any reading, whole seconds; the start time
  // when no reading could be placed. Same failures.
  platform::CalendarTime GetEndTime() const;

  // Empties the series, releasing its storage.
  void ClearSeries();
  // Keeps the first n readings only.
  void TruncateSeries(size_t n) {
    if (n < m_series.size()) {
      m_series.resize(n);
      content_.Renew();
    }
  }
  // Room for n readings, so that appending up to n never moves the series.
  void Reserve(size_t n) { m_series.reserve(n); }
  // Appends a reading with the calendar time it was placed at (kUnplaced:
  // none). Only its milliseconds are kept of its date-time: the rest is the
  // local breakdown of `placed`, or the failed date-time.
  void Append(const Reading& reading, platform::CalendarTime placed) {
    m_series.push_back({viewer::StoredCalendarMs(placed, reading.time.wMilliseconds), reading.temperature});
  }
  // Appends a reading where the calendar placed it (PlaceReading), as
  // Append does a reading with that place and date-time.
  void Append(logformat::PlacedTime at, double temperature) {
    m_series.push_back({viewer::StoredCalendarMs(at.seconds, at.ms), temperature});
  }
  // Appends readings already in the stored form, as Append made them.
  void AppendStored(const viewer::StoredReading* readings, size_t count) {
    m_series.insert(m_series.end(), readings, readings + count);
  }

  // Read access to the series.
  size_t ReadingCount() const { return m_series.size(); }
  bool Empty() const { return m_series.empty(); }
  double TemperatureAt(size_t i) const { return m_series[i].temperature; }
  // The reading's local date-time, as the loader worked it out. Going
  // through many readings in turn, pass the same cache to each call.
  platform::SystemTime LocalTimeAt(size_t i) const;
  platform::SystemTime LocalTimeAt(size_t i, logformat::BreakDownCache& cache) const;
  // Whole calendar seconds, or kUnplaced.
  platform::CalendarTime CalendarAt(size_t i) const {
    const int64_t ms = m_series[i].calendarMs;
    return viewer::IsPlaced(ms) ? viewer::StoredSeconds(ms) : kUnplaced;
  }
  // Calendar milliseconds, or kUnplacedMs.
  int64_t CalendarMsAt(size_t i) const {
    const int64_t ms = m_series[i].calendarMs;
    return viewer::IsPlaced(ms) ? ms : kUnplacedMs;
  }
  Reading ReadingAt(size_t i) const { return {LocalTimeAt(i), TemperatureAt(i)}; }
  // The storage itself, for code that goes through the whole series.
  const std::vector<viewer::StoredReading>& Series() const { return m_series; }
  // Names the series' content: the same id as before means the series only
  // grew at its end since then (what it held is unchanged), so work done on
  // its first readings still holds. Emptying, truncating or taking another
  // document's series gives a new id; so does a copy.
  uint64_t ContentId() const { return content_.id; }

  std::string m_headerText;
  platform::SystemTime m_startTime{};
  // The folder's notes and stored alarm limits, read with its data files.
  viewer::RunFiles m_runFiles;

 private:
  // The calendar time of each reading as the loader worked it out from its
  // file's header and its offset (not from the local date-time, which is
  // ambiguous in the hour that repeats when the clocks go back).
  std::vector<viewer::StoredReading> m_series;

  // A fresh id for each new content; moving a document takes its id along.
  struct Content {
    static uint64_t Next() {
      static std::atomic<uint64_t> last{0};
      return ++last;
    }
    Content() = default;
    Content(const Content&) {}
    Content(Content&& other) noexcept : id(other.id) { other.Renew(); }
    Content& operator=(const Content&) {
      Renew();
      return *this;
    }
    Content& operator=(Content&& other) noexcept {
      id = other.id;
      other.Renew();
      return *this;
    }
    void Renew() { id = Next(); }
    uint64_t id = Next();
  };
  Content content_;
};
