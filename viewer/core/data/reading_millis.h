#pragma once
#include <cstdint>
#include <optional>

#include "viewer/core/data/solvanta_doc.h"

namespace viewer {

// A reading's calendar time in milliseconds; nullopt for a reading the
// calendar could not place.
inline std::optional<int64_t> CalendarMillisAt(const CSolvantaDoc& doc, size_t i) {
  const int64_t ms = doc.CalendarMsAt(i);
  if (ms == CSolvantaDoc::kUnplacedMs) return std::nullopt;
  return ms;
}

}  // namespace viewer
