#pragma once
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/calendar_time.h"
#include "platform/system_time.h"
#include "tests/support/scoped_env.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/view_core.h"

namespace testing_support {

// The start of the test logs: 5 March 2006, 14:07:09 local time.
inline constexpr platform::SystemTime kLogStart = platform::MakeSystemTime(2006, 3, 5, 14, 7, 9);

// A reading `offset` seconds after `start`, its date-time rebuilt as the
// loader does it: whole seconds by the local-time breakdown, the fraction as
// milliseconds.
inline Reading ReadingAt(double offset, double temperature, const platform::SystemTime& start = kLogStart) {
  const double whole = std::floor(offset);
  Reading r;
  if (!platform::BreakDownLocal(platform::ToCalendarTime(start) + static_cast<platform::CalendarTime>(whole),
                                r.time)) {
    throw std::runtime_error("reading outside the calendar");
  }
  r.time.wDayOfWeek = 0;
  r.time.wMilliseconds = static_cast<uint16_t>((offset - whole) * 1000.0);
  r.temperature = temperature;
  return r;
}

// Fills a document as a load of a folder would: readings at (offset,
// temperature), each with its calendar time.
inline void FillDoc(CSolvantaDoc& doc, const std::vector<std::pair<double, double>>& readings,
                    const platform::SystemTime& start = kLogStart) {
  doc.ClearSeries();
  const platform::CalendarTime base = platform::ToCalendarTime(start);
  for (const auto& [offset, temperature] : readings) {
    doc.Append(ReadingAt(offset, temperature, start),
               base + static_cast<platform::CalendarTime>(std::floor(offset)));
  }
  doc.m_startTime = start;
  doc.m_headerText = "5.3.2006 14:7:9";
}

// A document and the view core over it, in the given time zone; a test
// fixture derives from it along with ::testing::Test.
struct DocView {
  explicit DocView(const char* zone) : tz(zone) {}

  // Fills the document and does what the open dialog's OK does.
  void Load(const std::vector<std::pair<double, double>>& readings) {
    FillDoc(doc, readings);
    view.AfterOpenDialog(true);
    view.FitRange();
  }

  ScopedTimeZone tz;
  CSolvantaDoc doc;
  display::ScaleSettings scale;
  display::ViewCore view{doc, scale};
};

}  // namespace testing_support
