/*
 * Answers an EventsQuery over one log, given as copied Samples or as the document's readings read
 * in place, through a single template. Each threshold yields its crossings and its time on the
 * side asked, in the order the thresholds were given. The steepest rates always follow, and holds
 * only when a HoldQuery is present.
 */
#include "viewer/core/analysis/events.h"

#include <utility>

namespace analysis {
namespace {

template <class Range>
Events FindEventsOf(const Range& samples, const EventsQuery& query) {
  Events events;
  events.summary = Summarise(samples);
  // Every later pass takes this one interval, so all of them agree on where the gaps lie.
  const int64_t interval = events.summary.interval;
  for (const Threshold& t : query.thresholds) {
    ThresholdEvents e;
    e.threshold = t;
    if (t.above) {
      e.crossings = CrossingsAbove(samples, t.temperature, interval);
      e.millisOnSide = MillisAbove(samples, t.temperature, interval);
    } else {
      e.crossings = CrossingsBelow(samples, t.temperature, interval);
      e.millisOnSide = MillisBelow(samples, t.temperature, interval);
    }
    events.thresholds.push_back(std::move(e));
  }
  events.rates = SteepestRates(samples, query.rateWindowMs, interval);
  if (query.hold) {
    events.holds = Holds(samples, query.hold->target, query.hold->band, query.hold->minMs, interval);
  }
  return events;
}

}  // namespace

Events FindEvents(const std::vector<Sample>& samples, const EventsQuery& query) {
  return FindEventsOf(samples, query);
}
Events FindEvents(const PlacedReadings& samples, const EventsQuery& query) {
  return FindEventsOf(samples, query);
}

}  // namespace analysis
