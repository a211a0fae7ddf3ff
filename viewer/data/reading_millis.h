#pragma once
#include <cstdint>
#include <optional>

#include "viewer/data/solvanta_doc.h"

namespace viewer {

// A reading's calendar time in milliseconds (its whole calendar second plus
// its local time's milliseconds); nullopt for a reading the calendar could
// not place.
inline std::optional<int64_t> CalendarMillisAt(const CSolvantaDoc& doc, size_t i) {
  const platform::CalendarTime seconds = doc.CalendarAt(i);
  if (seconds == CSolvantaDoc::kUnplaced) return std::nullopt;
  return seconds * 1000 + doc.LocalTimeAt(i).wMilliseconds;
}

}  // namespace viewer
