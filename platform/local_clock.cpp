#include "platform/local_clock.h"

#include <atomic>
#include <ctime>

namespace platform {

SystemTime SystemLocalClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  SystemTime t;
  t.wYear = static_cast<uint16_t>(local.tm_year + 1900);
  t.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  t.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
  t.wDay = static_cast<uint16_t>(local.tm_mday);
  t.wHour = static_cast<uint16_t>(local.tm_hour);
  t.wMinute = static_cast<uint16_t>(local.tm_min);
  t.wSecond = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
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
