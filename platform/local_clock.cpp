#include "platform/local_clock.h"

#include <atomic>
#include <ctime>

#include "platform/calendar_time.h"

namespace platform {

SystemTime SystemLocalClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  SystemTime t;
  BreakDownLocal(ts.tv_sec, t);  // the real clock always lies inside its range
  if (t.wSecond > 59) t.wSecond = 59;  // a leap second
  t.wMilliseconds = static_cast<uint16_t>(ts.tv_nsec / 1000000);
  return t;
}

SystemTime ManualClock::Now() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return now_;
}

void ManualClock::Set(const SystemTime& t) {
  std::lock_guard<std::mutex> guard(mutex_);
  now_ = t;
}

namespace {
const SystemLocalClock kSystemClock;
std::atomic<const LocalClock*> gClock{nullptr};
}  // namespace

const LocalClock& Clock() {
  const LocalClock* c = gClock.load(std::memory_order_acquire);
  return c ? *c : kSystemClock;
}

void SetClock(const LocalClock* clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace platform
