/*
 * Places notes on readings by sorting the placed readings and the notes by time and
 * binary-searching each note's reading, and quotes text for CSV fields.
 */
#include "viewer/core/export/csv_notes.h"

#include <algorithm>
#include <numeric>

namespace viewer_export {

NotesOnReadings PlaceNotes(const CSolvantaDoc& doc, const std::vector<logformat::Note>& notes) {
  NotesOnReadings placed;
  if (notes.empty()) return placed;
  const std::vector<viewer::StoredReading>& series = doc.Series();
  // The placed readings in time order; a log is mostly in order already.
  std::vector<size_t> order;
  order.reserve(series.size());
  for (size_t i = 0; i < series.size(); ++i) {
    if (viewer::IsPlaced(series[i].calendarMs)) order.push_back(i);
  }
  // The sort is stable, so readings at one moment keep their load order and lower_bound lands on
  // the first loaded of them.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return series[a].calendarMs < series[b].calendarMs; });
  std::vector<logformat::Note> sorted = notes;
  // A stable sort of a copy: notes on one reading are joined in time order, and notes at one
  // moment in the order given.
  std::stable_sort(sorted.begin(), sorted.end(), [](const logformat::Note& a, const logformat::Note& b) {
    return a.calendarMs < b.calendarMs;
  });
  for (const logformat::Note& note : sorted) {
    // This finds the first reading at or after the note. With readings at 1000 and 2000 ms, a note
    // at 1500 goes on the 2000 reading, and one at 2500 goes to afterLast.
    const auto at = std::lower_bound(order.begin(), order.end(), note.calendarMs,
                                     [&](size_t i, int64_t ms) { return series[i].calendarMs < ms; });
    if (at == order.end()) {
      placed.afterLast.push_back(note);
      continue;
    }
    std::string& text = placed.onReading[*at];
    if (!text.empty()) text += kNoteSeparator;
    text += note.text;
  }
  return placed;
}

void AppendCsvField(std::string& out, std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace viewer_export
