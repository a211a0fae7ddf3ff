#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/system_time.h"

namespace monitor {

// Whether the pyrometer still answers during a session. Fed once per refresh
// tick with the number of readings received so far, the newest one's stamp
// and whether the reader found the line lost: no new reading for kSilence,
// or a lost line, is "not answering"; a new reading makes it live again.
// Pure: the caller passes the steady time, so tests set it.
class DeviceWatch {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds kSilence{3000};

  enum class State {
    Idle,          // no session
    Live,          // readings arrive
    NotAnswering,  // silent for kSilence, or the line is lost
    Stopped,       // the session ended; the last reading stays as the last one
  };

  // A session starts at now: the silence is counted from here until the first reading.
  void Begin(TimePoint now, uint64_t readingsSoFar);
  // The session ended.
  void End();
  State Update(TimePoint now, uint64_t readingsSoFar, std::optional<platform::SystemTime> newestStamp,
               bool lineLost);

  State Current() const { return state_; }
  // The stamp of the newest reading seen in this session, if any.
  const std::optional<platform::SystemTime>& LastReading() const { return lastReading_; }

 private:
  State state_ = State::Idle;
  uint64_t seen_ = 0;
  TimePoint lastNew_{};
  std::optional<platform::SystemTime> lastReading_;
};

}  // namespace monitor
