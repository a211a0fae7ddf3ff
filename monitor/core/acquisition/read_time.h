#pragma once
#include "platform/local_clock.h"

namespace monitor {

// A clock that shows one moment: when a read returned, for every "#" among
// its bytes. A read follows a short pause, so a "#" arrived at most that
// pause (plus the wake-up) before it; its bytes' line time is not taken off,
// since on a line without one (a pseudo-terminal) that would put the stamp
// before the frame was sent.
class ReadReturnClock final : public platform::LocalClock {
 public:
  explicit ReadReturnClock(const platform::Instant& returned) : returned_(returned) {}
  platform::SystemTime Now() const override { return returned_.local; }
  platform::Instant NowInstant() const override { return returned_; }

 private:
  platform::Instant returned_;
};

}  // namespace monitor
