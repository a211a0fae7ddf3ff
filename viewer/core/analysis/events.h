#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/core/analysis/crossings.h"
#include "viewer/core/analysis/holds.h"
#include "viewer/core/analysis/rates.h"
#include "viewer/core/analysis/samples.h"

namespace analysis {

struct Threshold {
  double temperature = 0.0;
  bool above = true;  // false: the time below it

  friend bool operator==(const Threshold&, const Threshold&) = default;
};

struct HoldQuery {
  double target = 0.0;
  double band = 0.0;
  int64_t minMs = 60000;
};

// What a furnace log is asked: when it passed some temperatures, how fast it
// heated and cooled, how long it held.
struct EventsQuery {
  std::vector<Threshold> thresholds;
  int64_t rateWindowMs = 60000;
  std::optional<HoldQuery> hold;
};

struct ThresholdEvents {
  Threshold threshold;
  // Entering the side asked for (rising) and leaving it, in time order.
  std::vector<Crossing> crossings;
  double millisOnSide = 0.0;  // strictly above (below) it

  friend bool operator==(const ThresholdEvents&, const ThresholdEvents&) = default;
};

struct Events {
  LogSummary summary;
  std::vector<ThresholdEvents> thresholds;  // as asked
  MaxRates rates;
  std::vector<Hold> holds;

  friend bool operator==(const Events&, const Events&) = default;
};

Events FindEvents(const std::vector<Sample>& samples, const EventsQuery& query);
Events FindEvents(const PlacedReadings& samples, const EventsQuery& query);

}  // namespace analysis
