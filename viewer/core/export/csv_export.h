#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "logformat/notes_file.h"

#include "viewer/core/data/solvanta_doc.h"

namespace viewer_export {

// Which readings a CSV holds; by default all of them, in load order.
struct CsvSpan {
  // Load-order indexes [first, last); a last past the end means to the end.
  size_t first = 0;
  size_t last = SIZE_MAX;
  // When either is set, only readings whose calendar time in milliseconds
  // lies within [fromMillis, toMillis] (an unset bound is open); readings the
  // calendar could not place are then left out.
  std::optional<int64_t> fromMillis;
  std::optional<int64_t> toMillis;
};

struct CsvOptions {
  CsvSpan span;
  // The time as ISO 8601 with the offset from UTC (AppendIsoTime) instead
  // of the local date-time fields as stored.
  bool isoTimes = false;
  // A last column "elapsed": seconds since the log's start (the document's
  // start time), with milliseconds.
  bool elapsed = false;
  // A last column "note": the notes on the reading at or after their moment
  // (PlaceNotes); a note after the last reading gets a line of its own with
  // its time, an empty temperature and its text, after the readings.
  const std::vector<logformat::Note>* notes = nullptr;
};

// Writes the "time,temperature" header and one line per reading chosen:
// the local date-time with milliseconds and the temperature in ten
// significant digits. A reading the calendar could not place has an empty
// time and elapsed field. False when the stream failed.
bool WriteCsv(const CSolvantaDoc& doc, const CsvOptions& options, std::ostream& out);

}  // namespace viewer_export
