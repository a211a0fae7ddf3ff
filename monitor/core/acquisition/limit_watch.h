#pragma once
#include <cstdint>
#include <optional>

#include "logformat/limits_file.h"

// Alarm limits on the temperature: a notice, never a control action. A limit
// counts as crossed once every reading for kHoldMs stays beyond it, and as
// left once every reading for kHoldMs stays back by kHysteresis inside it, so
// noise around a limit raises and clears it once. Readings are given in the
// order they were taken, with their calendar time; nothing else moves the
// state (a silent device keeps it as it was).
namespace monitor::limits {

inline constexpr double kHysteresis = 1.0;  // °C
inline constexpr int64_t kHoldMs = 2000;

enum class Alarm { None, High, Low };

struct LimitEvent {
  Alarm alarm = Alarm::None;  // the state from now on
  Alarm previous = Alarm::None;
  double temperature = 0.0;  // the reading that settled it
  int64_t calendarMs = 0;
  double limit = 0.0;  // the limit crossed or left

  friend bool operator==(const LimitEvent&, const LimitEvent&) = default;
};

class LimitWatch {
 public:
  // Limits that are both set with high <= low are taken as given: a reading
  // above high raises High first.
  explicit LimitWatch(const logformat::AlarmLimits& limits = {}) : limits_(limits) {}

  // Back to no alarm and nothing pending, with new limits (at Start).
  void Reset(const logformat::AlarmLimits& limits);

  // One reading; the event when the state changes with it.
  std::optional<LimitEvent> Feed(int64_t calendarMs, double temperature);

  Alarm Current() const { return current_; }
  const logformat::AlarmLimits& Limits() const { return limits_; }

 private:
  // The state this reading points to, before the hold.
  Alarm Wanted(double temperature) const;

  logformat::AlarmLimits limits_;
  Alarm current_ = Alarm::None;
  // The state the readings have pointed to since pendingSince_.
  std::optional<Alarm> pending_;
  int64_t pendingSince_ = 0;
};

}  // namespace monitor::limits
