#pragma once
#include <mutex>

#include "platform/calendar_time.h"
#include "platform/system_time.h"

namespace platform {

// Source of the current local time. Everything that stamps or compares with
// "now" asks Clock(), so tests can put a clock of their own in its place.
// A moment as the local date-time shows it, with the calendar second it lies
// in: in the hour the clocks go back, the local time alone occurs twice.
struct Instant {
  SystemTime local;
  CalendarTime seconds = 0;
};

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual SystemTime Now() const = 0;
  // Now with its calendar second. This default converts Now(), which is
  // right outside the hour the clocks go back (0 when it cannot be placed).
  virtual Instant NowInstant() const;
};

// The real local time, with milliseconds and day of week.
class SystemLocalClock final : public LocalClock {
 public:
  SystemTime Now() const override;
  Instant NowInstant() const override;
};

// A clock that shows a set time until told otherwise; safe to read from any thread.
class ManualClock final : public LocalClock {
 public:
  explicit ManualClock(const SystemTime& t = {}) : now_(t) {}
  SystemTime Now() const override;
  Instant NowInstant() const override;
  void Set(const SystemTime& t);
  // Sets the calendar time; the local time follows from the time zone.
  void SetInstant(CalendarTime seconds, int milliseconds = 0);

 private:
  mutable std::mutex mutex_;
  SystemTime now_;
  bool hasSeconds_ = false;  // set by SetInstant: seconds_ is the calendar second
  CalendarTime seconds_ = 0;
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
