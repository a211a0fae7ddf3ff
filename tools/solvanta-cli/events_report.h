#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "logformat/notes_file.h"
#include "viewer/core/analysis/events.h"
#include <vector>

namespace solvanta_cli {

// What events found, with what is needed to print it.
struct EventsReport {
  analysis::EventsQuery query;
  analysis::Events events;
  size_t samples = 0;
  std::optional<int64_t> firstMs, lastMs;  // of the samples
  int64_t logStartMs = 0;                  // elapsed seconds count from here
  std::vector<logformat::Note> notes;      // the folder's notes, in time order
};

// Lines for a person: times as ISO 8601 with the UTC offset, each followed
// by the seconds since the log's start.
std::string EventsText(const EventsReport& report);
// One JSON object, indented.
std::string EventsJson(const EventsReport& report);

}  // namespace solvanta_cli
