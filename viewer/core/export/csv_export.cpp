/*
 * Builds the whole CSV in a string buffer and writes it to the stream in blocks: the header, then
 * one line per chosen reading, then the notes later than every reading, each on a line with an
 * empty temperature. PlaceNotes decides which reading each note goes on before any line is built,
 * SecondText formats the times and AppendSeconds the elapsed column.
 */
#include "viewer/core/export/csv_export.h"

#include <algorithm>
#include <string>

#include "viewer/core/export/iso_time.h"
#include "viewer/core/export/second_text.h"
#include "viewer/core/export/text_fields.h"
#include "viewer/core/export/csv_notes.h"

namespace viewer_export {
namespace {

// 64 KiB: the buffer is written out and cleared whenever it reaches this size.
constexpr size_t kBlock = size_t{64} << 10;

}  // namespace

bool WriteCsv(const CSolvantaDoc& doc, const CsvOptions& options, std::ostream& out) {
  std::string text = options.elapsed ? "time,temperature,elapsed" : "time,temperature";
  text += options.notes ? ",note\n" : "\n";
  const NotesOnReadings notes = options.notes ? PlaceNotes(doc, *options.notes) : NotesOnReadings{};
  // Room for one block plus slack for the line that takes the buffer past it, so that most flushes
  // come before a reallocation.
  text.reserve(kBlock + 256);
  // The log's start: the loader takes it from a header the calendar places
  // whenever there is a reading.
  const int64_t startMs = options.elapsed && !doc.Empty() ? doc.GetStartTime() * 1000 : 0;
  const CsvSpan& span = options.span;
  // An unset bound becomes the extreme of int64_t: a span with only fromMillis = 5000 keeps every
  // placed reading from 5000 ms on.
  const bool byTime = span.fromMillis || span.toMillis;
  const int64_t fromMs = span.fromMillis.value_or(INT64_MIN);
  const int64_t toMs = span.toMillis.value_or(INT64_MAX);
  const std::vector<viewer::StoredReading>& series = doc.Series();
  const size_t last = std::min(span.last, series.size());
  SecondText times(options.isoTimes);
  // The loop stops once the stream has failed; the final write and the return then report the
  // failure.
  for (size_t i = span.first; i < last && out; ++i) {
    const viewer::StoredReading& r = series[i];
    // A reading the calendar could not place has no time to write, nor to
    // be inside a span of time.
    const bool placed = viewer::IsPlaced(r.calendarMs);
    if (byTime && (!placed || r.calendarMs < fromMs || r.calendarMs > toMs)) continue;
    if (placed) times.Append(text, r.calendarMs);
    text += ',';
    AppendNumber(text, r.temperature);
    if (options.elapsed) {
      text += ',';
      // With a start time of 1000 s, startMs is 1000000, and a reading at 1000250 ms is written as
      // 0.250.
      if (placed) AppendSeconds(text, r.calendarMs - startMs);
    }
    if (options.notes) {
      text += ',';
      if (const auto note = notes.onReading.find(i); note != notes.onReading.end()) {
        AppendCsvField(text, note->second);
      }
    }
    text += '\n';
    if (text.size() >= kBlock) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  for (const logformat::Note& note : notes.afterLast) {
    if (byTime && (note.calendarMs < fromMs || note.calendarMs > toMs)) continue;
    if (note.calendarMs >= 0) times.Append(text, note.calendarMs);
    text += ',';
    if (options.elapsed) {
      text += ',';
      AppendSeconds(text, note.calendarMs - startMs);
    }
    text += ',';
    AppendCsvField(text, note.text);
    text += '\n';
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace viewer_export
