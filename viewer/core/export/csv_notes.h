#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "logformat/notes_file.h"
#include "viewer/core/data/solvanta_doc.h"

namespace viewer_export {

// Where the notes of a log go in its CSV: each on the reading at or after
// its moment (the earliest such reading in time; of readings at the same
// moment the first in load order). A note later than every reading has no
// reading to go on and is listed apart, so that the CSV can give it a line
// of its own instead of losing it.
struct NotesOnReadings {
  // Load-order index of the reading, and the texts of its notes in time
  // order joined by kNoteSeparator.
  std::map<size_t, std::string> onReading;
  std::vector<logformat::Note> afterLast;
};

inline constexpr std::string_view kNoteSeparator = " | ";

// Readings the calendar could not place take no note.
NotesOnReadings PlaceNotes(const CSolvantaDoc& doc, const std::vector<logformat::Note>& notes);

// A CSV field: as it is, or in double quotes (each quote doubled) when it
// holds a comma, a quote, a line end or blanks at either end.
void AppendCsvField(std::string& out, std::string_view text);

}  // namespace viewer_export
