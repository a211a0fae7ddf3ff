/*
 * Writes the document's readings as CSV rows, filtered by index range and optional calendar
 * bounds, collecting the text and writing it to the stream in blocks of about 64 KiB.
 */
#include "viewer/export/csv_export.h"

#include <algorithm>
#include <string>

#include "viewer/data/reading_millis.h"
#include "viewer/export/iso_time.h"
#include "viewer/export/text_fields.h"

namespace viewer_export {
namespace {

constexpr size_t kBlock = size_t{64} << 10;

bool InTimeSpan(const CSolvantaDoc& doc, size_t i, const CsvSpan& span) {
  // Without bounds every reading passes, even one the calendar cannot place; with any bound, such
  // a reading is dropped.
  if (!span.fromMillis && !span.toMillis) return true;
  const std::optional<int64_t> at = viewer::CalendarMillisAt(doc, i);
  if (!at) return false;
  return (!span.fromMillis || *at >= *span.fromMillis) && (!span.toMillis || *at <= *span.toMillis);
}

}  // namespace

bool WriteCsv(const CSolvantaDoc& doc, const CsvOptions& options, std::ostream& out) {
  std::string text = options.elapsed ? "time,temperature,elapsed\n" : "time,temperature\n";
  // The log's start: the loader takes it from a header the calendar places
  // whenever there is a reading.
  const int64_t startMs = options.elapsed && !doc.Empty() ? doc.GetStartTime() * 1000 : 0;
  // Clamped so that a span end past the readings stops at the last one.
  const size_t last = std::min(options.span.last, doc.ReadingCount());
  logformat::BreakDownCache cache;
  // The loop also stops once the stream fails.
  for (size_t i = options.span.first; i < last && out; ++i) {
    if (!InTimeSpan(doc, i, options.span)) continue;
    const std::optional<int64_t> ms = viewer::CalendarMillisAt(doc, i);
    // A reading the calendar could not place has no time to write.
    if (ms && options.isoTimes) {
      AppendIsoTime(text, *ms);
    } else if (ms) {
      AppendDateTime(text, doc.LocalTimeAt(i, cache));
    }
    // An unplaced reading still gets a row, with an empty time field.
    text += ',';
    AppendNumber(text, doc.TemperatureAt(i));
    if (options.elapsed) {
      text += ',';
      // Elapsed is in seconds from the start: a reading 90500 ms after it writes 90.500.
      if (ms) AppendSeconds(text, *ms - startMs);
    }
    text += '\n';
    if (text.size() >= kBlock) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace viewer_export
