#pragma once
#include <vector>

#include "logformat/reading.h"
#include "viewer/core/data/solvanta_doc.h"

namespace testing_support {

// Every reading of the document as the loader gives it, date-time included.
inline std::vector<Reading> AllReadings(const CSolvantaDoc& doc) {
  std::vector<Reading> out;
  out.reserve(doc.ReadingCount());
  logformat::BreakDownCache cache;
  for (size_t i = 0; i < doc.ReadingCount(); ++i) {
    out.push_back({doc.LocalTimeAt(i, cache), doc.TemperatureAt(i)});
  }
  return out;
}

}  // namespace testing_support
