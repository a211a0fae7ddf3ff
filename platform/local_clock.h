#pragma once
#include <mutex>

#include "platform/system_time.h"

namespace platform {

// Source of the current local time. Everything that stamps or compares with
// "now" asks Clock(), so tests can put a clock of their own in its place.
class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual SystemTime Now() const = 0;
};

// The real local time, with milliseconds and day of week.
class SystemLocalClock final : public LocalClock {
 public:
  SystemTime Now() const override;
};

// A clock that shows a set time until told otherwise; safe to read from any thread.
class ManualClock final : public LocalClock {
 public:
  explicit ManualClock(const SystemTime& t = {}) : now_(t) {}
  SystemTime Now() const override;
  void Set(const SystemTime& t);

 private:
  mutable std::mutex mutex_;
  SystemTime now_;
};

// The process-wide clock (the real one unless replaced).
const LocalClock& Clock();
// Replaces the process-wide clock; nullptr restores the real one. The clock
// must outlive its use; set it before starting threads that read it.
void SetClock(const LocalClock* clock);

// Restores the real clock when it goes out of scope.
class ScopedClock {
 public:
  explicit ScopedClock(const LocalClock& clock) { SetClock(&clock); }
  ~ScopedClock() { SetClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace platform
