/*
 * Provides the real and manual clocks and the process-wide pointer that Clock() reads; each clock
 * gives local time and, where known, the calendar second it came from.
 */
#include "platform/local_clock.h"

#include <atomic>
#include <ctime>
#include <stdexcept>

#include "platform/calendar_time.h"

namespace platform {

namespace {

Instant InstantOf(CalendarTime seconds, int milliseconds) {
  Instant now;
  now.seconds = seconds;
  BreakDownLocal(seconds, now.local);
  // A local time keeps its seconds within 0-59, so a leap second shows as 59.
  if (now.local.wSecond > 59) now.local.wSecond = 59;  // a leap second
  now.local.wMilliseconds = static_cast<uint16_t>(milliseconds);
  return now;
}

}  // namespace

Instant LocalClock::NowInstant() const {
  Instant now;
  now.local = Now();
  try {
    now.seconds = ToCalendarTime(now.local);
  } catch (const std::invalid_argument&) {
  }
  return now;
}

// Taken from NowInstant so both agree on one reading of the clock.
SystemTime SystemLocalClock::Now() const { return NowInstant().local; }

Instant SystemLocalClock::NowInstant() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The real clock always lies inside the breakdown's range.
  return InstantOf(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

SystemTime ManualClock::Now() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return now_;
}

Instant ManualClock::NowInstant() const {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (hasSeconds_) return Instant{now_, seconds_};
  }
  return LocalClock::NowInstant();
}

void ManualClock::Set(const SystemTime& t) {
  std::lock_guard<std::mutex> guard(mutex_);
  now_ = t;
  hasSeconds_ = false;
}

void ManualClock::SetInstant(CalendarTime seconds, int milliseconds) {
  const Instant now = InstantOf(seconds, milliseconds);
  std::lock_guard<std::mutex> guard(mutex_);
  now_ = now.local;
  seconds_ = seconds;
  hasSeconds_ = true;
}

namespace {
const SystemLocalClock kSystemClock;
std::atomic<const LocalClock*> gClock{nullptr};
}  // namespace

const LocalClock& Clock() {
  const LocalClock* c = gClock.load(std::memory_order_acquire);
  // The acquire load pairs with SetClock's release store; null means the built-in system clock.
  return c ? *c : kSystemClock;
}

void SetClock(const LocalClock* clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace platform
