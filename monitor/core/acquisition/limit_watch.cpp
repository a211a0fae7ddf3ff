#include "monitor/core/acquisition/limit_watch.h"

#include <cmath>

namespace monitor::limits {

void LimitWatch::Reset(const logformat::AlarmLimits& limits) {
  limits_ = limits;
  current_ = Alarm::None;
  pending_.reset();
  pendingSince_ = 0;
}

Alarm LimitWatch::Wanted(double t) const {
  const auto& high = limits_.high;
  const auto& low = limits_.low;
  // Beyond a limit: that alarm, whatever the state.
  if (high && t > *high) return Alarm::High;
  if (low && t < *low) return Alarm::Low;
  // Inside the hysteresis band the state stays as it is.
  switch (current_) {
    case Alarm::High:
      return t >= *high - kHysteresis ? Alarm::High : Alarm::None;
    case Alarm::Low:
      return t <= *low + kHysteresis ? Alarm::Low : Alarm::None;
    case Alarm::None:
      break;
  }
  return Alarm::None;
}

std::optional<LimitEvent> LimitWatch::Feed(int64_t calendarMs, double temperature) {
  // A reading that is no number says nothing about a limit.
  if (std::isnan(temperature)) return std::nullopt;
  const Alarm wanted = Wanted(temperature);
  if (wanted == current_) {
    pending_.reset();
    return std::nullopt;
  }
  // A step back in time (the clock set back) starts the hold again.
  if (!pending_ || *pending_ != wanted || calendarMs < pendingSince_) {
    pending_ = wanted;
    pendingSince_ = calendarMs;
  }
  if (calendarMs - pendingSince_ < kHoldMs) return std::nullopt;

  LimitEvent event;
  event.previous = current_;
  event.alarm = wanted;
  event.temperature = temperature;
  event.calendarMs = calendarMs;
  const Alarm named = wanted != Alarm::None ? wanted : current_;
  event.limit = named == Alarm::High ? limits_.high.value_or(0.0) : limits_.low.value_or(0.0);
  current_ = wanted;
  pending_.reset();
  return event;
}

}  // namespace monitor::limits
