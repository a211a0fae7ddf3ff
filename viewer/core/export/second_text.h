#pragma once
#include <cstdint>
#include <string>

#include "logformat/reading_time.h"
#include "viewer/core/export/text_fields.h"

namespace viewer_export {

// The time field of the readings a CSV holds, its text worked out once per
// calendar second: a log has many readings within each second, and only
// their milliseconds differ.
class SecondText {
 public:
  // iso: AppendIsoTime's notation; otherwise AppendDateTime's of the
  // reading's local date-time as the document gives it.
  explicit SecondText(bool iso) : iso_(iso) {}

  // Appends the time of a reading placed at calendarMs (0 or more); in the
  // ISO notation nothing where the local-time breakdown fails.
  void Append(std::string& out, int64_t calendarMs) {
    const int64_t second = calendarMs / 1000;
    if (second != second_) Prepare(second);
    if (!ok_) return;
    out += beforeMillis_;
    AppendMillis(out, static_cast<unsigned>(calendarMs % 1000));
    out += afterMillis_;
  }

 private:
  void Prepare(int64_t second);

  bool iso_;
  int64_t second_ = -1;
  bool ok_ = false;
  std::string beforeMillis_;
  std::string afterMillis_;
  logformat::BreakDownCache cache_;
};

}  // namespace viewer_export
